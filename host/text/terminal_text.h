// Text from a project made safe for a terminal. A title or an element id may
// hold control characters (an escape sequence can retitle the window, clear
// the screen or fake other output), and bidirectional controls can reorder
// the rest of a line ("invoice", U+202E, "gpj.exe" reads "invoiceexe.jpg");
// these are shown as \xHH (C0 and DEL) or \uHHHH (C1, U+202A to U+202E,
// U+2066 to U+2069), everything else as UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "platform/cstring.h"

std::string TerminalText(const CString& text);
std::string TerminalText(std::string_view utf8);
