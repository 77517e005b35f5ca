/*
 * Checks the breakpoint rules at two levels: the helper functions against tables of inputs, and
 * the whole stylesheet text of GetBreakPointCSS. Rules rebuilds that text from the seven values it
 * depends on, while one test compares with literal text and so ties down the arithmetic in Rules
 * itself. The tests set fields or breakpoint entries on a player first and then ask for the text
 * by width.
 */
#include "output/breakpoint_css.h"

#include <string>

#include "extension/corvane_extension.h"
#include "output/test_support.h"

namespace {

// A size between two rows takes the larger one: 29 is past 28 and gives the same 48 as 36. Sizes
// up to 6, negative ones included, give 8.
TEST(PointSizeToPx, FirstRowNotExceededGivesText) {
  const struct {
    int points;
    const char* px;
  } cases[] = {{-5, "8"},  {0, "8"},   {6, "8"},   {7, "9.3"}, {8, "11"},  {9, "12"},  {10, "13"},
               {11, "15"}, {12, "16"}, {13, "19"}, {14, "19"}, {15, "21"}, {16, "21"}, {17, "24"},
               {18, "24"}, {20, "27"}, {22, "29"}, {24, "32"}, {26, "35"}, {28, "37"}, {29, "48"},
               {36, "48"}, {48, "64"}, {60, "96"}, {72, "96"}, {73, "12"}, {80, "12"}};
  for (const auto& c : cases) EXPECT_EQ(PointSizeToPx(c.points).ToUtf8(), c.px) << c.points;
}

// With a mobile breakpoint of 820, an icon of 60 becomes 36 up to width 360 and 42 up to 560,
// while an icon of 20 rises to 28. With a mobile breakpoint of 300 the limit still holds at 320
// and ends at 321.
TEST(BreakpointIconSize, NarrowBreakpointsCapTheIcon) {
  const struct {
    int mobile, icon, width, expected;
  } cases[] = {
      {820, 60, 300, 36},  {820, 60, 320, 36},  {820, 60, 360, 36},  {820, 60, 361, 42},
      {820, 60, 480, 42},  {820, 60, 560, 42},  {820, 60, 561, 60},  {820, 60, 1024, 60},
      {820, 60, 0, 60},    {820, 60, -1, 60},   {820, 20, 300, 28},  {820, 20, 0, 20},
      {820, 20, 400, 28},  {820, 20, 900, 20},  {820, 200, -1, 200}, {300, 60, 320, 36},
      {300, 60, 321, 60},  {500, 60, 400, 42},  {500, 60, 360, 36},  {500, 60, 501, 60},
      {2000, 60, 560, 42}, {2000, 60, 561, 60},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BreakpointIconSize(c.icon, c.width, c.mobile), c.expected)
        << "mobile " << c.mobile << " icon " << c.icon << " width " << c.width;
  }
}

// The arguments do not follow the entry's order: 13|7|20|3|60|100 is passed as font 19, b 3, a 20,
// c 100, d 7 and n 60, with r from borderRadius. The font is text because a size such as 9.3 is
// not whole.
std::string Rules(const std::string& font, int b, int a, int c, int d, int r, int n) {
  auto s = [](int v) { return std::to_string(v); };
  return "#$ID$\r\n{\r\n   font-size: " + font +
         "px;\r\n}\r\n"
         "#$ID$ .track\r\n{\r\n   padding: " +
         s(b) + "px " + s(a) + "px " + s(b) + "px " + s(c + 2 * a + 4) +
         "px;\r\n}\r\n"
         "#$ID$ .content\r\n{\r\n   padding: " +
         s(d) + "px 0 " + s(d) + "px " + s(d) +
         "px;\r\n}\r\n"
         "#$ID$ .cover-art \r\n{\r\n   height: " +
         s(c) + "px;\r\n   margin-left: " + s(a + r) + "px;\r\n   top: -" + s(2 * (c * 17 / 100)) +
         "px;\r\n   width: " + s(c) +
         "px;\r\n}\r\n"
         "#$ID$ .controls \r\n{\r\n   padding: 0 " +
         s(a + r) + "px 0 " + s(2 * a + 4 + c + r - d) +
         "px;\r\n}\r\n"
         "#$ID$ .icon-btn\r\n{\r\n   width: " +
         s(n) + "px; height: " + s(n) +
         "px;\r\n}\r\n"
         "#$ID$ .play-btn { width: " +
         s(n + 16) + "px; height: " + s(n + 16) + "px; }\r\n";
}

TEST(GetBreakPointCSS, WorkedExampleWhole) {
  CCorvaneExtension player;
  player.breakpointData.SetAt(u"1024", u"13|7|20|3|60|100");
  player.borderRadius = 30;
  // With a 20, c 100, r 30 and d 7, the left track padding is 100 + 40 + 4 = 144 and the left
  // controls padding is 40 + 4 + 100 + 30 - 7 = 167.
  const std::string expected =
      "#$ID$\r\n{\r\n   font-size: 19px;\r\n}\r\n"
      "#$ID$ .track\r\n{\r\n   padding: 3px 20px 3px 144px;\r\n}\r\n"
      "#$ID$ .content\r\n{\r\n   padding: 7px 0 7px 7px;\r\n}\r\n"
      "#$ID$ .cover-art \r\n{\r\n   height: 100px;\r\n   margin-left: 50px;\r\n"
      "   top: -34px;\r\n   width: 100px;\r\n}\r\n"
      "#$ID$ .controls \r\n{\r\n   padding: 0 50px 0 167px;\r\n}\r\n"
      "#$ID$ .icon-btn\r\n{\r\n   width: 60px; height: 60px;\r\n}\r\n"
      "#$ID$ .play-btn { width: 76px; height: 76px; }\r\n";
  EXPECT_EQ(player.GetBreakPointCSS(0, 0, 1024, 0).ToUtf8(), expected);
  // The narrow caps apply to the entry's icon size too.
  player.breakpointData.SetAt(u"360", u"13|7|20|3|60|100");
  EXPECT_EQ(player.GetBreakPointCSS(5, 6, 360, 7).ToUtf8(), Rules("19", 3, 20, 100, 7, 30, 36));
}

TEST(GetBreakPointCSS, ReadsTheEntryWithoutChangingTheObject) {
  CCorvaneExtension player;
  player.fontSize = 7;
  player.dockPadding = 1;
  player.trackPaddingX = 2;
  player.trackPaddingY = 3;
  player.iconSize = 44;
  player.coverSize = 50;
  player.borderRadius = 4;
  // A missing field keeps the object's value; a width without an entry or
  // with an empty one uses the current values as they are.
  player.breakpointData.SetAt(u"900", u"80||10");
  player.breakpointData.SetAt(u"700", u"");
  // 80 points give 12, the empty second field keeps dockPadding at 1, 10 replaces trackPaddingX,
  // and the fields left off keep 3, 44 and 50.
  EXPECT_EQ(player.GetBreakPointCSS(0, 0, 900, 0).ToUtf8(), Rules("12", 3, 10, 50, 1, 4, 44));
  EXPECT_EQ(player.GetBreakPointCSS(0, 0, 700, 0).ToUtf8(), Rules("9.3", 3, 2, 50, 1, 4, 44));
  EXPECT_EQ(player.GetBreakPointCSS(0, 0, 640, 0).ToUtf8(), Rules("9.3", 3, 2, 50, 1, 4, 44));
  EXPECT_EQ(player.trackPaddingX, 2);
  EXPECT_EQ(player.fontSize, 7);
  // Cover sizes whose 17 % does not divide evenly truncate before doubling.
  player.coverSize = 99;
  // 99 * 17 / 100 is 16, so top is -32px; doubling first would give 33.
  player.fontSize = 0;
  EXPECT_EQ(player.GetBreakPointCSS(0, 0, 640, 0).ToUtf8(), Rules("8", 3, 2, 99, 1, 4, 44));
}

TEST(GetBreakPointCSS, FollowsTheBreakpointSelectedLast) {
  CCorvaneExtension player;
  player.breakpointData.SetAt(u"480", u"12|5|6|7|30|40");
  // Loading puts the entry's values into the object, and width 2000 has no entry, so the loaded
  // values are what the text shows.
  player.LoadBreakpointData(480, 0);
  EXPECT_EQ(player.GetBreakPointCSS(0, 0, 2000, 0).ToUtf8(),
            Rules("16", 7, 6, 40, 5, player.borderRadius, 30));
}

}  // namespace
