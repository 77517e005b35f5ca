/*
 * Enters numbers directly into new objects, applies the limits and checks what is left. One test
 * covers the clamped fields at both ends along with fields that must pass through unchanged; the
 * other covers the icon library and the breakpoint entries.
 */
#include "extension/settings_limits.h"

#include <gtest/gtest.h>

#include "extension/corvane_extension.h"

namespace {

struct LimitCase {
  int CCorvaneExtension::*field;
  const char* name;
  int entered;
  int stored;
};

TEST(SettingsLimitsTest, ClampsTheLimitedNumbersOnly) {
  using C = CCorvaneExtension;
  const LimitCase cases[] = {
      {&C::glassOpacity, "glassOpacity", 300, 255},
      {&C::glassOpacity, "glassOpacity", -5, 0},
      {&C::glassOpacity, "glassOpacity", 128, 128},
      {&C::glassBlur, "glassBlur", 81, 80},
      {&C::glassBlur, "glassBlur", -1, 0},
      {&C::glassSaturation, "glassSaturation", 301, 300},
      {&C::glassSaturation, "glassSaturation", -1, 0},
      {&C::mobileBreakpoint, "mobileBreakpoint", 100, 320},
      {&C::mobileBreakpoint, "mobileBreakpoint", 2000, 1600},
      {&C::iconSize, "iconSize", 10, 28},
      {&C::iconSize, "iconSize", 100, 72},
      {&C::borderRadius, "borderRadius", 500, 500},
      {&C::dockPadding, "dockPadding", -20, -20},
      {&C::fontSize, "fontSize", 200, 200},
      {&C::displayMode, "displayMode", 7, 7},
  };
  for (const LimitCase& c : cases) {
    // A new object per case keeps one entered value from affecting the next.
    CCorvaneExtension o;
    o.*c.field = c.entered;
    ApplySettingsLimits(o);
    EXPECT_EQ(o.*c.field, c.stored) << c.name << " " << c.entered;
  }
}

TEST(SettingsLimitsTest, ResetsTheIconLibraryAndRecordsTheBreakpoint) {
  CCorvaneExtension o;
  o.iconLibrary = u"Material Icons";
  o.searchLabel = u"Find";
  o.LoadBreakpointData(768, 0);
  o.iconSize = 100;
  o.fontSize = 14;
  ApplySettingsLimits(o);
  EXPECT_EQ(o.iconLibrary, u"Font Awesome");
  EXPECT_EQ(o.searchLabel, u"Find");
  // The entry for 768 has the new font size 14 and the icon size already clamped from 100 to 72,
  // while the -1 entry below keeps the defaults 10 and 42.
  EXPECT_EQ(*o.breakpointData.PLookup(u"768"), u"14|24|0|0|72|0");
  EXPECT_EQ(*o.breakpointData.PLookup(u"-1"), u"10|24|0|0|42|0");
}

}  // namespace
