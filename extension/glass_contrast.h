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

// The glass is never thinner than this under the player's texts (alpha out
// of 255): on a white page the default muted text then keeps 4.5:1 even on
// a highlighted queue row, and on a dark page the glass looks as before.
constexpr int kGlassTextOpacityFloor = 235;

// The alpha (0 ... 255) the stylesheet gives a glass of the stored opacity.
int GlassAlpha(int storedOpacity);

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

// The least contrast a text colour has on the glass of the bar and of the
// drawer, over a white and over a black page.
struct GlassContrast {
  const char* field;  // "textColor", "mutedColor" or "accentColor"
  COLORREF colour = 0;
  COLORREF backdrop = 0;  // the glass where it reads worst
  double ratio = 21;
};
// The player's own colours and opacity.
GlassColours GlassColoursOf(const CCorvaneExtension& player);

std::vector<GlassContrast> WorstGlassContrasts(const GlassColours& colours);

// The minimum ratio for body text.
constexpr double kMinimumTextContrast = 4.5;

// One line per text colour below the minimum, naming both colours and the
// ratio; none when every colour reads.
std::vector<std::string> GlassContrastWarnings(const GlassColours& colours);
