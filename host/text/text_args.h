// Text taken from the command line.
#pragma once

#include <string>

#include "platform/cstring.h"

// Converts UTF-8 to a CString; false when the bytes are not valid UTF-8, so
// that no replacement character is stored unnoticed.
bool TextFromArgument(const std::string& utf8, CString& text);

// A copy with the ASCII letters in lower case, for names compared without
// regard to case (extensions, file names, mime types); other bytes stay.
std::string AsciiLower(std::string text);
