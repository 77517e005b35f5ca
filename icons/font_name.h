// The descriptive name of a font file, for naming a font family that no table
// knows.
#pragma once

#include "platform/cstring.h"

// The full name (name id 4) of face 0, else its family name (name id 1);
// empty text when the file does not open as a font or carries neither.
// Windows-platform Unicode names are preferred, then Unicode-platform names,
// then Macintosh Roman ones.
CString ReadFontDescriptiveName(const CString& fontFile);
