// The class library's containers as the object uses them: an ordered string
// array, a string-to-string map and an ordered list of owned objects.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/cstring.h"
#include "platform/export.h"

// An iteration position: opaque to callers, null once iteration has ended.
struct PositionTag;
using POSITION = PositionTag*;

class LUMORA_EXPORT CStringArray {
 public:
  int GetSize() const { return static_cast<int>(items_.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return items_.empty(); }

  const CString& GetAt(int index) const { return items_[static_cast<size_t>(index)]; }
  CString& ElementAt(int index) { return items_[static_cast<size_t>(index)]; }
  const CString& operator[](int index) const { return GetAt(index); }
  CString& operator[](int index) { return ElementAt(index); }
  void SetAt(int index, const CString& value) { items_[static_cast<size_t>(index)] = value; }

  // Assigns at the index, growing the array (with empty texts) to reach it;
  // the index equal to the count appends.
  void SetAtGrow(int index, const CString& value);
  int Add(const CString& value);
  void InsertAt(int index, const CString& value);
  void RemoveAt(int index, int count = 1);
  void RemoveAll() { items_.clear(); }
  // Grows with empty texts or shrinks; 0 empties.
  void SetSize(int size);
  void Copy(const CStringArray& other) { items_ = other.items_; }
  int Append(const CStringArray& other);

  friend bool operator==(const CStringArray& a, const CStringArray& b) {
    return a.items_ == b.items_;
  }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<CString> items_;
};

// Keys are compared exactly. Entries are visited in the order they were
// first added, which keeps stored records and listings stable from run to run;
// no caller relies on any order.
class LUMORA_EXPORT CMapStringToString {
 public:
  explicit CMapStringToString(int block_size = 10) : block_size_(block_size) {}

  int GetCount() const { return static_cast<int>(entries_.size()); }
  int GetSize() const { return GetCount(); }
  bool IsEmpty() const { return entries_.empty(); }
  int GetBlockSize() const { return block_size_; }

  bool Lookup(const char16_t* key, CString& value) const;
  const CString* PLookup(const char16_t* key) const;
  void SetAt(const char16_t* key, const char16_t* value);
  // The value of the key, added empty when absent.
  CString& operator[](const char16_t* key);
  bool RemoveKey(const char16_t* key);
  void RemoveAll();

  POSITION GetStartPosition() const;
  void GetNextAssoc(POSITION& position, CString& key, CString& value) const;

 private:
  int block_size_;
  std::vector<std::pair<CString, CString>> entries_;
  std::unordered_map<std::u16string, size_t> index_;
};

// Base of the objects a CObList owns.
class LUMORA_EXPORT CObject {
 public:
  virtual ~CObject() = default;
};

// An ordered list that owns its objects and deletes them when removed or when
// the list is destroyed.
class LUMORA_EXPORT CObList {
 public:
  CObList() = default;
  CObList(const CObList&) = delete;
  CObList& operator=(const CObList&) = delete;

  int GetCount() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  // Takes ownership of the object.
  POSITION AddTail(CObject* object);
  CObject* GetAt(int index) const { return items_[static_cast<size_t>(index)].get(); }
  CObject* GetHead() const { return items_.front().get(); }
  CObject* GetTail() const { return items_.back().get(); }
  POSITION GetHeadPosition() const;
  CObject* GetNext(POSITION& position) const;
  void RemoveAll() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<CObject>> items_;
};

// The n-th piece (from 0) of the text cut at every separator. Returns false,
// with empty text in dest, when the text has fewer pieces.
bool AfxExtractSubString(CString& dest, const char16_t* full, int n, char16_t separator);
