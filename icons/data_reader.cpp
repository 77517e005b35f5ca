#include "icons/data_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/codepage.h"
#include "platform/file_find.h"

namespace {

// Map files are a few hundred kilobytes; a file beyond this is refused rather
// than let positions outgrow their 32 bits or memory run out.
constexpr off_t kMaxFileSize = 64 << 20;

bool IsHexDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// The token's characters as they stand; bounds are clamped to the text, so a
// token can never reach outside it.
CString TokenText(const CString& text, const CJsonToken& token) {
  int length = text.GetLength();
  int start = token.start < 0 ? 0 : (token.start > length ? length : token.start);
  int end = token.end < start ? start : (token.end > length ? length : token.end);
  return CString(text.view().substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

// Reads the whole regular file; false when it cannot be opened or read, is
// not a regular file or is too large. Opening does not block, so a FIFO
// under a map file's name is refused rather than waited on.
bool ReadFileBytes(const std::string& path, std::string& bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info;
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxFileSize;
  if (ok) {
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        ok = false;
        break;
      }
      if (n == 0) break;  // the file shrank while being read
      done += static_cast<size_t>(n);
    }
    bytes.resize(done);
  }
  ::close(fd);
  return ok;
}

bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// Compares the text at the index with an ASCII lower-case word, the text's
// letters taken without regard to case.
bool MatchesNoCase(std::u16string_view text, size_t at, std::u16string_view word) {
  if (text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char16_t c = text[at + i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != word[i]) return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// CDataNode

CDataNode::~CDataNode() {
  // Flattened, so that a tree as deep as the input's nesting is deleted
  // without one stack frame per level.
  std::vector<std::unique_ptr<CDataNode>> pending = std::move(children);
  while (!pending.empty()) {
    std::unique_ptr<CDataNode> node = std::move(pending.back());
    pending.pop_back();
    for (std::unique_ptr<CDataNode>& child : node->children) pending.push_back(std::move(child));
    node->children.clear();
  }
}

CString CDataNode::GetValue() const { return DecodeEntities(value); }

CDataNode* CDataNode::AppendChild(const CString& childName) {
  auto child = std::make_unique<CDataNode>();
  child->name = childName;
  child->parent = this;
  children.push_back(std::move(child));
  return children.back().get();
}

void CDataNode::Clear() {
  CDataNode discarded;
  discarded.children = std::move(children);
  children.clear();
  name.Empty();
  value.Empty();
  cursor = 0;
}

// ---------------------------------------------------------------------------
// CDataReader

CDataNode* CDataReader::FirstChild(CDataNode* node) {
  if (node == nullptr) return nullptr;
  node->cursor = 0;
  return NextChild(node);
}

CDataNode* CDataReader::NextChild(CDataNode* node) {
  if (node == nullptr || node->cursor >= node->children.size()) return nullptr;
  return node->children[node->cursor++].get();
}

int CDataReader::LoadFile(const char16_t* path) {
  std::string bytes;
  if (path == nullptr || !ReadFileBytes(DiskPath(CString(path)), bytes)) return kInvalid;
  size_t length = bytes.size();
  if (const void* nul = std::memchr(bytes.data(), 0, length)) {
    length = static_cast<size_t>(static_cast<const char*>(nul) - bytes.data());
  }
  return ParseJson(Cp1252ToString(reinterpret_cast<const std::uint8_t*>(bytes.data()), length));
}

int CDataReader::ParseJson(const CString& text) {
  root.Clear();
  std::vector<CJsonToken> tokens;
  int result = Tokenize(text, tokens);
  if (result != kOk) return result;
  for (const CJsonToken& token : tokens) {
    if (token.start != -1 && token.end == -1) return kUnclosed;
  }
  root.name = u"JSON";
  BuildNodes(text, tokens, 0, &root);
  return kOk;
}

int CDataReader::Tokenize(const CString& text, std::vector<CJsonToken>& tokens) {
  const std::u16string_view s = text.view();
  const int length = text.GetLength();
  // For each token, a token further up its parent chain such that every
  // token strictly between is closed. Tokens only ever change from open to
  // closed, so these shortcuts stay valid and a closing bracket finds its
  // open token without walking the whole chain again.
  std::vector<int> up;
  std::vector<int> visited;
  int owner = -1;
  bool inComment = false;

  auto add = [&](int kind, int start, int end) {
    CJsonToken token;
    token.kind = kind;
    token.start = start;
    token.end = end;
    token.parent = owner;
    if (owner != -1) ++tokens[static_cast<size_t>(owner)].size;
    tokens.push_back(token);
    up.push_back(owner);
  };

  for (int pos = 0; pos < length; ++pos) {
    char16_t c = s[static_cast<size_t>(pos)];
    if (inComment) {
      if (c == u'\r' || c == u'\n') inComment = false;
      continue;
    }
    switch (c) {
      case u'{':
      case u'[':
        add(c == u'{' ? CJsonToken::kObject : CJsonToken::kArray, pos, -1);
        owner = static_cast<int>(tokens.size()) - 1;
        break;

      case u'}':
      case u']': {
        if (tokens.empty()) return kInvalid;
        int kind = c == u'}' ? CJsonToken::kObject : CJsonToken::kArray;
        int t = static_cast<int>(tokens.size()) - 1;
        visited.clear();
        for (;;) {
          CJsonToken& token = tokens[static_cast<size_t>(t)];
          if (token.start != -1 && token.end == -1) {
            if (token.kind != kind) return kInvalid;
            token.end = pos + 1;
            owner = token.parent;
            break;
          }
          if (token.parent == -1) {
            if (token.kind != kind || owner == -1) return kInvalid;
            break;
          }
          visited.push_back(t);
          t = up[static_cast<size_t>(t)];
        }
        for (int v : visited) up[static_cast<size_t>(v)] = t;
        break;
      }

      case u'"': {
        int i = pos + 1;
        bool closed = false;
        for (; i < length; ++i) {
          char16_t d = s[static_cast<size_t>(i)];
          if (d == u'"') {
            closed = true;
            break;
          }
          if (d != u'\\' || i + 1 >= length) continue;
          ++i;
          switch (s[static_cast<size_t>(i)]) {
            case u'"':
            case u'/':
            case u'\\':
            case u'b':
            case u'f':
            case u'n':
            case u'r':
            case u't':
              break;
            case u'u': {
              ++i;
              for (int j = 0; j < 4 && i < length; ++j, ++i) {
                if (!IsHexDigit(s[static_cast<size_t>(i)])) return kInvalid;
              }
              --i;
              break;
            }
            default:
              return kInvalid;
          }
        }
        // A string that runs to the end of the text ends tokenizing.
        if (!closed) return kOk;
        add(CJsonToken::kString, pos + 1, i);
        pos = i;
        break;
      }

      case u'\t':
      case u'\r':
      case u'\n':
      case u' ':
        break;

      case u':':
        owner = static_cast<int>(tokens.size()) - 1;
        break;

      case u',':
        if (owner != -1) {
          const CJsonToken& token = tokens[static_cast<size_t>(owner)];
          if (token.kind != CJsonToken::kObject && token.kind != CJsonToken::kArray) {
            owner = token.parent;
          }
        }
        break;

      case u'/':
        inComment = true;
        break;

      default: {
        int i = pos;
        for (; i < length; ++i) {
          char16_t d = s[static_cast<size_t>(i)];
          if (d == u'\t' || d == u'\r' || d == u'\n' || d == u' ' || d == u',' || d == u']' ||
              d == u'}') {
            break;
          }
          if (d < 0x20 || d > 0x7E) return kInvalid;
        }
        add(CJsonToken::kPrimitive, pos, i);
        // The stopping character belongs to the main loop.
        pos = i - 1;
        break;
      }
    }
  }
  return kOk;
}

int CDataReader::BuildNodes(const CString& text, const std::vector<CJsonToken>& tokens, int first,
                            CDataNode* parent) {
  // An explicit stack in place of recursion, so that nesting depth costs
  // heap, not stack. Each frame is one call: the token, the node it builds
  // under, which member or item it is at, and the tokens consumed so far
  // after the token itself.
  enum Stage { kEnter, kNextChild, kMemberValue, kChildDone };
  struct Frame {
    int token;
    CDataNode* parent;
    Stage stage = kEnter;
    int child = 0;
    int used = 0;
    CDataNode* member = nullptr;
  };
  const int count = static_cast<int>(tokens.size());
  std::vector<Frame> stack;
  stack.push_back({first, parent});
  int consumedByFirst = 0;
  auto finish = [&](int consumed) {
    stack.pop_back();
    if (stack.empty()) {
      consumedByFirst = consumed;
    } else {
      stack.back().used += consumed;
    }
  };

  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.token < 0 || frame.token >= count) {  // no tokens left
      finish(0);
      continue;
    }
    const CJsonToken& token = tokens[static_cast<size_t>(frame.token)];
    const int next = frame.token + 1 + frame.used;

    if (frame.stage == kEnter) {
      switch (token.kind) {
        case CJsonToken::kPrimitive:
          if (token.size == 0 && frame.parent != nullptr) {
            frame.parent->value = TokenText(text, token);
          }
          finish(1);
          continue;
        case CJsonToken::kString:
          if (frame.parent != nullptr) {
            (token.size != 0 ? frame.parent->name : frame.parent->value) = TokenText(text, token);
          }
          finish(1);
          continue;
        case CJsonToken::kObject:
        case CJsonToken::kArray:
          frame.stage = kNextChild;
          continue;
        default:
          finish(0);
          continue;
      }
    }

    if (frame.stage == kChildDone) {
      ++frame.child;
      frame.stage = kNextChild;
      continue;
    }

    if (token.kind == CJsonToken::kObject) {
      if (frame.stage == kMemberValue) {
        frame.stage = kChildDone;
        CDataNode* member = frame.member;
        stack.push_back({next, member});
        continue;
      }
      if (frame.child >= token.size) {
        finish(frame.used + 1);
        continue;
      }
      // Key first, value right after it. A member holding an array puts the
      // array's items into this object's node itself.
      if (next + 1 < count && tokens[static_cast<size_t>(next + 1)].kind == CJsonToken::kArray) {
        frame.used += 1;
        frame.stage = kChildDone;
        CDataNode* same = frame.parent;
        stack.push_back({next + 1, same});
        continue;
      }
      CDataNode* member = frame.parent != nullptr ? frame.parent->AppendChild(CString()) : nullptr;
      frame.member = member;
      frame.stage = kMemberValue;
      stack.push_back({next, member});
      continue;
    }

    // An array: each item gets a node named by the key the array belongs to.
    if (frame.child >= token.size) {
      finish(frame.used + 1);
      continue;
    }
    CDataNode* item = nullptr;
    if (frame.parent != nullptr) {
      CString itemName(u"unknown");
      if (token.parent >= 0 && token.parent < count &&
          tokens[static_cast<size_t>(token.parent)].kind == CJsonToken::kString) {
        itemName = TokenText(text, tokens[static_cast<size_t>(token.parent)]);
      }
      item = frame.parent->AppendChild(itemName.Trim());
    }
    frame.stage = kChildDone;
    stack.push_back({next, item});
  }
  return consumedByFirst;
}

// ---------------------------------------------------------------------------
// Entities

CString DecodeEntities(const CString& text) {
  struct Entity {
    std::u16string_view name;  // after the "&", with its ";"
    char16_t ch;
  };
  static constexpr Entity kEntities[] = {{u"amp;", u'&'},  {u"lt;", u'<'},    {u"gt;", u'>'},
                                         {u"quot;", u'"'}, {u"apos;", u'\''}, {u"nbsp;", u' '}};
  const std::u16string_view s = text.view();
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] != u'&') {
      out += s[i++];
      continue;
    }
    if (i + 1 >= s.size()) break;  // a lone "&" at the end is dropped
    if (s[i + 1] == u'#') {
      if (i + 2 >= s.size()) break;  // so is "&#"
      // A decimal number as "%lu" reads it: white space, a sign, digits;
      // overflow saturates, a minus sign negates.
      size_t j = i + 2;
      while (j < s.size() && IsSpace(s[j])) ++j;
      bool negative = false;
      if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) negative = s[j++] == u'-';
      unsigned long long number = 0;
      bool digits = false, overflow = false;
      for (; j < s.size() && s[j] >= u'0' && s[j] <= u'9'; ++j) {
        digits = true;
        unsigned long long digit = static_cast<unsigned long long>(s[j] - u'0');
        if (number > (~0ull - digit) / 10) overflow = true;
        if (!overflow) number = number * 10 + digit;
      }
      if (digits) {
        if (overflow) {
          number = ~0ull;
        } else if (negative) {
          number = 0ull - number;
        }
        out += static_cast<char16_t>(number & 0xFFFF);
      }
      size_t semicolon = s.find(u';', i + 2);
      i = semicolon == std::u16string_view::npos ? s.size() : semicolon + 1;
      continue;
    }
    bool decoded = false;
    for (const Entity& entity : kEntities) {
      if (MatchesNoCase(s, i + 1, entity.name)) {
        out += entity.ch;
        i += 1 + entity.name.size();
        decoded = true;
        break;
      }
    }
    if (!decoded) out += s[i++];
  }
  return CString(std::move(out));
}
