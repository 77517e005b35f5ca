#include "platform/text_helpers.h"

#include <cstdio>
#include <type_traits>

#include "platform/collections.h"

CString IntToString(int value) {
  CString text;
  AppendInt(text, value);
  return text;
}

void AppendInt(CString& text, int value) {
  char16_t digits[12];
  int n = 12;
  // Work in unsigned arithmetic so that INT_MIN has a magnitude.
  unsigned int magnitude =
      value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
  do {
    digits[--n] = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits[--n] = u'-';
  // One append per number: the path text of a glyph holds hundreds of them.
  text.Append(std::u16string_view(digits + n, static_cast<size_t>(12 - n)));
}

CString ColorToHex(COLORREF color) {
  CString text;
  text.Format(u"#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
  return text;
}

CString ColorToRgba(COLORREF color, int alpha) {
  const float kOneOver255 = 1.0f / 255.0f;
  CString text;
  text.Format(u"rgba(%d,%d,%d,%0.2f)", GetRValue(color), GetGValue(color), GetBValue(color),
              static_cast<double>(static_cast<float>(alpha) * kOneOver255));
  return text;
}

CString ExtractField(const CString& text, int n, char16_t separator) {
  CString field;
  AfxExtractSubString(field, text, n, separator);
  return field;
}

void SplitFields(const CString& text, char16_t separator, std::u16string_view* pieces, int count) {
  // As AfxExtractSubString reads it: the text ends at its first NUL.
  const char16_t* p = text.GetString();
  for (int i = 0; i < count; ++i) {
    const char16_t* start = p;
    while (*p && *p != separator) ++p;
    pieces[i] = std::u16string_view(start, static_cast<size_t>(p - start));
    if (!*p) {
      while (++i < count) pieces[i] = {};  // past the last piece
      return;
    }
    ++p;
  }
}

CString FileNameOf(const CString& path) {
  int slash = path.ReverseFind(u'/');
  int backslash = path.ReverseFind(u'\\');
  int last = slash > backslash ? slash : backslash;
  return last < 0 ? path : path.Mid(last + 1);
}

namespace {

// "c | 0x20" folds an ASCII letter; on the letters compared it matches no
// other character, and MakeLower maps no character outside ASCII into them,
// so this finds what a lower-case copy would, without the copy. UTF-8 text
// gives the same answer, byte by byte, as its UTF-16 form.
template <typename Char>
bool HasWebScheme(std::basic_string_view<Char> text) {
  auto folded = [text](size_t i) {
    return static_cast<char32_t>(static_cast<std::make_unsigned_t<Char>>(text[i]) | 0x20);
  };
  for (size_t i = 0; i + 5 <= text.size(); ++i) {
    if (folded(i) != U'h' || folded(i + 1) != U't' || folded(i + 2) != U't' ||
        folded(i + 3) != U'p') {
      continue;
    }
    if (text[i + 4] == ':') return true;
    if (i + 6 <= text.size() && folded(i + 4) == U's' && text[i + 5] == ':') return true;
  }
  return false;
}

}  // namespace

bool IsUrl(std::u16string_view text) { return HasWebScheme(text); }

bool IsUrlUtf8(std::string_view text) { return HasWebScheme(text); }

namespace {

// The five characters that HTML text and attribute values escape.
const char* HtmlEntityOf(char32_t c) {
  switch (c) {
    case U'&':
      return "&amp;";
    case U'<':
      return "&lt;";
    case U'>':
      return "&gt;";
    case U'"':
      return "&quot;";
    case U'\'':
      return "&#39;";
    default:
      return nullptr;
  }
}

template <typename Char>
void AppendEscaped(std::basic_string<Char>& out, std::basic_string_view<Char> text) {
  size_t plain = 0;  // the start of the run not yet appended
  for (size_t i = 0; i < text.size(); ++i) {
    const char* entity = HtmlEntityOf(static_cast<char32_t>(text[i]));
    if (entity == nullptr) continue;
    out.append(text.substr(plain, i - plain));
    for (; *entity; ++entity) out.push_back(static_cast<Char>(*entity));
    plain = i + 1;
  }
  out.append(text.substr(plain));
}

}  // namespace

void AppendHtmlEscaped(std::u16string& out, std::u16string_view text) { AppendEscaped(out, text); }

void AppendHtmlEscaped(std::string& out, std::string_view text) { AppendEscaped(out, text); }

CString HtmlEscape(const CString& text) {
  std::u16string out;
  out.reserve(static_cast<size_t>(text.GetLength()));
  AppendHtmlEscaped(out, text.view());
  return CString(std::move(out));
}

int ParseLeadingInt(const CString& text) {
  const char16_t* p = text.GetString();
  while (*p == u' ' || (*p >= u'\t' && *p <= u'\r')) ++p;
  bool negative = false;
  if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
  long long value = 0;
  for (; *p >= u'0' && *p <= u'9'; ++p) {
    value = value * 10 + (*p - u'0');
    if (value > 2147483648LL) value = 2147483648LL;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) value = 2147483647LL;
  return static_cast<int>(value);
}
