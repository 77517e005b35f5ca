// Small text helpers shared by every subsystem of the object.
#pragma once

#include "platform/cstring.h"
#include "platform/win_types.h"

// Decimal text of a signed 32-bit integer: a minus sign when negative, no
// leading zeros, spaces or grouping.
CString IntToString(int value);
// Appends the decimal text of value; the fast path for generated text.
void AppendInt(CString& text, int value);

// "#RRGGBB" in upper-case hexadecimal.
CString ColorToHex(COLORREF color);

// "rgba(r,g,b,a)" with the alpha as alpha times the single-precision value of
// 1/255, two decimals. The alpha is not limited.
CString ColorToRgba(COLORREF color, int alpha);

// The n-th piece (from 0) of the text cut at every separator; empty when the
// text has fewer pieces. Separators are never escaped.
CString ExtractField(const CString& text, int n, char16_t separator);
// The first count pieces as ExtractField reads them, in one pass and without
// copies: views into text, valid while text is.
void SplitFields(const CString& text, char16_t separator, std::u16string_view* pieces, int count);

// The text after the last path separator. Both "\" and "/" separate, so a
// path written on either platform yields its file name.
CString FileNameOf(const CString& path);

// True when a lower-case copy holds "http:" or "https:" anywhere.
bool IsUrl(std::u16string_view text);
inline bool IsUrl(const CString& text) { return IsUrl(text.view()); }
inline bool IsUrl(const char16_t* text) { return IsUrl(std::u16string_view(text ? text : u"")); }
// The same test on UTF-8 text, without converting it.
bool IsUrlUtf8(std::string_view text);

// "&", "<", ">", the double quote and the apostrophe as entities; the result
// serves as element text and inside double-quoted attribute values.
CString HtmlEscape(const CString& text);
// Appends the escaped text: the form for building a page piece by piece.
void AppendHtmlEscaped(std::u16string& out, std::u16string_view text);
void AppendHtmlEscaped(std::string& out, std::string_view text);  // UTF-8

// The leading decimal integer of a text, as C's atoi reads it: leading white
// space and one sign allowed, reading stops at the first other character, no
// digits give 0. Values beyond 32 bits saturate.
int ParseLeadingInt(const CString& text);
