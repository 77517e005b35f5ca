/*
 * Pins the exact text and coordinates of the path functions on hand-made lists, so no font file is
 * needed. The writer cases run through one parameterized test that compares whole strings, doubled
 * and trailing spaces included. The remaining tests feed rounding, moving and centring separately,
 * with expected integers that can be worked out by hand.
 */
#include "icons/glyph_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Moves both lists in without checking that their lengths agree, which lets a test pass fewer
// types than points.
CGlyphPath MakePath(std::vector<CPathPoint> points, std::vector<std::uint8_t> types) {
  return CGlyphPath{std::move(points), std::move(types)};
}

// One row of the writer table. The label also becomes the test's name suffix, so it has to be
// unique in the table and made of letters, digits or underscores.
struct WriterCase {
  const char* label;
  CGlyphPath path;
  const char16_t* expected;
};

// GoogleTest finds this through the namespace of WriterCase; without it a failing case would be
// shown as raw bytes instead of its label.
void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.label; }

class PathWriterTest : public testing::TestWithParam<WriterCase> {};

TEST_P(PathWriterTest, WritesExactText) {
  EXPECT_EQ(WritePathData(GetParam().path).ToUtf8(), CString(GetParam().expected).ToUtf8());
}

// In the type lists 0 starts a figure, 1 is a line, 3 a Bézier point, 0x80 the close mark and 0x30
// the marker bits. So 0xB1 loses 0x30, becomes 0x81 and is written as a closed line.
INSTANTIATE_TEST_SUITE_P(
    HandMadeLists, PathWriterTest,
    testing::Values(
        // A start, a line, a Bézier triple, a start with a closing line, and a
        // start: the closing line's "Z " and the separating space make two.
        WriterCase{
            "WorkedExample",
            MakePath({{10, 20}, {30, 40}, {50, 60}, {70, 80}, {90, 100}, {5, 5}, {8, 9}, {1, 1}},
                     {0, 1, 3, 3, 3, 0, 0x81, 0}),
            u"M10 20 L30 40 C50 60, 70 80, 90 100 Z M5 5 L8 9Z  M1 1"},
        WriterCase{"EmptyList", MakePath({}, {}), u""},
        WriterCase{"NegativeCoordinates", MakePath({{-3, -40}, {7, -1}}, {0, 1}), u"M-3 -40 L7 -1"},
        // Only the triple's first type is read: the close mark on its third
        // point does not close, so the glyph's last figure stays open.
        WriterCase{"BezierCloseMarkIsNotRead",
                   MakePath({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}},
                            {0, 3, 3, 0x83, 0, 3, 3, 0x83}),
                   u"M0 0 C1 1, 2 2, 3 3 Z M4 4 C5 5, 6 6, 7 7"},
        WriterCase{"ClosedBezierFirstType",
                   MakePath({{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {0, 0x83, 3, 3}),
                   u"M0 0 C1 1, 2 2, 3 3"},
        WriterCase{"MarkerBitsIgnored", MakePath({{1, 2}, {3, 4}, {5, 6}}, {0x20, 0x11, 0xB1}),
                   u"M1 2 L3 4 L5 6Z "},
        WriterCase{"UnknownTypesWriteNothingButTheSpace",
                   MakePath({{1, 2}, {3, 4}, {5, 6}}, {0, 2, 1}), u"M1 2  L5 6"},
        // A triple cut short by the end of the list never reads past it.
        WriterCase{"TruncatedBezier", MakePath({{1, 2}, {3, 4}, {5, 6}}, {0, 3, 3}), u"M1 2 "},
        WriterCase{"StartClosesOpenFigure",
                   MakePath({{1, 1}, {2, 2}, {3, 3}, {4, 4}}, {0, 1, 0, 1}),
                   u"M1 1 L2 2 Z M3 3 L4 4"}),
    [](const testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.label); });

// The second point has no type, so neither its text nor a separator is written.
TEST(PathWriterTest, TypesShorterThanPointsStopAtTypes) {
  EXPECT_EQ(WritePathData(MakePath({{1, 1}, {2, 2}}, {0})), CString(u"M1 1"));
}

TEST(RoundCoordinateTest, RoundsHalvesUpAndLimitsRange) {
  EXPECT_EQ(RoundCoordinate(2.5), 3);
  EXPECT_EQ(RoundCoordinate(2.49), 2);
  EXPECT_EQ(RoundCoordinate(-2.5), -2);
  EXPECT_EQ(RoundCoordinate(-2.51), -3);
  EXPECT_EQ(RoundCoordinate(1e300), 1 << 28);
  EXPECT_EQ(RoundCoordinate(-1e300), -(1 << 28));
  // NaN ends at the lower limit, since it fails the first range test in RoundCoordinate.
  EXPECT_EQ(RoundCoordinate(std::nan("")), -(1 << 28));
}

// The x values round to 100, 301, 100 and the y values to 251, 120, 400. Subtracting the minima
// 100 and 120 gives the expected points; both minima come from different points, so none lands on
// 0, 0.
TEST(BuildGlyphPathTest, RoundsThenMovesSmallestCoordinatesToZero) {
  CGlyphOutline outline{{{100.4, 250.5}, {300.6, 120.2}, {99.5, 400.0}}, {0, 1, 0x81}};
  CGlyphPath path;
  ASSERT_TRUE(BuildGlyphPath(outline, path));
  // Has to stop the test on failure, because the lines below index three points.
  ASSERT_EQ(path.points.size(), 3u);
  EXPECT_EQ(path.points[0].x, 0);
  EXPECT_EQ(path.points[0].y, 131);
  EXPECT_EQ(path.points[1].x, 201);
  EXPECT_EQ(path.points[1].y, 0);
  EXPECT_EQ(path.points[2].x, 0);
  EXPECT_EQ(path.points[2].y, 280);
  EXPECT_EQ(path.types, (std::vector<std::uint8_t>{0, 1, 0x81}));
}

// Every coordinate is above 1000, so the minima keep their starting value and 1000 is subtracted:
// 1200 becomes 200 and 1100 becomes 100, not 0.
TEST(BuildGlyphPathTest, SmallestValuesAreSearchedFromTheLayoutBox) {
  CGlyphOutline outline{{{1200, 1500}, {1300, 1100}}, {0, 1}};
  CGlyphPath path;
  ASSERT_TRUE(BuildGlyphPath(outline, path));
  EXPECT_EQ(path.points[0].x, 200);
  EXPECT_EQ(path.points[0].y, 500);
  EXPECT_EQ(path.points[1].x, 300);
  EXPECT_EQ(path.points[1].y, 100);
}

// The path starts out with a point in it, which shows that old content is cleared even when the
// result is false.
TEST(BuildGlyphPathTest, NoPointsGivesNoPath) {
  CGlyphPath path{{{1, 1}}, {0}};
  EXPECT_FALSE(BuildGlyphPath(CGlyphOutline{}, path));
  EXPECT_TRUE(path.points.empty());
}

TEST(CentreGlyphPathTest, NarrowGlyphIsCentredFromWidthAndHeight) {
  // Width 601 and height 300: moved by 211.5 and 362, halves rounding up.
  CGlyphPath path{{{0, 0}, {601, 300}, {10, 20}}, {0, 1, 1}};
  CentreGlyphPath(path);
  EXPECT_EQ(path.points[0].x, 212);
  EXPECT_EQ(path.points[0].y, 362);
  // Each coordinate is rounded after the move: 601 + 211.5 = 812.5 gives 813, so the width from
  // 212 to 813 is still 601.
  EXPECT_EQ(path.points[1].x, 813);
  EXPECT_EQ(path.points[1].y, 662);
  EXPECT_EQ(path.points[2].x, 222);
  EXPECT_EQ(path.points[2].y, 382);
}

// The extent is 224 by 200, so the move is 400 and 412, added to the old position: 100 becomes 500
// and 50 becomes 462. Subtracting the left and top first would give 400 and 412.
TEST(CentreGlyphPathTest, BoxLeftAndTopAreNotUsed) {
  CGlyphPath path{{{100, 50}, {324, 250}}, {0, 1}};
  CentreGlyphPath(path);
  EXPECT_EQ(path.points[0].x, 500);
  EXPECT_EQ(path.points[0].y, 462);
}

// 1025 is the first whole width past the limit. The y values stay too, although a height of 200
// would leave room to centre.
TEST(CentreGlyphPathTest, GlyphWiderThanTheBoxStaysPut) {
  for (int width : {1025, 1300}) {
    CGlyphPath path{{{0, 0}, {width, 200}}, {0, 1}};
    CentreGlyphPath(path);
    EXPECT_EQ(path.points[0].x, 0) << width;
    EXPECT_EQ(path.points[0].y, 0) << width;
    EXPECT_EQ(path.points[1].x, width);
    EXPECT_EQ(path.points[1].y, 200);
  }
}

// The free width is 0 and the free height 110, so only y moves, by 55.
TEST(CentreGlyphPathTest, GlyphExactlyAsWideAsTheBoxIsCentredVertically) {
  CGlyphPath path{{{0, 0}, {1024, 914}}, {0, 1}};
  CentreGlyphPath(path);
  EXPECT_EQ(path.points[0].x, 0);
  EXPECT_EQ(path.points[0].y, 55);
  EXPECT_EQ(path.points[1].x, 1024);
  EXPECT_EQ(path.points[1].y, 969);
}

}  // namespace
