// The encoding of a page template, found as a browser finds it, and the
// template as UTF-8, the encoding the published page is written in.
//
// A browser takes a byte order mark first (UTF-8, UTF-16 LE or BE); else a
// <meta charset> or <meta http-equiv="Content-Type" content="...; charset=">
// within the first 1024 bytes; else it guesses. Here the guess is UTF-8 when
// the bytes are UTF-8, else windows-1252. A declaration that names another
// encoding is changed to say utf-8, so that the page declares what it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct DecodedTemplate {
  std::string text;      // UTF-8 (a UTF-8 byte order mark kept first)
  std::string encoding;  // as read: "UTF-8", "UTF-16LE", "windows-1252", ...
  // Whether the text tells a browser it is UTF-8: a UTF-8 byte order mark,
  // or a declaration within its first 1024 bytes. Else one must be added.
  bool declared = false;
};

// Returns false with one line in error for an encoding that cannot be read
// ("declares the encoding iso-2022-kr, which ...").
bool DecodeTemplate(std::string_view bytes, DecodedTemplate& decoded, std::string& error);

// The encoding declaration of a page's first limit bytes, read as a
// browser's pre-scan reads it: the label, and where its value stands.
struct CharsetDeclaration {
  std::string label;  // trimmed and in lower case; empty when none
  size_t at = 0;
  size_t size = 0;
};
CharsetDeclaration FindCharsetDeclaration(std::string_view bytes, size_t limit = 1024);
