#include "extension/glass_contrast.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "extension/corvane_extension.h"
#include "platform/text_helpers.h"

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

// A highlighted queue row (hovered, or the current track's) lays white at
// .08 over the drawer, as the stylesheet's .queue-row.is-active does.
constexpr double kHighlightAlpha = .08;

int Limited(int opacity) { return opacity < 0 ? 0 : opacity > 255 ? 255 : opacity; }

// top over bottom with alpha 0 ... 1, each channel rounded.
COLORREF Blend(COLORREF top, double alpha, COLORREF bottom) {
  COLORREF out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double mixed = Channel(top, shift) * alpha + Channel(bottom, shift) * (1 - alpha);
    out |= static_cast<COLORREF>(std::lround(mixed)) << shift;
  }
  return out;
}

// The alpha a browser draws an opacity with: as the stylesheet writes it,
// in hundredths (210 is written 0.82, a little thinner), read back from the
// very text once for every opacity.
double WrittenAlpha(int opacity) {
  static const std::array<double, 256> kWritten = [] {
    std::array<double, 256> written{};
    for (int a = 0; a < 256; ++a) {
      const std::u16string text = ColorToRgba(0, a).str();  // "rgba(0,0,0,0.82)"
      const std::string number(text.begin() + static_cast<long>(text.rfind(u',')) + 1,
                               text.end() - 1);
      written[static_cast<size_t>(a)] = std::strtod(number.c_str(), nullptr);
    }
    return written;
  }();
  return kWritten[static_cast<size_t>(Limited(opacity))];
}

// What lies under the texts over a page, with the bar's glass at opacity:
// the bar, the drawer and a highlighted row on the drawer.
struct Backdrops {
  COLORREF colour[3];
};

Backdrops BackdropsOver(COLORREF glass, int opacity, COLORREF page) {
  const int drawer = opacity > 255 - kDrawerGlassExtra ? 255 : opacity + kDrawerGlassExtra;
  const COLORREF drawerGlass = Blend(glass, WrittenAlpha(drawer), page);
  return {{Blend(glass, WrittenAlpha(opacity), page), drawerGlass,
           Blend(kWhite, kHighlightAlpha, drawerGlass)}};
}

bool ReadsOver(COLORREF colour, COLORREF glass, int opacity, COLORREF page) {
  for (COLORREF backdrop : BackdropsOver(glass, opacity, page).colour) {
    if (ContrastRatio(colour, backdrop) < kMinimumTextContrast) return false;
  }
  return true;
}

struct TextColour {
  const char* field;
  COLORREF colour;
};

std::vector<TextColour> TextColoursOf(const GlassColours& c) {
  return {{"textColor", c.text}, {"mutedColor", c.muted}, {"accentColor", c.accent}};
}

std::string Hex(COLORREF colour) {
  // Exactly enough for the hash sign, six digits and the terminator.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", Channel(colour, 0), Channel(colour, 8),
                Channel(colour, 16));
  return text;
}

}  // namespace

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

COLORREF Composite(COLORREF top, int alpha, COLORREF bottom) {
  return Blend(top, Limited(alpha) / 255.0, bottom);
}

GlassColours GlassColoursOf(const CCorvaneExtension& p) {
  return {p.glassColor, p.glassOpacity, p.textColor, p.mutedColor, p.accentColor};
}

GlassFloor GlassOpacityFloor(const GlassColours& c) {
  GlassFloor floor;
  for (const TextColour& text : TextColoursOf(c)) {
    // Down from the opaque glass for as long as the colour reads on both
    // pages; where it first fails, the floor is one above.
    int lowest = 256;
    bool failsOnLight = false;
    for (int opacity = 255; opacity >= 0; --opacity) {
      const bool light = ReadsOver(text.colour, c.glass, opacity, kWhite);
      if (!light || !ReadsOver(text.colour, c.glass, opacity, kBlack)) {
        failsOnLight = !light;
        break;
      }
      lowest = opacity;
    }
    if (lowest == 256 || lowest <= floor.opacity) continue;  // no floor, or a lower one
    floor = {lowest, text.field, failsOnLight};
  }
  return floor;
}

int PublishedGlassOpacity(const GlassColours& c) {
  const int floor = GlassOpacityFloor(c).opacity;
  const int stored = Limited(c.glassOpacity);
  return stored < floor ? floor : stored;
}

int PublishedDrawerOpacity(const GlassColours& c) {
  const int bar = PublishedGlassOpacity(c);
  return bar > 255 - kDrawerGlassExtra ? 255 : bar + kDrawerGlassExtra;
}

std::string GlassFloorNote(const GlassColours& c) {
  const GlassFloor floor = GlassOpacityFloor(c);
  if (Limited(c.glassOpacity) >= floor.opacity) return "";
  return "glassOpacity " + std::to_string(c.glassOpacity) + " is raised to " +
         std::to_string(floor.opacity) + " so that " + floor.field + " stays readable on a " +
         (floor.lightPage ? "light" : "dark") + " page";
}

std::vector<GlassContrast> WorstGlassContrasts(const GlassColours& c) {
  const int opacity = PublishedGlassOpacity(c);
  std::vector<GlassContrast> worst;
  for (const TextColour& text : TextColoursOf(c)) {
    GlassContrast w = {text.field, text.colour};
    for (COLORREF page : {kWhite, kBlack}) {
      for (COLORREF backdrop : BackdropsOver(c.glass, opacity, page).colour) {
        const double ratio = ContrastRatio(w.colour, backdrop);
        if (ratio < w.ratio) {
          w.ratio = ratio;
          w.backdrop = backdrop;
        }
      }
    }
    worst.push_back(w);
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
