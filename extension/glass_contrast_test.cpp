#include "extension/glass_contrast.h"

#include <gtest/gtest.h>

namespace {

// Colours are 0x00BBGGRR.
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0;

TEST(GlassContrast, RatiosOfKnownPairs) {
  struct Case {
    COLORREF a, b;
    double ratio;
  };
  const Case cases[] = {
      {kWhite, kBlack, 21.0},         {kBlack, kWhite, 21.0},
      {0x00767676, kWhite, 4.54},  // the lightest grey that reads on white
      {0x00777777, kWhite, 4.48},     {0x00123456, 0x00123456, 1.0},
      {0x000000FF, kWhite, 4.00},      // pure red
      {0x00C3ADA8, 0x00261816, 7.91},  // default muted on the opaque glass
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.005) << std::hex << c.a << " on " << c.b;
  }
}

TEST(GlassContrast, CompositeRoundsEachChannel) {
  EXPECT_EQ(Composite(kWhite, 128, kBlack), 0x00808080u);
  EXPECT_EQ(Composite(kWhite, 0, 0x00102030), 0x00102030u);
  EXPECT_EQ(Composite(0x00261816, 255, kWhite), 0x00261816u);
  // The default glass at the floor over a white page.
  EXPECT_EQ(Composite(0x00261816, 235, kWhite), 0x00372A28u);
}

TEST(GlassContrast, GlassIsNeverThinnerThanTheFloor) {
  const std::pair<int, int> cases[] = {{-10, 235}, {0, 235},   {173, 235}, {234, 235},
                                       {235, 235}, {250, 250}, {300, 255}};
  for (auto [stored, alpha] : cases) EXPECT_EQ(GlassAlpha(stored), alpha) << stored;
}

struct WarningCase {
  const char* name;
  GlassColours colours;
  std::vector<std::string> warnings;
};

// The defaults: glass #161826 at 173, text #F8F8FF, muted #A8ADC3, accent
// #7DD3FC.
constexpr GlassColours kDefaults = {0x00261816, 173, 0x00FFF8F8, 0x00C3ADA8, 0x00FCD37D};

GlassColours With(void (*change)(GlassColours&)) {
  GlassColours c = kDefaults;
  change(c);
  return c;
}

TEST(GlassContrast, WarnsForEachColourBelowTheMinimum) {
  const WarningCase cases[] = {
      {"defaults read on any page", kDefaults, {}},
      {"defaults at the lowest opacity", With([](GlassColours& c) { c.glassOpacity = 0; }), {}},
      // Over a white page the glass is lightest: that is where a light
      // text reads worst.
      {"a muted grey close to the glass",
       With([](GlassColours& c) { c.muted = 0x00707070; }),
       {"mutedColor #707070 reads 2.87:1 on the glass #282A37 (glassColor #161826), below "
        "4.5:1"}},
      {"dark text on dark glass",
       With([](GlassColours& c) {
         c.text = 0x00404040;
         c.accent = 0x00FF0000;
       }),
       {"textColor #404040 reads 1.37:1 on the glass #282A37 (glassColor #161826), below 4.5:1",
        "accentColor #0000FF reads 1.65:1 on the glass #282A37 (glassColor #161826), below "
        "4.5:1"}},
      // A white glass is darkest over a black page: a grey that reads on
      // white (4.95:1) fails there.
      {"a light glass with a mid-grey",
       {kWhite, 173, 0x00202020, 0x00707070, 0x00800000},
       {"mutedColor #707070 reads 4.15:1 on the glass #EBEBEB (glassColor #FFFFFF), below "
        "4.5:1"}},
  };
  for (const WarningCase& c : cases) {
    EXPECT_EQ(GlassContrastWarnings(c.colours), c.warnings) << c.name;
  }
}

}  // namespace
