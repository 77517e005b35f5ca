// An icon library's font file and family name from the font folder alone.
// CCorvaneExtension's GetIconFontFileName and GetFamilyName answer with these
// for their own folder; callers that hold only a folder (the icon lists,
// which draw hundreds of entries) need no whole object to ask.
#pragma once

#include "platform/cstring.h"

// The first "*.ttf" file in the library's folder below fontLibraryFolder (a
// folder ending with a separator); empty text when there is none.
CString IconFontFileName(const CString& fontLibraryFolder, const char16_t* library);

// The face name that draws the library's glyphs: the built-in family table
// first, then the descriptive name of the library's font file, else the
// library name itself.
CString IconFamilyName(const CString& fontLibraryFolder, const char16_t* library);
