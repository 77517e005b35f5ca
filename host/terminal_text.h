// Text from a project made safe for a terminal. A title or an element id may
// hold control characters (an escape sequence can retitle the window, clear
// the screen or fake other output); these are shown as \xHH (C0 and DEL) or
// \uHHHH (C1), everything else as UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "platform/cstring.h"

std::string TerminalText(const CString& text);
std::string TerminalText(std::string_view utf8);
