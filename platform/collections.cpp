/*
 * Implements a string array, an insertion-ordered string map and an owning object list over
 * vectors, plus a splitter for separated text. The map keeps its pairs in entries_ and finds them
 * through index_, which holds the slot number for a key; additions and removals have to change
 * both together. Iteration hands out POSITION values that encode a slot number, so a removal
 * during iteration can shift what a position refers to.
 */
#include "platform/collections.h"

#include <algorithm>
#include <cstdint>

namespace {

// Stores index + 1, so that slot 0 differs from the null that ends an iteration. The reverse
// conversion needs a non-null position.
POSITION ToPosition(size_t index) {
  return reinterpret_cast<POSITION>(static_cast<uintptr_t>(index + 1));
}

size_t FromPosition(POSITION position) {
  return static_cast<size_t>(reinterpret_cast<uintptr_t>(position)) - 1;
}

}  // namespace

void CStringArray::SetAtGrow(int index, const CString& value) {
  if (index < 0) return;
  CString copy(value);  // value may be an element that growing moves
  if (static_cast<size_t>(index) >= items_.size()) items_.resize(static_cast<size_t>(index) + 1);
  items_[static_cast<size_t>(index)] = std::move(copy);
}

int CStringArray::Add(const CString& value) {
  items_.push_back(value);
  return GetUpperBound();
}

void CStringArray::InsertAt(int index, const CString& value) {
  if (index < 0) return;
  // At or past the end the array grows instead: inserting at 5 into two items gives six.
  if (static_cast<size_t>(index) >= items_.size()) {
    SetAtGrow(index, value);
    return;
  }
  items_.insert(items_.begin() + index, value);
}

void CStringArray::RemoveAt(int index, int count) {
  if (index < 0 || count <= 0 || index >= GetSize()) return;
  int last = std::min(GetSize(), index + count);
  items_.erase(items_.begin() + index, items_.begin() + last);
}

void CStringArray::SetSize(int size) { items_.resize(size > 0 ? static_cast<size_t>(size) : 0); }

int CStringArray::Append(const CStringArray& other) {
  int first = GetSize();
  items_.insert(items_.end(), other.items_.begin(), other.items_.end());
  return first;
}

bool CMapStringToString::Lookup(const char16_t* key, CString& value) const {
  const CString* found = PLookup(key);
  if (!found) return false;
  value = *found;
  return true;
}

// A null key is looked up as the empty text. The returned pointer may dangle once entries are
// added or removed.
const CString* CMapStringToString::PLookup(const char16_t* key) const {
  auto it = index_.find(key ? key : u"");
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

void CMapStringToString::SetAt(const char16_t* key, const char16_t* value) {
  (*this)[key] = CString(value);
}

CString& CMapStringToString::operator[](const char16_t* key) {
  std::u16string k(key ? key : u"");
  // The proposed slot is the current count, used only if the key is new. The returned reference
  // may dangle once another key is added.
  auto [it, added] = index_.try_emplace(k, entries_.size());
  if (added) entries_.emplace_back(CString(k), CString());
  return entries_[it->second].second;
}

bool CMapStringToString::RemoveKey(const char16_t* key) {
  auto it = index_.find(key ? key : u"");
  if (it == index_.end()) return false;
  size_t removed = it->second;
  index_.erase(it);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(removed));
  // Erasing slot 1 moves slots 2 and 3 down to 1 and 2, so their index values must follow.
  for (auto& [k, i] : index_) {
    if (i > removed) --i;
  }
  return true;
}

void CMapStringToString::RemoveAll() {
  entries_.clear();
  index_.clear();
}

POSITION CMapStringToString::GetStartPosition() const {
  return entries_.empty() ? nullptr : ToPosition(0);
}

void CMapStringToString::GetNextAssoc(POSITION& position, CString& key, CString& value) const {
  size_t i = FromPosition(position);
  key = entries_[i].first;
  value = entries_[i].second;
  position = i + 1 < entries_.size() ? ToPosition(i + 1) : nullptr;
}

POSITION CObList::AddTail(CObject* object) {
  items_.emplace_back(object);
  return ToPosition(items_.size() - 1);
}

POSITION CObList::GetHeadPosition() const { return items_.empty() ? nullptr : ToPosition(0); }

CObject* CObList::GetNext(POSITION& position) const {
  size_t i = FromPosition(position);
  position = i + 1 < items_.size() ? ToPosition(i + 1) : nullptr;
  return items_[i].get();
}

bool AfxExtractSubString(CString& dest, const char16_t* full, int n, char16_t separator) {
  dest.Empty();
  if (!full || n < 0) return false;
  const char16_t* p = full;
  // Skips n pieces; running out of text before the n-th separator means the piece does not exist.
  // In "a|" piece 1 is empty but found.
  for (; n > 0; --n) {
    while (*p && *p != separator) ++p;
    if (!*p) return false;
    ++p;  // past the separator
  }
  const char16_t* end = p;
  while (*end && *end != separator) ++end;
  dest = CString(p, static_cast<int>(end - p));
  return true;
}
