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

// The defaults: glass #161826 at 173, text #F8F8FF, muted #A8ADC3, accent
// #7DD3FC.
constexpr GlassColours kDefaults = {0x00261816, 173, 0x00FFF8F8, 0x00C3ADA8, 0x00FCD37D};

GlassColours With(void (*change)(GlassColours&)) {
  GlassColours c = kDefaults;
  change(c);
  return c;
}

struct FloorCase {
  const char* name;
  GlassColours colours;
  int floor;
  const char* field;  // the colour that sets it, or null
  bool lightPage;
};

// Each set of colours has the floor its own texts need: a light text
// reads worst where a white page shows through, a dark one where a black
// page does, and a colour that reads on no glass at all sets none.
TEST(GlassContrast, FloorIsTheThinnestGlassUnderWhichEveryTextReads) {
  const FloorCase cases[] = {
      {"the defaults: the muted grey", kDefaults, 211, "mutedColor", true},
      {"white texts on the dark glass",
       {0x00261816, 173, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF},
       152,
       "textColor",
       true},
      {"dark texts on a white glass",
       {0x00FFFFFF, 173, 0x00202020, 0x00505050, 0x00663300},
       193,
       "mutedColor",
       false},
      {"a mid-grey on a white glass needs it nearly opaque",
       {0x00FFFFFF, 173, 0x00202020, 0x00707070, 0x00800000},
       244,
       "mutedColor",
       false},
      // The muted grey reads on no glass: the others set the floor.
      {"a colour that reads on no glass", With([](GlassColours& c) { c.muted = 0x00707070; }), 188,
       "accentColor", true},
      {"no colour reads on a grey glass",
       {0x00808080, 173, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF},
       0,
       nullptr,
       false},
  };
  for (const FloorCase& c : cases) {
    const GlassFloor floor = GlassOpacityFloor(c.colours);
    EXPECT_EQ(floor.opacity, c.floor) << c.name;
    EXPECT_STREQ(floor.field, c.field) << c.name;
    if (!c.field) continue;
    EXPECT_EQ(floor.lightPage, c.lightPage) << c.name;
    // At the floor the colour that set it reads (just).
    GlassColours at = c.colours;
    at.glassOpacity = c.floor;
    EXPECT_EQ(PublishedGlassOpacity(at), c.floor) << c.name;
    for (const GlassContrast& w : WorstGlassContrasts(at)) {
      if (std::string(w.field) == c.field) {
        EXPECT_GE(w.ratio, kMinimumTextContrast) << c.name;
      }
    }
  }
}

TEST(GlassContrast, PublishesTheStoredOpacityAboveTheFloorAndTheFloorBelow) {
  const struct {
    int stored, bar, drawer;
    const char* note;
  } cases[] = {
      {0, 211, 251,
       "glassOpacity 0 is raised to 211 so that mutedColor stays readable on a light page"},
      {-10, 211, 251,
       "glassOpacity -10 is raised to 211 so that mutedColor stays readable on a light page"},
      {173, 211, 251,
       "glassOpacity 173 is raised to 211 so that mutedColor stays readable on a light page"},
      {210, 211, 251,
       "glassOpacity 210 is raised to 211 so that mutedColor stays readable on a light page"},
      {211, 211, 251, ""},
      {230, 230, 255, ""},
      {300, 255, 255, ""},
  };
  for (const auto& c : cases) {
    GlassColours colours = kDefaults;
    colours.glassOpacity = c.stored;
    EXPECT_EQ(PublishedGlassOpacity(colours), c.bar) << c.stored;
    EXPECT_EQ(PublishedDrawerOpacity(colours), c.drawer) << c.stored;
    EXPECT_EQ(GlassFloorNote(colours), c.note) << c.stored;
  }
  // Light texts on a dark glass keep a thin glass of their own.
  const GlassColours white = {0x00261816, 160, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF};
  EXPECT_EQ(PublishedGlassOpacity(white), 160);
  EXPECT_EQ(GlassFloorNote(white), "");
  GlassColours thinner = white;
  thinner.glassOpacity = 60;
  EXPECT_EQ(GlassFloorNote(thinner),
            "glassOpacity 60 is raised to 152 so that textColor stays readable on a light page");
  GlassColours dark = {0x00FFFFFF, 60, 0x00202020, 0x00505050, 0x00663300};
  EXPECT_EQ(GlassFloorNote(dark),
            "glassOpacity 60 is raised to 193 so that mutedColor stays readable on a dark page");
}

struct WarningCase {
  const char* name;
  GlassColours colours;
  std::vector<std::string> warnings;
};

TEST(GlassContrast, WarnsForEachColourBelowTheMinimum) {
  const WarningCase cases[] = {
      {"defaults read on any page", kDefaults, {}},
      {"defaults at the lowest opacity", With([](GlassColours& c) { c.glassOpacity = 0; }), {}},
      // Over a white page the glass is lightest: that is where a light
      // text reads worst.
      // The glass is raised for the colours that read on some glass (to
      // 188 for the accent here); a muted grey close to the glass reads
      // worst on a highlighted row over a white page.
      {"a muted grey close to the glass",
       With([](GlassColours& c) { c.muted = 0x00707070; }),
       {"mutedColor #707070 reads 1.51:1 on the glass #53545E (glassColor #161826), below "
        "4.5:1"}},
      {"dark text on dark glass",
       With([](GlassColours& c) {
         c.text = 0x00404040;
         c.accent = 0x00FF0000;
       }),
       {"textColor #404040 reads 1.00:1 on the glass #3E3F4B (glassColor #161826), below 4.5:1",
        "accentColor #0000FF reads 1.21:1 on the glass #3E3F4B (glassColor #161826), below "
        "4.5:1"}},
      // A white glass is darkest over a black page, where a light grey
      // reads worst; it reads on no white glass at all.
      {"a light glass with a light grey",
       {kWhite, 173, 0x00202020, 0x00909090, 0x00800000},
       {"mutedColor #909090 reads 1.42:1 on the glass #ADADAD (glassColor #FFFFFF), below "
        "4.5:1"}},
  };
  for (const WarningCase& c : cases) {
    EXPECT_EQ(GlassContrastWarnings(c.colours), c.warnings) << c.name;
  }
}

}  // namespace
