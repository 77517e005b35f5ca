// CDataReader: the small JSON reader that icon map files are read with. It
// turns a text into a tree of named nodes the way map files need it, not into
// a general JSON model.
//
// Tokens. The text is first cut into tokens (objects, arrays, strings and
// primitives), each knowing its enclosing token and its number of direct
// children; a key that has a value counts as the parent of that value. The
// tokenizer is lenient: a "/" starts a comment that runs to the end of the
// line, keys need no quotes, and primitives are any run of printable ASCII.
//
// Tree. The root is named "JSON". Each member of an object becomes a child
// node named by its key and valued by its value's text; a member whose value
// is an array puts one node per item, named by the key, into the object's
// node itself. Values are kept as written; GetValue decodes HTML entities.
//
// Safety. Every index is checked against the text and the token list, the
// tree is built and destroyed without recursion, and closing brackets find
// their open token in amortised constant time, so no input can crash the
// reader, overflow the stack or make it quadratic.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/cstring.h"

class CDataNode {
 public:
  CDataNode() = default;
  CDataNode(const CDataNode&) = delete;
  CDataNode& operator=(const CDataNode&) = delete;
  // Deletes the whole subtree, iteratively.
  ~CDataNode();

  const CString& GetName() const { return name; }
  // The value with HTML entities decoded.
  CString GetValue() const;
  CDataNode* GetParent() const { return parent; }
  int GetChildCount() const { return static_cast<int>(children.size()); }

  // Appends an owned child with the name and an empty value.
  CDataNode* AppendChild(const CString& childName);
  // Deletes the children and clears name, value and cursor.
  void Clear();

  CString name;
  CString value;  // as written in the file

 private:
  friend class CDataReader;
  std::vector<std::unique_ptr<CDataNode>> children;
  CDataNode* parent = nullptr;
  std::size_t cursor = 0;  // position of NextChild, set by FirstChild
};

struct CJsonToken {
  enum Kind { kNone = 0, kObject = 1, kArray = 2, kString = 3, kPrimitive = 4 };
  int kind = kNone;
  int start = -1;  // first character; for a string the one after the quote
  int end = -1;    // one past the last; a string's closing quote; -1 while open
  int size = 0;    // direct children; 1 for a key that has a value
  int parent = -1;
};

class CDataReader {
 public:
  // Success.
  static constexpr int kOk = 0;
  // The file cannot be read, or the text is not acceptable.
  static constexpr int kInvalid = -2;
  // An object or array is not closed.
  static constexpr int kUnclosed = -3;

  // Reads the file's bytes as Windows-1252 up to the first NUL and parses
  // them. A path with "\" separators is taken as "/".
  int LoadFile(const char16_t* path);
  // Replaces the tree with the one built from the text.
  int ParseJson(const CString& text);

  CDataNode& Root() { return root; }
  // The node's first child, or null; the node's cursor then stands on the
  // second child.
  CDataNode* FirstChild(CDataNode* node);
  // The child at the node's cursor, or null; the cursor moves on by one.
  CDataNode* NextChild(CDataNode* node);

 private:
  int Tokenize(const CString& text, std::vector<CJsonToken>& tokens);
  // Builds the nodes of the token and all it holds under the parent (which
  // may be null: then nothing is built) and returns the number of tokens it
  // consumed.
  int BuildNodes(const CString& text, const std::vector<CJsonToken>& tokens, int first,
                 CDataNode* parent);

  CDataNode root;
};

// Decodes "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" and "&nbsp;" (any case;
// "&nbsp;" gives a plain space) and "&#N;" (decimal, low 16 bits). An "&"
// that starts nothing known is kept; one at the very end is dropped.
CString DecodeEntities(const CString& text);
