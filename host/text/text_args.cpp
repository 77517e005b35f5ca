#include "host/text/text_args.h"

#include <algorithm>

bool TextFromArgument(const std::string& utf8, CString& text) {
  CString converted = CString::FromUtf8(utf8);
  // Valid UTF-8 survives the round trip byte for byte; anything else came
  // back with replacement characters.
  if (converted.ToUtf8() != utf8) return false;
  text = converted;
  return true;
}

std::string AsciiLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return text;
}
