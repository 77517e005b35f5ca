// The built-in icon tables: icon name to code point for the two libraries that
// need no map file. Consumers read rows by index from 0 to the count less one.
#pragma once

#include <cstdint>

#include "platform/cstring.h"

struct IconTableRow {
  const char16_t* name;
  std::uint16_t code;
};

// Font Awesome 4.7 ("fontawesome-webfont.ttf"), in the order lists show.
extern const IconTableRow fontAwesomeTable[];
// Material Icons, names with spaces for the font's underscores, ascending.
extern const IconTableRow materialIconsTable[];

int FontAwesomeIconCount();
int MaterialIconCount();

// The one-character glyph text of a Font Awesome icon, compared with regard to
// case; empty text for an unknown name, so that nothing is drawn for it.
CString FindFontAwesomeGlyph(const char16_t* name);
