/*
 * Checks how the six layout values of a player travel between its fields and the per-width entries
 * in breakpointData. Storing joins the fields with bars under the current breakpoint's key, and
 * loading selects a width and then reads its entry back into the same fields. The fields are
 * therefore a working copy shared by all widths, and a load that finds no entry leaves the
 * previous width's values in them.
 */
#include <gtest/gtest.h>

#include "extension/corvane_extension.h"

namespace {

struct Six {
  int fontSize, dockPadding, trackPaddingX, trackPaddingY, iconSize, coverSize;
};

Six ValuesOf(const CCorvaneExtension& o) {
  return {o.fontSize, o.dockPadding, o.trackPaddingX, o.trackPaddingY, o.iconSize, o.coverSize};
}

void ExpectSix(const Six& actual, const Six& expected) {
  EXPECT_EQ(actual.fontSize, expected.fontSize);
  EXPECT_EQ(actual.dockPadding, expected.dockPadding);
  EXPECT_EQ(actual.trackPaddingX, expected.trackPaddingX);
  EXPECT_EQ(actual.trackPaddingY, expected.trackPaddingY);
  EXPECT_EQ(actual.iconSize, expected.iconSize);
  EXPECT_EQ(actual.coverSize, expected.coverSize);
}

TEST(BreakpointsTest, StoreWritesTheSixValuesForTheCurrentBreakpoint) {
  CCorvaneExtension o;
  o.currentBreakpoint = 768;
  o.fontSize = 10;
  o.dockPadding = 24;
  o.trackPaddingX = 22;
  o.trackPaddingY = 33;
  o.iconSize = 42;
  o.coverSize = 11;
  o.StoreBreakpointData();
  EXPECT_EQ(*o.breakpointData.PLookup(u"768"), u"10|24|22|33|42|11");
  o.fontSize = -4;
  o.StoreBreakpointData();  // replaces, never adds a second entry
  EXPECT_EQ(*o.breakpointData.PLookup(u"768"), u"-4|24|22|33|42|11");
  // The second entry is the one the constructor stored under -1; both stores above went to 768.
  EXPECT_EQ(o.breakpointData.GetCount(), 2);
}

TEST(BreakpointsTest, LoadKeepsTheValueOfAnEmptyField) {
  CCorvaneExtension o;
  // The third field is empty, so trackPaddingX must still be 22 after the load while the other
  // five are overwritten.
  o.breakpointData.SetAt(u"768", u"14|8||7|60|9");
  o.trackPaddingX = 22;
  o.LoadBreakpointData(768, 0);
  EXPECT_EQ(o.currentBreakpoint, 768);
  ExpectSix(ValuesOf(o), {14, 8, 22, 7, 60, 9});
}

TEST(BreakpointsTest, LoadWithoutAnEntryOnlySelectsTheBreakpoint) {
  CCorvaneExtension o;
  o.coverSize = 5;
  Six before = ValuesOf(o);
  o.LoadBreakpointData(1024, 99);
  EXPECT_EQ(o.currentBreakpoint, 1024);
  ExpectSix(ValuesOf(o), before);
  EXPECT_EQ(o.breakpointData.GetCount(), 1);
  o.breakpointData.SetAt(u"480", u"");
  o.LoadBreakpointData(480, 0);  // an empty value counts as no entry
  EXPECT_EQ(o.currentBreakpoint, 480);
  ExpectSix(ValuesOf(o), before);
}

TEST(BreakpointsTest, FieldsReadAsLeadingIntegers) {
  int v[6] = {1, 1, 1, 1, 1, 1};
  // Text without leading digits reads as 0, so x12 overwrites the 1, while a leading blank and
  // trailing letters are skipped.
  ReadBreakpointValues(u"x12|-3| 5|7abc", v[0], v[1], v[2], v[3], v[4], v[5]);
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(v[1], -3);
  EXPECT_EQ(v[2], 5);
  EXPECT_EQ(v[3], 7);
  EXPECT_EQ(v[4], 1);  // missing fields keep their values
  EXPECT_EQ(v[5], 1);
  ReadBreakpointValues(u"1|2|3|4|5|6|7|8", v[0], v[1], v[2], v[3], v[4], v[5]);
  EXPECT_EQ(v[5], 6);  // fields past the sixth are ignored
}

TEST(BreakpointsTest, KeysAreTheWidthsAsDecimalText) {
  CCorvaneExtension o;
  o.LoadBreakpointData(-1, 0);
  ExpectSix(ValuesOf(o), {10, 24, 0, 0, 42, 0});
  o.LoadBreakpointData(480, 0);
  o.iconSize = 30;
  o.StoreBreakpointData();
  // 768 has no entry yet, so iconSize is still 30 here until the next line changes it.
  o.LoadBreakpointData(768, 0);
  o.iconSize = 50;
  o.StoreBreakpointData();
  o.LoadBreakpointData(480, 0);
  EXPECT_EQ(o.iconSize, 30);
  o.LoadBreakpointData(-1, 0);
  // 42 comes from the base entry that the constructor stored, which the edits at 480 and 768 did
  // not touch.
  EXPECT_EQ(o.iconSize, 42);
  EXPECT_NE(o.breakpointData.PLookup(u"480"), nullptr);
  EXPECT_NE(o.breakpointData.PLookup(u"768"), nullptr);
}

}  // namespace
