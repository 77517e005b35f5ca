// The named colours that the colour popup offers: colour and display name.
// The host's commands read colour names through the same table, so a name
// typed on the command line gives the colour of the popup's cell.
#pragma once

#include "platform/cstring.h"
#include "platform/win_types.h"

struct NamedColor {
  COLORREF color;
  const char16_t* name;
};

constexpr int kNamedColorCount = 140;

// Row i is grid cell i: grid row i / 14, grid column i % 14.
extern const NamedColor namedColorTable[kNamedColorCount];

// The row whose name is text, ignoring case, spaces and "grey" for "gray"
// ("darkslategrey" is "Dark Slate Gray"); null when none is.
const NamedColor* FindNamedColor(const CString& text);
