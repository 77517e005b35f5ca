/*
 * Builds the literal in one pass over the bytes. Multi-byte characters are copied as they come,
 * except the C1 controls, which are caught before the switch because they take two bytes.
 */
#include "host/text/json.h"

#include <cstdio>

std::string JsonQuote(std::string_view utf8) {
  std::string out = "\"";
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    char c = utf8[i];
    // DEL and the C1 controls (C2 80 to C2 9F) are valid JSON as they stand,
    // but a terminal would act on them.
    if (c == '\x7F' ||
        (c == '\xC2' && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
         static_cast<unsigned char>(utf8[i + 1]) <= 0x9F)) {
      char buffer[8];
      unsigned code = c == '\x7F' ? 0x7F : static_cast<unsigned char>(utf8[++i]);
      std::snprintf(buffer, sizeof buffer, "\\u%04x", code);
      out += buffer;
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Where char is signed, bytes from 0x80 up would be negative and pass for controls without
        // the cast.
        if (static_cast<unsigned char>(c) < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned char>(c));
          out += buffer;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}
