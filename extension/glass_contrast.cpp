/*
 * Estimates how readable the player's text colours are on its translucent glass and words a
 * warning for each one that falls short. The glass colour is blended over a white and a black page
 * at two opacities, and each text colour keeps its lowest contrast ratio among those four
 * backdrops. Settings enter through GlassColoursOf, and GlassContrastWarnings turns the results
 * into lines of text.
 */
#include "extension/glass_contrast.h"

#include <cmath>
#include <cstdio>

#include "extension/corvane_extension.h"

namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0;

// COLORREF keeps red in the low byte, so shifts 0, 8 and 16 give red, green and blue.
int Channel(COLORREF colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

// Undoes the sRGB curve, because luminance has to be summed from linear light; 0 maps to 0 and 255
// to 1.
double Linear(double channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(COLORREF colour) {
  return RelativeLuminance(Channel(colour, 0), Channel(colour, 8), Channel(colour, 16));
}

std::string Hex(COLORREF colour) {
  // Exactly enough for the hash sign, six digits and the terminator.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", Channel(colour, 0), Channel(colour, 8),
                Channel(colour, 16));
  return text;
}

}  // namespace

// Limits the setting to 0 to 255 first and then lifts it to the floor, so a negative opacity ends
// at the floor.
int GlassAlpha(int storedOpacity) {
  const int alpha = storedOpacity < 0 ? 0 : storedOpacity > 255 ? 255 : storedOpacity;
  return alpha < kGlassTextOpacityFloor ? kGlassTextOpacityFloor : alpha;
}

double RelativeLuminance(double red, double green, double blue) {
  return 0.2126 * Linear(red) + 0.7152 * Linear(green) + 0.0722 * Linear(blue);
}

// The lighter colour goes on top, so argument order does not matter. Equal colours give 1, and
// black with white gives 1.05 / 0.05 = 21, the maximum.
double ContrastRatio(COLORREF a, COLORREF b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

// Alpha 255 gives the top colour and 0 the bottom one. A channel of 38 over 255 at alpha 173
// becomes (38 * 173 + 255 * 82) / 255, rounded to 108.
COLORREF Composite(COLORREF top, int alpha, COLORREF bottom) {
  const int a = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
  COLORREF out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double mixed = (Channel(top, shift) * a + Channel(bottom, shift) * (255 - a)) / 255.0;
    out |= static_cast<COLORREF>(std::lround(mixed)) << shift;
  }
  return out;
}

GlassColours GlassColoursOf(const CCorvaneExtension& p) {
  return {p.glassColor, p.glassOpacity, p.textColor, p.mutedColor, p.accentColor};
}

std::vector<GlassContrast> WorstGlassContrasts(const GlassColours& c) {
  // The bar's glass, and the drawer's, which is 40 steps stronger.
  const int stored = c.glassOpacity > 255 - 40 ? 255 : c.glassOpacity + 40;
  const int alphas[] = {GlassAlpha(c.glassOpacity), GlassAlpha(stored)};
  // The ratios start at the struct's initial value and are only ever lowered, so that value must
  // not be below 21.
  std::vector<GlassContrast> worst = {
      {"textColor", c.text}, {"mutedColor", c.muted}, {"accentColor", c.accent}};
  for (GlassContrast& w : worst) {
    for (int alpha : alphas) {
      for (COLORREF page : {kWhite, kBlack}) {
        const COLORREF backdrop = Composite(c.glass, alpha, page);
        const double ratio = ContrastRatio(w.colour, backdrop);
        if (ratio < w.ratio) {
          w.ratio = ratio;
          w.backdrop = backdrop;
        }
      }
    }
  }
  return worst;
}

std::vector<std::string> GlassContrastWarnings(const GlassColours& colours) {
  std::vector<std::string> lines;
  for (const GlassContrast& w : WorstGlassContrasts(colours)) {
    if (w.ratio >= kMinimumTextContrast) continue;
    char ratio[16];
    // Rounded down, so that a ratio just under the minimum never reads as it.
    std::snprintf(ratio, sizeof ratio, "%.2f", std::floor(w.ratio * 100) / 100);
    // The limit is spelled out in this text, so it has to change together with
    // kMinimumTextContrast.
    lines.push_back(std::string(w.field) + " " + Hex(w.colour) + " reads " + ratio +
                    ":1 on the glass " + Hex(w.backdrop) + " (glassColor " + Hex(colours.glass) +
                    "), below 4.5:1");
  }
  return lines;
}
