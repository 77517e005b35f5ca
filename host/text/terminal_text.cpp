#include "host/text/terminal_text.h"

#include <cstdio>

namespace {

// The explicit embeddings, overrides and isolates reorder what follows them
// on the line, beyond the text that holds them.
bool IsShown(char16_t c) {
  return c >= 0x20 && (c < 0x7F || c > 0x9F) && (c < 0x202A || c > 0x202E) &&
         (c < 0x2066 || c > 0x2069);
}

}  // namespace

std::string TerminalText(const CString& text) {
  std::u16string_view units = text.view();
  bool plain = true;
  for (char16_t c : units) plain = plain && IsShown(c);
  if (plain) return text.ToUtf8();
  std::string out;
  std::u16string run;
  for (char16_t c : units) {
    if (IsShown(c)) {
      run += c;
      continue;
    }
    out += CString(run).ToUtf8();
    run.clear();
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, c < 0x80 ? "\\x%02X" : "\\u%04X",
                  static_cast<unsigned>(c));
    out += escaped;
  }
  out += CString(run).ToUtf8();
  return out;
}

std::string TerminalText(std::string_view utf8) { return TerminalText(CString::FromUtf8(utf8)); }
