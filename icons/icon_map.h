// Icon map entries: "name|value", where a one-character value is the glyph
// itself and a longer one the glyph's code in hexadecimal. Built-in tables
// give them for Font Awesome, Material Icons and Glyphicons Halflings; other
// libraries have a JSON map file in their folder of the icon-font library.
#pragma once

#include <cstdint>

#include "platform/collections.h"
#include "platform/cstring.h"

extern const std::uint16_t glyphiconsCodes[];
int GlyphiconsCodeCount();

// The entries listed when nothing else yields one: every printable ASCII
// character but the space, as its own glyph.
extern const char16_t kFallbackAlphabet[];

// Appends the entries of a map file already read: for each child of the root
// named "icons" (any case), for each of its children r, each child of r gives
// its decoded value, "|" and the name of r. False when the file cannot be
// read or parsed, with nothing appended.
bool AppendMapFileEntries(const CString& mapFile, CStringArray& entries);

// A map value as a glyph: one character stands for itself; anything else is
// read as a hexadecimal number (white space, a sign and "0x" allowed, no
// digits read as 0) whose low 16 bits give the one character.
CString GlyphFromMapValue(const CString& value);
