// Colours of the design-view mock-up, all derived from the settings.
#pragma once

#include "platform/win_types.h"

class CCorvaneExtension;

// Mixes each of red, green and blue separately: (a * (255 - t) + b * t) / 255,
// truncated, with t limited to 0..255 first. The top byte of the result is 0.
COLORREF BlendColor(COLORREF a, COLORREF b, int t);

struct PreviewColors {
  COLORREF panel = 0;
  COLORREF strong = 0;
  COLORREF border = 0;
  COLORREF soft = 0;
  COLORREF shadow = 0;
  COLORREF cover = 0;
  COLORREF disc = 0;
  COLORREF discLine = 0;
  COLORREF progressTrack = 0;
};

// The glass opacity is limited to 0..255 before it mixes the panel colour.
PreviewColors DerivePreviewColors(const CCorvaneExtension& settings);
