/*
 * Holds UTF-16 text in text_ and provides UTF-8 conversion, comparison, case change, search,
 * editing, trimming, slicing and printf-like formatting. Lengths and indices count 16-bit code
 * units, so a character above U+FFFF counts as two. The editing methods change the object in
 * place, while Left, Right and Mid return new texts. FormatInto walks the format once, reads its
 * arguments through FormatArg and hands the converted text to AppendPadded for the field width.
 */
#include "platform/cstring.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

CString::CString(const char16_t* text) {
  if (text) text_ = text;
}

// Copies exactly length units, embedded nulls included, so the caller must supply that many.
CString::CString(const char16_t* text, int length) {
  if (text && length > 0) text_.assign(text, static_cast<size_t>(length));
}

CString::CString(char16_t ch, int repeat) {
  if (repeat > 0) text_.assign(static_cast<size_t>(repeat), ch);
}

CString CString::FromUtf8(std::string_view utf8) {
  // Every byte gives at most one code unit (a four-byte sequence gives two),
  // so the text is written into room for as many units as bytes.
  std::u16string out(utf8.size(), u'\0');
  char16_t* to = out.data();
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t size = utf8.size();
  size_t i = 0;
  while (i < size) {
    unsigned char c = bytes[i];
    if (c < 0x80) {  // the common case: ASCII, a unit per byte
      *to++ = c;
      ++i;
      continue;
    }
    char32_t cp = 0xFFFD;
    size_t extra = 0;
    // The lead byte's high bits give the number of continuation bytes, and its low bits start the
    // value: E2 82 AC starts with 2, then gathers six bits twice to reach U+20AC.
    if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      *to++ = u'\uFFFD';
      ++i;
      continue;
    }
    if (i + extra >= size) {  // a sequence cut off by the end
      *to++ = u'\uFFFD';
      break;
    }
    bool ok = true;
    for (size_t k = 1; k <= extra; ++k) {
      unsigned char cc = bytes[i + k];
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Only the lead byte is replaced; decoding resumes at the byte after it, so in E2 41 42 the A
    // and B survive.
    if (!ok) {
      *to++ = u'\uFFFD';
      ++i;
      continue;
    }
    i += extra + 1;
    // Values above U+FFFF become a surrogate pair: F0 9F 8E B5 is U+1F3B5, which less 0x10000 is
    // 0xF3B5, giving D83C and DFB5.
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      cp -= 0x10000;
      *to++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *to++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else if (cp > 0x10FFFF) {
      *to++ = u'\uFFFD';
    } else {
      *to++ = static_cast<char16_t>(cp);
    }
  }
  out.resize(static_cast<size_t>(to - out.data()));
  return CString(std::move(out));
}

namespace {

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::string CString::ToUtf8() const {
  // The length first, so that the bytes are written into one allocation of
  // the right size: the host converts whole pages of markup. The first count
  // takes every unit alone (a loop the compiler vectorises); only text with
  // surrogates is counted again, pairs taking four bytes, not six.
  const char16_t* text = text_.data();
  const size_t size = text_.size();
  size_t length = 0;
  bool surrogates = false;
  for (size_t i = 0; i < size; ++i) {
    const char16_t c = text[i];
    // One byte below U+0080, two below U+0800, otherwise three.
    length += 1 + (c >= 0x80) + (c >= 0x800);
    surrogates |= (c & 0xF800) == 0xD800;
  }
  if (surrogates) {
    length = 0;
    for (size_t i = 0; i < size; ++i) {
      const char16_t c = text[i];
      if (c < 0x80) {
        length += 1;
      } else if (c < 0x800) {
        length += 2;
      } else if (IsHighSurrogate(c) && i + 1 < size && IsLowSurrogate(text[i + 1])) {
        length += 4;
        ++i;
      } else {
        length += 3;  // a lone surrogate becomes U+FFFD, three bytes as well
      }
    }
  }
  std::string out(length, '\0');
  // Equal counts mean that each unit took one byte, so the text is ASCII and can be narrowed
  // directly.
  if (length == size) {
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<char>(text[i]);
    return out;
  }
  char* to = out.data();
  // This loop must class the units just as the count did, since it writes through a raw pointer
  // with no bounds check.
  for (size_t i = 0; i < size; ++i) {
    char32_t cp = text[i];
    if (cp < 0x80) {
      *to++ = static_cast<char>(cp);
      continue;
    }
    if (IsHighSurrogate(cp) && i + 1 < size && IsLowSurrogate(text[i + 1])) {
      // Reverses the split: D83C DFB5 gives 0x10000 + 0xF000 + 0x3B5 = U+1F3B5.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
    }
    if (cp < 0x800) {
      *to++ = static_cast<char>(0xC0 | (cp >> 6));
      *to++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *to++ = static_cast<char>(0xE0 | (cp >> 12));
      *to++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *to++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *to++ = static_cast<char>(0xF0 | (cp >> 18));
      *to++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *to++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *to++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

CString& CString::operator+=(const char16_t* text) {
  if (text) text_ += text;
  return *this;
}

CString operator+(const CString& a, const char16_t* b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(const char16_t* a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

// The right side ends at its first null unit, so a text with a null inside it is unequal to
// whatever a pointer can spell.
bool operator==(const CString& a, const char16_t* b) {
  return a.text_ == std::u16string_view(b ? b : u"");
}

// Orders by code unit value, not by language rules, and reduces the library's result to -1, 0 or
// 1.
int CString::Compare(const char16_t* other) const {
  int c = text_.compare(other ? other : u"");
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char16_t* other) const {
  CString a(*this), b(other);
  return a.MakeLower().Compare(b.MakeLower());
}

namespace {

// Maps one unit to one unit by range, independent of locale; units outside the listed ranges come
// back unchanged. The offsets are the distances between the two cases in Unicode, such as 32 for A
// to Z and 80 for U+0400 to U+040F.
char16_t LowerOf(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  if (c < 0xC0) return c;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A alternates upper and lower case, with a shift in parity
    // between U+0138 and U+0149 and again at U+0178.
    if (c == 0x178) return 0xFF;
    // In these two runs the capital is odd: U+0141 goes to U+0142.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
      return (c & 1) ? static_cast<char16_t>(c + 1) : c;
    }
    // U+0130 and U+0138 are even and would otherwise be shifted to a letter that is not their
    // lower case.
    if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    return (c & 1) ? c : static_cast<char16_t>(c + 1);
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<char16_t>(c + 32);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
  return c;
}

char16_t UpperOf(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  if (c < 0xE0) return c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
      return (c & 1) ? c : static_cast<char16_t>(c - 1);
    }
    // The odd ones here, U+0131, U+0149 and U+017F, would otherwise move down to a letter that is
    // not their capital.
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    return (c & 1) ? static_cast<char16_t>(c - 1) : c;
  }
  // U+03C2, the final sigma, would land on the unassigned U+03A2.
  if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return static_cast<char16_t>(c - 32);
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 32);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 80);
  return c;
}

}  // namespace

CString& CString::MakeLower() {
  for (auto& c : text_) c = LowerOf(c);
  return *this;
}

CString& CString::MakeUpper() {
  for (auto& c : text_) c = UpperOf(c);
  return *this;
}

int CString::Find(char16_t ch, int start) const {
  if (start < 0) start = 0;
  if (start >= GetLength()) return -1;
  size_t pos = text_.find(ch, static_cast<size_t>(start));
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char16_t* sub, int start) const {
  if (!sub) return -1;
  if (start < 0) start = 0;
  // A start equal to the length is allowed here, unlike in the search for a single unit: an empty
  // sub is found there.
  if (start > GetLength()) return -1;
  size_t pos = text_.find(sub, static_cast<size_t>(start));
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char16_t ch) const {
  size_t pos = text_.rfind(ch);
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

// Builds the result aside and resumes after a match, so inserted text is not searched again:
// replacing aa by a in aaaa gives aa and returns 2. text_ stays untouched until the end, so both
// arguments may point into it.
int CString::Replace(const char16_t* old_text, const char16_t* new_text) {
  std::u16string_view from(old_text ? old_text : u"");
  std::u16string_view to(new_text ? new_text : u"");
  // An empty pattern would match without moving pos, and the loop would not end.
  if (from.empty()) return 0;
  int count = 0;
  std::u16string out;
  size_t pos = 0;
  for (;;) {
    size_t hit = text_.find(from, pos);
    if (hit == std::u16string::npos) break;
    if (count == 0) out.reserve(text_.size());
    out.append(text_, pos, hit - pos);
    out.append(to);
    pos = hit + from.size();
    ++count;
  }
  if (count == 0) return 0;
  out.append(text_, pos, std::u16string::npos);
  text_ = std::move(out);
  return count;
}

int CString::Replace(char16_t old_ch, char16_t new_ch) {
  int count = 0;
  for (auto& c : text_) {
    if (c == old_ch) {
      c = new_ch;
      ++count;
    }
  }
  return count;
}

int CString::Remove(char16_t ch) {
  size_t before = text_.size();
  text_.erase(std::remove(text_.begin(), text_.end(), ch), text_.end());
  return static_cast<int>(before - text_.size());
}

int CString::Insert(int index, const char16_t* text) {
  // Out-of-range positions are clamped, so -3 inserts at the front and a large index appends.
  index = std::clamp(index, 0, GetLength());
  if (text) text_.insert(static_cast<size_t>(index), text);
  return GetLength();
}

int CString::Delete(int index, int count) {
  if (index < 0) index = 0;
  if (count > 0 && index < GetLength()) {
    // erase stops at the end of the text, so count may exceed what is left.
    text_.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  }
  return GetLength();
}

bool IsWhiteSpace(char16_t ch) {
  return ch == u' ' || (ch >= u'\t' && ch <= u'\r') || ch == 0xA0 || ch == 0x3000 || ch == 0x2028 ||
         ch == 0x2029 || (ch >= 0x2000 && ch <= 0x200A) || ch == 0x85 || ch == 0x1680 ||
         ch == 0x202F || ch == 0x205F;
}

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < text_.size() && IsWhiteSpace(text_[i])) ++i;
  text_.erase(0, i);
  return *this;
}

CString& CString::TrimLeft(char16_t ch) {
  size_t i = 0;
  while (i < text_.size() && text_[i] == ch) ++i;
  text_.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  size_t n = text_.size();
  while (n > 0 && IsWhiteSpace(text_[n - 1])) --n;
  text_.resize(n);
  return *this;
}

CString& CString::TrimRight(char16_t ch) {
  size_t n = text_.size();
  while (n > 0 && text_[n - 1] == ch) --n;
  text_.resize(n);
  return *this;
}

CString CString::Left(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(std::u16string_view(text_).substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(std::u16string_view(text_).substr(text_.size() - static_cast<size_t>(count)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  if (first < 0) first = 0;
  if (first >= GetLength() || count <= 0) return CString();
  // Subtracting, rather than adding first and count, avoids int overflow when count is huge. For
  // abcdef, first 4 and count 10 keep 2 units.
  count = std::min(count, GetLength() - first);
  return CString(
      std::u16string_view(text_).substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

namespace {

void AppendAscii(std::u16string& out, const char* text) {
  for (; *text; ++text) out += static_cast<char16_t>(static_cast<unsigned char>(*text));
}

// width is a minimum, so a longer body is written whole. Left alignment fills with spaces; -5 at
// width 4 with zeros becomes -005.
void AppendPadded(std::u16string& out, std::u16string_view body, int width, bool left,
                  char16_t pad) {
  int fill = width - static_cast<int>(body.size());
  if (fill <= 0) {
    out.append(body);
    return;
  }
  if (left) {
    out.append(body);
    out.append(static_cast<size_t>(fill), u' ');
  } else if (pad == u'0' && !body.empty() && (body[0] == u'-' || body[0] == u'+')) {
    // Zero padding goes between the sign and the digits.
    out += body[0];
    out.append(static_cast<size_t>(fill), u'0');
    out.append(body.substr(1));
  } else {
    out.append(static_cast<size_t>(fill), pad);
    out.append(body);
  }
}

}  // namespace

// Reads by the stored kind, so %d can take a double, cut toward zero; text gives 0.
long long CString::FormatArg::AsSigned() const {
  switch (kind_) {
    case kSigned:
      return signed_;
    case kUnsigned:
      return static_cast<long long>(unsigned_);
    case kDouble:
      return static_cast<long long>(double_);
    default:
      return 0;
  }
}

unsigned long long CString::FormatArg::AsUnsigned() const {
  switch (kind_) {
    // A negative 32-bit value reads as its 32-bit pattern, as it does where
    // these conversions take 32-bit arguments.
    case kSigned:
      // -1 gives 0xFFFFFFFF, which prints as ffffffff with %x; a value below INT32_MIN keeps its
      // 64-bit pattern.
      return signed_ >= INT32_MIN && signed_ < 0 ? static_cast<std::uint32_t>(signed_)
                                                 : static_cast<unsigned long long>(signed_);
    case kUnsigned:
      return unsigned_;
    case kDouble:
      return static_cast<unsigned long long>(double_);
    default:
      return 0;
  }
}

double CString::FormatArg::AsDouble() const {
  switch (kind_) {
    case kSigned:
      return static_cast<double>(signed_);
    case kUnsigned:
      return static_cast<double>(unsigned_);
    case kDouble:
      return double_;
    default:
      return 0;
  }
}

// Appends to out, taking arguments in order and advancing next only when a known conversion uses
// one. Flags, width, precision and size letters are parsed in that order.
void FormatInto(std::u16string& out, const char16_t* format, const CString::FormatArg* args,
                std::size_t count) {
  if (!format) return;
  std::size_t next = 0;
  for (const char16_t* p = format; *p; ++p) {
    if (*p != u'%') {
      out += *p;
      continue;
    }
    ++p;
    if (*p == u'%') {
      out += u'%';
      continue;
    }
    bool left = false, zero = false;
    // Zeros before the width are flags, so %05d sets zero and then reads width 5.
    for (; *p == u'-' || *p == u'0'; ++p) (*p == u'-' ? left : zero) = true;
    int width = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) width = width * 10 + (*p - u'0');
    int precision = -1;
    if (*p == u'.') {
      // A point with no digits means precision 0; -1 stands for none given.
      precision = 0;
      for (++p; *p >= u'0' && *p <= u'9'; ++p) precision = precision * 10 + (*p - u'0');
    }
    while (*p == u'l' || *p == u'h') ++p;  // every integer argument is read whole
    // A format ending inside a conversion stops here, before the loop steps past the terminator.
    if (*p == 0) return;
    char16_t conversion = *p;
    // An unknown letter is echoed after a percent sign without its flags and uses no argument: %5q
    // writes %q.
    if (std::u16string_view(u"diuxXcsf").find(conversion) == std::u16string_view::npos) {
      out += u'%';
      out += conversion;
      continue;
    }
    if (next >= count) continue;  // no argument: nothing to write
    const CString::FormatArg& arg = args[next++];
    char16_t pad = zero && !left ? u'0' : u' ';
    // The longest output is %f of the largest double: a sign, 309 digits, a point and at most 60
    // decimals, 371 characters.
    char buffer[400];
    std::u16string body;
    switch (conversion) {
      case u'd':
      case u'i':
        std::snprintf(buffer, sizeof buffer, "%lld", arg.AsSigned());
        AppendAscii(body, buffer);
        break;
      case u'u':
      case u'x':
      case u'X': {
        const char* conv = conversion == u'u' ? "%llu" : (conversion == u'x' ? "%llx" : "%llX");
        std::snprintf(buffer, sizeof buffer, conv, arg.AsUnsigned());
        AppendAscii(body, buffer);
        break;
      }
      case u'f':
        std::snprintf(buffer, sizeof buffer, "%.*f", precision < 0 ? 6 : std::min(precision, 60),
                      arg.AsDouble());
        AppendAscii(body, buffer);
        break;
      case u'c':
        // %c and %s are padded with spaces even under a zero flag.
        pad = u' ';
        // Text gives its first unit, or nothing when empty; a number is cut to its low 16 bits.
        body = arg.kind() == CString::FormatArg::kText
                   ? std::u16string(arg.AsText().substr(0, 1))
                   : std::u16string(1, static_cast<char16_t>(arg.AsUnsigned()));
        break;
      case u's': {
        pad = u' ';
        std::u16string_view text = arg.AsText();
        // Precision caps the text: %.3s of abcdef gives abc.
        if (precision >= 0 && static_cast<size_t>(precision) < text.size()) {
          text = text.substr(0, static_cast<size_t>(precision));
        }
        body = text;
        break;
      }
    }
    AppendPadded(out, body, width, left, pad);
  }
}
