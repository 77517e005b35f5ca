// How well the player's texts read on its glass. The glass is translucent,
// so behind a text lies the glass colour laid over whatever the page shows
// there. Compositing is monotone in each channel, so every backdrop (a grey,
// a photo, and the blur and saturation the browser applies to it) gives a
// colour between the glass over black and the glass over white: checking
// those two covers any page.
#pragma once

#include <string>
#include <vector>

#include "platform/win_types.h"

class CCorvaneExtension;

// WCAG 2 relative luminance of an sRGB colour, 0 (black) ... 1 (white).
double RelativeLuminance(double red, double green, double blue);
// WCAG 2 contrast ratio of two colours, 1 ... 21.
double ContrastRatio(COLORREF a, COLORREF b);

// The colour seen where top lies over bottom with alpha (0 ... 255), each
// channel rounded as the browser stores it.
COLORREF Composite(COLORREF top, int alpha, COLORREF bottom);

struct GlassColours {
  COLORREF glass = 0;
  int glassOpacity = 255;  // as stored
  COLORREF text = 0;
  COLORREF muted = 0;
  COLORREF accent = 0;
};

// The minimum ratio for body text.
constexpr double kMinimumTextContrast = 4.5;

// The drawer's glass is this much stronger than the bar's (alpha out of 255).
constexpr int kDrawerGlassExtra = 40;

// The thinnest glass under which the texts still read: the least opacity
// from which each text colour keeps the minimum ratio on the bar, on the
// drawer and on a highlighted queue row, over a white and over a black
// page, at that opacity and at every one above it. A colour that does not
// read even on the opaque glass sets no floor (it is warned of instead).
struct GlassFloor {
  int opacity = 0;              // 0: every opacity reads
  const char* field = nullptr;  // the colour that needs it
  bool lightPage = false;       // it fails below the floor over a light page
};
GlassFloor GlassOpacityFloor(const GlassColours& colours);

// The opacity the stylesheet publishes: the stored one (kept within
// 0 ... 255), or the floor where that is thinner.
int PublishedGlassOpacity(const GlassColours& colours);
// The drawer's, kDrawerGlassExtra stronger, up to 255.
int PublishedDrawerOpacity(const GlassColours& colours);

// "glassOpacity 60 is raised to 212 so that mutedColor stays readable on a
// light page" where the stored opacity is below the floor; empty otherwise.
std::string GlassFloorNote(const GlassColours& colours);

// The least contrast a text colour has on the glass of the bar and of the
// drawer (and a highlighted row on it) as published, over a white and over
// a black page.
struct GlassContrast {
  const char* field;  // "textColor", "mutedColor" or "accentColor"
  COLORREF colour = 0;
  COLORREF backdrop = 0;  // the glass where it reads worst
  double ratio = 21;
};
// The player's own colours and opacity.
GlassColours GlassColoursOf(const CCorvaneExtension& player);

std::vector<GlassContrast> WorstGlassContrasts(const GlassColours& colours);

// One line per text colour below the minimum, naming both colours and the
// ratio; none when every colour reads.
std::vector<std::string> GlassContrastWarnings(const GlassColours& colours);
