// CString: UTF-16 text with value semantics, the string type of the plug-in
// interface. A copy never changes with its source. Lengths and indices are in
// UTF-16 code units.
#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/export.h"

class LUMORA_EXPORT CString {
 public:
  CString() = default;
  CString(const char16_t* text);  // NOLINT: implicit, as text arguments are
  CString(const char16_t* text, int length);
  CString(char16_t ch, int repeat = 1);
  CString(std::u16string_view text) : text_(text) {}
  CString(std::u16string text) : text_(std::move(text)) {}

  static CString FromUtf8(std::string_view utf8);
  std::string ToUtf8() const;

  int GetLength() const { return static_cast<int>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }

  const char16_t* GetString() const { return text_.c_str(); }
  operator const char16_t*() const { return text_.c_str(); }  // NOLINT
  const std::u16string& str() const { return text_; }
  std::u16string_view view() const { return text_; }

  char16_t GetAt(int index) const { return text_[static_cast<size_t>(index)]; }
  char16_t operator[](int index) const { return GetAt(index); }
  void SetAt(int index, char16_t ch) { text_[static_cast<size_t>(index)] = ch; }

  CString& operator+=(const CString& other) {
    text_ += other.text_;
    return *this;
  }
  CString& operator+=(const char16_t* text);
  CString& operator+=(char16_t ch) {
    text_ += ch;
    return *this;
  }
  void Append(std::u16string_view text) { text_.append(text); }
  void AppendChar(char16_t ch) { text_ += ch; }

  friend CString operator+(const CString& a, const CString& b) {
    return CString(a.text_ + b.text_);
  }
  friend CString operator+(const CString& a, const char16_t* b);
  friend CString operator+(const char16_t* a, const CString& b);
  friend CString operator+(const CString& a, char16_t b) { return CString(a.text_ + b); }
  friend CString operator+(char16_t a, const CString& b) { return CString(a + b.text_); }

  friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }
  friend bool operator==(const CString& a, const char16_t* b);
  friend std::strong_ordering operator<=>(const CString& a, const CString& b) {
    return a.text_ <=> b.text_;
  }

  // Exact comparison; negative, zero or positive as the text sorts before,
  // with or after the argument.
  int Compare(const char16_t* other) const;
  int CompareNoCase(const char16_t* other) const;

  // Formats with the conversions the object uses: %d, %i, %u, %lu, %x, %X,
  // %c, %s, %f, with flags "-" and "0", a width and a precision, and %% for a
  // percent sign. The arguments are taken by type, not through C varargs, so
  // a CString passes to %s as it does on the original platform, and "%lu"
  // reads any integer (a long there is 32 bits, here 64). A conversion
  // without an argument writes nothing.
  class FormatArg;
  template <typename... Args>
  void Format(const char16_t* format, const Args&... args);
  template <typename... Args>
  void AppendFormat(const char16_t* format, const Args&... args);

  // Case mapping for Latin, Greek and Cyrillic letters; other text unchanged.
  CString& MakeLower();
  CString& MakeUpper();

  // Index of the first match at or after start, -1 when absent.
  int Find(char16_t ch, int start = 0) const;
  int Find(const char16_t* sub, int start = 0) const;
  int ReverseFind(char16_t ch) const;

  // Replaces every non-overlapping occurrence, left to right; returns the count.
  int Replace(const char16_t* old_text, const char16_t* new_text);
  int Replace(char16_t old_ch, char16_t new_ch);
  int Remove(char16_t ch);
  int Insert(int index, const char16_t* text);
  int Delete(int index, int count = 1);

  // Without an argument these remove white space; with one, every leading or
  // trailing occurrence of that character.
  CString& TrimLeft();
  CString& TrimLeft(char16_t ch);
  CString& TrimRight();
  CString& TrimRight(char16_t ch);
  CString& Trim() { return TrimLeft().TrimRight(); }

  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;

 private:
  std::u16string text_;
};

// One argument of Format, converted from the caller's type.
class CString::FormatArg {
 public:
  enum Kind { kNone, kSigned, kUnsigned, kDouble, kText };

  FormatArg() = default;
  template <typename T, typename = std::enable_if_t<std::is_arithmetic_v<T>>>
  FormatArg(T value) {  // NOLINT: implicit by design
    if constexpr (std::is_floating_point_v<T>) {
      kind_ = kDouble;
      double_ = static_cast<double>(value);
    } else if constexpr (std::is_signed_v<T>) {
      kind_ = kSigned;
      signed_ = static_cast<long long>(value);
    } else {
      kind_ = kUnsigned;
      unsigned_ = static_cast<unsigned long long>(value);
    }
  }
  FormatArg(const char16_t* text) : kind_(kText), text_(text ? text : u"(null)") {}  // NOLINT
  FormatArg(const CString& text) : kind_(kText), text_(text.view()) {}               // NOLINT
  FormatArg(std::u16string_view text) : kind_(kText), text_(text) {}                 // NOLINT

  Kind kind() const { return kind_; }
  long long AsSigned() const;
  unsigned long long AsUnsigned() const;
  double AsDouble() const;
  std::u16string_view AsText() const { return kind_ == kText ? text_ : std::u16string_view(); }

 private:
  Kind kind_ = kNone;
  long long signed_ = 0;
  unsigned long long unsigned_ = 0;
  double double_ = 0;
  std::u16string_view text_;
};

// Appends the formatted text to out; args holds count arguments.
void FormatInto(std::u16string& out, const char16_t* format, const CString::FormatArg* args,
                std::size_t count);

template <typename... Args>
void CString::Format(const char16_t* format, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg()};
  std::u16string out;
  FormatInto(out, format, list, sizeof...(Args));
  text_ = std::move(out);
}

template <typename... Args>
void CString::AppendFormat(const char16_t* format, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg()};
  // Formatted apart first: an argument may be this very text.
  std::u16string out;
  FormatInto(out, format, list, sizeof...(Args));
  text_ += out;
}

// White space as the class library's trimming sees it.
bool IsWhiteSpace(char16_t ch);
