// The named colours that the colour popup offers: colour and display name.
#pragma once

#include "platform/win_types.h"

struct NamedColor {
  COLORREF color;
  const char16_t* name;
};

constexpr int kNamedColorCount = 140;

// Row i is grid cell i: grid row i / 14, grid column i % 14.
extern const NamedColor namedColorTable[kNamedColorCount];
