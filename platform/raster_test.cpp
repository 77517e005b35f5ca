/*
 * Checks the pixel rules of raster.h against pictures written out by hand, without any device
 * context or painter. Picture turns span lists into rows of characters, so a failure shows the
 * shape that came out. Where a picture would add little, two results are compared with each other
 * instead.
 */
#include "platform/raster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A picture of the pixels: '#' outline, 'o' fill, '.' untouched; a pixel
// painted twice shows '!', which no figure may do.
std::string Picture(const FigurePixels& pixels, int width, int height) {
  std::vector<std::string> rows(static_cast<size_t>(height), std::string(width, '.'));
  auto paint = [&](const SpanList& spans, char mark) {
    for (const PixelSpan& s : spans) {
      for (int x = s.x0; x < s.x1; ++x) {
        // The checked at() throws when a span leaves the picture. A negative coordinate becomes a
        // huge index after the cast and throws too.
        char& c = rows.at(static_cast<size_t>(s.y)).at(static_cast<size_t>(x));
        c = c == '.' ? mark : '!';
      }
    }
  };
  paint(pixels.fill, 'o');
  paint(pixels.outline, '#');
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

std::string Picture(const SpanList& spans, int width, int height) {
  // The spans go in as outline, so lines show as '#'.
  return Picture(FigurePixels{{}, spans}, width, height);
}

TEST(RasterTest, RectangleStaysInsideItsExclusiveEdges) {
  // Right and bottom are exclusive, so the box covers columns 1 to 4 and rows 1 to 3. One erosion
  // step leaves columns 2 and 3 of row 2 as fill.
  EXPECT_EQ(Picture(RectanglePixels(RECT{1, 1, 5, 4}, 1, false), 6, 5),
            "......\n"
            ".####.\n"
            ".#oo#.\n"
            ".####.\n"
            "......\n");
}

TEST(RasterTest, NullPenFigureIsOnePixelNarrowerAndShorter) {
  EXPECT_EQ(Picture(RectanglePixels(RECT{0, 0, 4, 3}, 1, true), 4, 3),
            "ooo.\n"
            "ooo.\n"
            "....\n");
}

TEST(RasterTest, WidePenOutlinesInsideTheFigure) {
  // Each erosion step takes one pixel off every side: 6 by 6 becomes 4 by 4, then the 2 by 2 fill.
  EXPECT_EQ(Picture(RectanglePixels(RECT{0, 0, 6, 6}, 2, false), 6, 6),
            "######\n"
            "######\n"
            "##oo##\n"
            "##oo##\n"
            "######\n"
            "######\n");
}

TEST(RasterTest, EllipseIsSymmetricWithAThinOutline) {
  // In the top row the centre is 0.5 below the edge, with radii 4.5 and 3.5. The half width there
  // is about 2.32, and 4.5 - 2.32 - 0.5 = 1.68 rounds up to an inset of 2.
  EXPECT_EQ(Picture(EllipsePixels(RECT{0, 0, 9, 7}, 1, false), 9, 7),
            "..#####..\n"
            ".#ooooo#.\n"
            "#ooooooo#\n"
            "#ooooooo#\n"
            "#ooooooo#\n"
            ".#ooooo#.\n"
            "..#####..\n");
}

TEST(RasterTest, RoundRectCornersAreQuarterEllipses) {
  // The corner radii are 2, so the top row's half width is about 1.32 and 2 - 1.32 - 0.5 = 0.18
  // rounds up to an inset of 1. The next row's inset is already 0.
  EXPECT_EQ(Picture(RoundRectPixels(RECT{0, 0, 10, 6}, 4, 4, 1, false), 10, 6),
            ".########.\n"
            "#oooooooo#\n"
            "#oooooooo#\n"
            "#oooooooo#\n"
            "#oooooooo#\n"
            ".########.\n");
}

TEST(RasterTest, CornerEllipseIsLimitedToTheBox) {
  // A corner ellipse larger than the box makes the figure the box's ellipse.
  EXPECT_EQ(RoundRectPixels(RECT{0, 0, 12, 8}, 100, 100, 1, false).outline,
            EllipsePixels(RECT{0, 0, 12, 8}, 1, false).outline);
}

TEST(RasterTest, ReversedAndEmptyBoxes) {
  EXPECT_EQ(EllipsePixels(RECT{9, 7, 0, 0}, 1, false).outline,
            EllipsePixels(RECT{0, 0, 9, 7}, 1, false).outline);
  // Zero width with a height of 5 still gives five rows, but each run is empty and adds no spans.
  const FigurePixels empty = RectanglePixels(RECT{3, 3, 3, 8}, 1, false);
  EXPECT_TRUE(empty.fill.empty());
  EXPECT_TRUE(empty.outline.empty());
}

TEST(RasterTest, PolygonFillOwnsLeftAndTopEdgesOnly) {
  const POINT square[] = {{1, 1}, {4, 1}, {4, 3}, {1, 3}};
  EXPECT_EQ(Picture(FigurePixels{PolygonFillPixels(square, 4), {}}, 6, 4),
            "......\n"
            ".ooo..\n"
            ".ooo..\n"
            "......\n");
  // Two triangles that share a diagonal cover the square once.
  const POINT upper[] = {{0, 0}, {4, 0}, {4, 4}};
  // In row y the diagonal crosses at x = y: the upper triangle takes pixels from y on and the
  // lower one those before it. An overlap would show as '!' and a gap as '.'.
  const POINT lower[] = {{0, 0}, {4, 4}, {0, 4}};
  SpanList both = PolygonFillPixels(upper, 3);
  for (const PixelSpan& s : PolygonFillPixels(lower, 3)) both.push_back(s);
  EXPECT_EQ(Picture(FigurePixels{both, {}}, 4, 4),
            "oooo\n"
            "oooo\n"
            "oooo\n"
            "oooo\n");
}

TEST(RasterTest, ThinLinesLeaveOutTheirLastPoint) {
  EXPECT_EQ(Picture(LinePixels(POINT{0, 0}, POINT{4, 0}, 1), 5, 1), "####.\n");
  EXPECT_EQ(Picture(LinePixels(POINT{0, 0}, POINT{4, 2}, 1), 5, 3),
            "#....\n"
            ".##..\n"
            "...#.\n");
  // With equal end points the stepping loop never runs, and a thin line adds no final point.
  EXPECT_TRUE(LinePixels(POINT{2, 2}, POINT{2, 2}, 1).empty());
}

TEST(RasterTest, WideLinesHaveRoundEndsAndKeepTheirLastPoint) {
  // An even dot extends right and down: width 2 uses offsets 0 and 1, so points 1 to 4 cover
  // columns 1 to 5 and rows 1 and 2.
  EXPECT_EQ(Picture(LinePixels(POINT{1, 1}, POINT{4, 1}, 2), 6, 3),
            "......\n"
            ".#####\n"
            ".#####\n");
  // A wide line without length still stamps one dot. For width 4 the offsets run from -1 to 2, and
  // the corners drop out because 1.5² + 1.5² = 4.5 exceeds the squared radius of 4.
  EXPECT_EQ(Picture(LinePixels(POINT{2, 2}, POINT{2, 2}, 4), 5, 5),
            ".....\n"
            "..##.\n"
            ".####\n"
            ".####\n"
            "..##.\n");
}

}  // namespace
