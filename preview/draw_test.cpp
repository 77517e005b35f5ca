/*
 * Draws the preview into a recording device context and checks the log of calls, one text line per
 * call, against literal coordinates and colours. Record produces a log, InOrder looks for a
 * sequence of lines in it, and Matching with Widths picks out one kind of call and measures its
 * rectangles. The expected numbers follow from the layout arithmetic in DrawPlayerPreview and from
 * the default settings, so a change to either shows up here. The last tests check that the device
 * context gets its state back.
 */
#include "preview/draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "extension/corvane_extension.h"
#include "platform/recording_dc.h"

namespace {

using Lines = std::vector<std::string>;

// Lines are compared as whole strings, so the flags must stand in the order the recorder writes
// them, which differs from the order in kTextFormat.
constexpr const char* kText = "DT_LEFT|DT_VCENTER|DT_SINGLELINE|DT_NOPREFIX|DT_END_ELLIPSIS";

std::string TextLine(const std::string& text, const std::string& box) {
  return "DrawText \"" + text + "\" " + box + " " + kText;
}

// Each call records into a new device context, so two logs start from the same state and can be
// compared as a whole.
Lines Record(const CCorvaneExtension& ext, RECT rect) {
  CRecordingDC dc;
  DrawPlayerPreview(dc, rect, ext);
  return dc.Lines();
}

// Checks that every expected line occurs in the log, in this order (other
// lines may come between); names the first one that does not.
::testing::AssertionResult InOrder(const Lines& log, const Lines& expected) {
  auto at = log.begin();
  for (const std::string& line : expected) {
    // The search resumes after the previous match, so a line listed twice must also occur twice in
    // the log.
    at = std::find(at, log.end(), line);
    if (at == log.end())
      return ::testing::AssertionFailure() << "missing or out of order: " << line;
    ++at;
  }
  return ::testing::AssertionSuccess();
}

Lines Matching(const Lines& log, const std::string& prefix) {
  Lines out;
  for (const std::string& line : log) {
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // this a prefix test.
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  }
  return out;
}

// The widths of the rectangles the lines name.
std::vector<int> Widths(const Lines& lines) {
  std::vector<int> widths;
  for (const std::string& line : lines) {
    int l, t, r, b;
    // The lines passed in must contain a parenthesis, since the position found is used unchecked;
    // the callers pass RoundRect and FillSolidRect lines.
    const size_t open = line.find('(');
    if (std::sscanf(line.c_str() + open, "(%d,%d,%d,%d)", &l, &t, &r, &b) == 4)
      widths.push_back(r - l);
  }
  return widths;
}

// The test framework builds a new fixture for each test, so settings changed in one test do not
// reach the next.
class PreviewDrawTest : public ::testing::Test {
 protected:
  CCorvaneExtension ext_;
};

TEST_F(PreviewDrawTest, WideRectangleUsesTheNormalLayout) {
  // The panel is (4,4,796,116) and the content (16,14,784,106), so 768 by 92. The tile side is
  // capped at 84 and centred, which puts its top at 14 + 4 = 18. The text ends a quarter of 768,
  // or 192, after its left edge at 112.
  const Lines log = Record(ext_, RECT{0, 0, 800, 120});
  EXPECT_TRUE(InOrder(log, {
                               // Shadow, then the outer panel.
                               "SelectObject brush solid #030409",
                               "SelectObject pen solid 1 #030409",
                               "RoundRect (6,7,798,119) 60,60",
                               "SelectObject brush solid #11121F",
                               "SelectObject pen solid 1 #3C3D49",
                               "RoundRect (4,4,796,116) 60,60",
                               // Cover tile and record disc.
                               "SelectObject brush solid #95B6FC",
                               "SelectObject pen solid 1 #3C3D49",
                               "RoundRect (16,18,100,102) 30,30",
                               "SelectObject brush solid #04040A",
                               "SelectObject pen solid 1 #B6BACD",
                               "Ellipse (28,30,88,90)",
                               "Ellipse (36,38,80,82)",
                               "SelectObject brush solid #C084FC",
                               "Ellipse (54,56,62,64)",
                               // Text.
                               "SetBkMode TRANSPARENT",
                               "SetTextColor #7DD3FC",
                               TextLine("NOW PLAYING", "(112,19,304,35)"),
                               "SetTextColor #F8F8FF",
                               TextLine("Midnight Drive", "(112,35,304,58)"),
                               "SetTextColor #A8ADC3",
                               TextLine("Nova Lanes", "(112,58,304,78)"),
                               // Buttons 42 wide, 8 apart, the row ending at the content's right.
                               "SelectObject brush solid #262734",
                               "RoundRect (542,39,584,81) 42,42",
                               "RoundRect (592,39,634,81) 42,42",
                               "SelectObject brush solid #7DD3FC",
                               "RoundRect (642,39,684,81) 42,42",
                               "SelectObject pen solid 2 #070812",
                               "SelectObject brush solid #070812",
                               "Polygon (652,49) (674,60) (652,71)",
                               "RoundRect (692,39,734,81) 42,42",
                               "RoundRect (742,39,784,81) 42,42",
                               // Waveform bars, then the progress track and its fill.
                               "FillSolidRect (318,45,322,63) #7DD3FC",
                               // Colours step from accent to second accent: 255 * i / 28.
                               "FillSolidRect (325,33,329,75) #7FD0FC",
                               "FillSolidRect (332,43,336,65) #81CDFC",
                               "FillSolidRect (318,94,526,98) #3A3C48",
                               "FillSolidRect (318,94,397,98) #7DD3FC",
                               // The text state put back.
                               "SetTextColor #000000",
                               "SetBkMode OPAQUE",
                               "SetBkColor #FFFFFF",
                           }));
  const Lines fills = Matching(log, "FillSolidRect");
  // The waveform box is 208 wide, from 318 to 526, and 208 / 7 gives 29 bars; the other two fills
  // are the progress track and its filled part.
  ASSERT_EQ(fills.size(), 29u + 2u);
  // The last two fills belong to the progress bar and would spoil the comparison of bar widths.
  const std::vector<int> widths = Widths(Lines(fills.begin(), fills.end() - 2));
  EXPECT_EQ(widths, std::vector<int>(29, 4));
  // The last bar has the second accent colour.
  EXPECT_EQ(fills[28], "FillSolidRect (514,40,518,68) #C084FC");
  // The background colour must be restored last, because FillSolidRect changes it.
  EXPECT_EQ(log.back(), "SetBkColor #FFFFFF");
}

TEST_F(PreviewDrawTest, GlyphsOfTheTransportButtons) {
  // The order within a button counts too: the upright line of previous and next is drawn before
  // its triangle, although for next it stands to the right of it.
  const Lines log = Record(ext_, RECT{0, 0, 800, 120});
  // Glyph boxes are inset by 10 of 42: shuffle (552,49,574,71) and so on.
  EXPECT_TRUE(InOrder(log, {
                               "MoveTo (552,51)",
                               "LineTo (574,69)",
                               "MoveTo (552,69)",
                               "LineTo (574,51)",
                               "MoveTo (602,49)",
                               "LineTo (602,71)",
                               "Polygon (624,49) (604,60) (624,71)",
                               "Polygon (652,49) (674,60) (652,71)",
                               "MoveTo (724,49)",
                               "LineTo (724,71)",
                               "Polygon (702,49) (722,60) (702,71)",
                               "Polyline (752,51) (774,51) (771,48)",
                               "Polyline (774,69) (752,69) (755,72)",
                           }));
}

TEST_F(PreviewDrawTest, MinimumRectangleIsCompactWithoutWaveform) {
  // The content is 248 by 92, so the tile side is 92 / 2 = 46 and the row starts at 106 - 34 = 72.
  const Lines log = Record(ext_, RECT{0, 0, 280, 120});
  EXPECT_TRUE(InOrder(log, {
                               "RoundRect (6,7,278,119) 60,60",
                               "RoundRect (4,4,276,116) 60,60",
                               "RoundRect (16,14,62,60) 30,30",
                               TextLine("NOW PLAYING", "(74,15,264,29)"),
                               TextLine("Midnight Drive", "(74,29,264,48)"),
                               TextLine("Nova Lanes", "(74,48,264,65)"),
                               // Buttons 34 wide, 5 apart, the row (45,72,235,106).
                               "RoundRect (45,72,79,106) 34,34",
                               "RoundRect (84,72,118,106) 34,34",
                               "RoundRect (123,72,157,106) 34,34",
                               "RoundRect (162,72,196,106) 34,34",
                               "RoundRect (201,72,235,106) 34,34",
                           }));
  // The waveform box would run from 68 down to 64, which is less than nothing, so neither bars nor
  // progress bar are drawn.
  EXPECT_TRUE(Matching(log, "FillSolidRect").empty());
}

TEST_F(PreviewDrawTest, TallCompactRectangleSpreadsTheWaveform) {
  // The content is 368 by 272: half its height is limited to a tile side of 58, and its height is
  // past the 145 from which the waveform gets the full width.
  const Lines log = Record(ext_, RECT{0, 0, 400, 300});
  EXPECT_TRUE(InOrder(log, {
                               "RoundRect (16,14,74,72) 30,30",
                               // The row, 190 wide, centred on 200 and on the content's bottom.
                               "RoundRect (105,252,139,286) 34,34",
                               "RoundRect (261,252,295,286) 34,34",
                           }));
  const Lines fills = Matching(log, "FillSolidRect");
  // 368 / 7 would be 52 bars, so the upper limit of 38 applies; each is (368 - 111) / 38 = 6 wide.
  ASSERT_EQ(fills.size(), 38u + 2u);
  EXPECT_EQ(Widths(Lines(fills.begin(), fills.end() - 2)), std::vector<int>(38, 6));
  // Box (16,80,384,238): middle 159, the first bar 158 * 28 / 100 = 44 high.
  EXPECT_EQ(fills[0], "FillSolidRect (16,137,22,181) #7DD3FC");
  // Bars are 9 apart, 6 and a gap of 3, so the last one starts at 16 + 37 * 9 = 349.
  EXPECT_EQ(fills[37].substr(0, 18), "FillSolidRect (349");
  EXPECT_EQ(fills[38], "FillSolidRect (16,245,384,249) #3A3C48");
  // The filled part is 38 percent of the track: 368 * 38 / 100 = 139, and 16 + 139 = 155.
  EXPECT_EQ(fills[39], "FillSolidRect (16,245,155,249) #7DD3FC");
}

TEST_F(PreviewDrawTest, TooSmallRectanglesDrawNothing) {
  // One rectangle is a pixel too narrow, one a pixel too low and one empty. The fourth is too
  // narrow only after its sides are swapped, and the last is refused for its extreme coordinates.
  for (RECT r : {RECT{0, 0, 79, 300}, RECT{0, 0, 300, 59}, RECT{0, 0, 0, 0}, RECT{79, 0, 0, 300},
                 RECT{INT_MIN, 0, INT_MAX, 300}}) {
    EXPECT_TRUE(Record(ext_, r).empty())
        << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
  // The limits themselves are accepted: exactly 80 by 60 draws.
  EXPECT_FALSE(Record(ext_, RECT{0, 0, 80, 60}).empty());
}

TEST_F(PreviewDrawTest, ReversedRectangleDrawsLikeItsNormalForm) {
  const Lines normal = Record(ext_, RECT{0, 0, 800, 120});
  // Reversed on both axes here and on the horizontal one alone below; the whole logs must be
  // equal, not just selected lines.
  EXPECT_EQ(Record(ext_, RECT{800, 120, 0, 0}), normal);
  EXPECT_EQ(Record(ext_, RECT{800, 0, 0, 120}), normal);
}

TEST_F(PreviewDrawTest, TitleAndArtistComeFromTheFirstTrack) {
  // Title and artist fall back separately: a track with an empty title keeps its artist, and the
  // reverse. The second track in one row must have no effect.
  const struct {
    std::vector<const char16_t*> tracks;
    const char* title;
    const char* artist;
  } kCases[] = {
      {{}, "Midnight Reflections", "Glass Horizon"},
      {{u"a.mp3|Only a title||x.jpg|Pop", u"b.mp3|Other|Someone"}, "Only a title", "Glass Horizon"},
      {{u"a.mp3||An artist"}, "Midnight Reflections", "An artist"},
      {{u"a.mp3"}, "Midnight Reflections", "Glass Horizon"},
      // An ampersand is text, not a mnemonic marker.
      {{u"a.mp3|Rock & Roll|Sable & Finch"}, "Rock & Roll", "Sable & Finch"},
  };
  for (const auto& k : kCases) {
    // The settings start with a track of their own and are shared by the rows, so the list is
    // emptied before each one.
    ext_.tracks.RemoveAll();
    for (const char16_t* t : k.tracks) ext_.tracks.Add(t);
    EXPECT_TRUE(
        InOrder(Record(ext_, RECT{0, 0, 800, 120}),
                {TextLine(k.title, "(112,35,304,58)"), TextLine(k.artist, "(112,58,304,78)")}))
        << k.title;
  }
}

TEST_F(PreviewDrawTest, LabelIsUpperCase) {
  // The letter outside ASCII must be upper-cased as well; the log holds it as the two UTF-8 bytes
  // C3 84.
  ext_.nowPlayingLabel = u"Läuft gerade";
  EXPECT_TRUE(InOrder(Record(ext_, RECT{0, 0, 800, 120}),
                      {TextLine("L\xc3\x84UFT GERADE", "(112,19,304,35)")}));
}

TEST_F(PreviewDrawTest, OpacityChoosesThePanelColour) {
  // At 0 the panel takes the shell colour, the same #070812 as the glyph on the play button; at
  // 255 it no longer shows it. The RoundRect line ties the colour to the panel.
  ext_.glassOpacity = 0;
  EXPECT_TRUE(InOrder(Record(ext_, RECT{0, 0, 800, 120}),
                      {"SelectObject brush solid #070812", "SelectObject pen solid 1 #34353E",
                       "RoundRect (4,4,796,116) 60,60"}));
  ext_.glassOpacity = 255;
  EXPECT_TRUE(InOrder(Record(ext_, RECT{0, 0, 800, 120}),
                      {"SelectObject brush solid #161826", "RoundRect (4,4,796,116) 60,60"}));
}

TEST_F(PreviewDrawTest, IconSizeIsLimited) {
  // Wide layouts limit the button to 24 to 42 and compact ones to 24 to 34; a size of 30 lies in
  // range and is used as it is.
  const struct {
    int iconSize;
    RECT rect;
    int button;
  } kCases[] = {
      {10, RECT{0, 0, 800, 120}, 24}, {60, RECT{0, 0, 800, 120}, 42},
      {60, RECT{0, 0, 280, 120}, 34}, {10, RECT{0, 0, 280, 120}, 24},
      {30, RECT{0, 0, 800, 120}, 30},
  };
  for (const auto& k : kCases) {
    ext_.iconSize = k.iconSize;
    const Lines log = Record(ext_, k.rect);
    // Buttons are the round panels after the tile: the last five RoundRects.
    const Lines panels = Matching(log, "RoundRect");
    // The eight are shadow, panel, tile and five buttons. The test stops here on another count,
    // since stepping back five from the end needs at least that many.
    ASSERT_EQ(panels.size(), 8u);
    EXPECT_EQ(Widths(Lines(panels.end() - 5, panels.end())), std::vector<int>(5, k.button))
        << k.iconSize << " in " << k.rect.right;
  }
}

TEST(PreviewStateTest, EverythingSelectedIsPutBack) {
  // The rows reach each layout, odd coordinates and sizes, and settings at both ends of int, which
  // the limits in the drawing code must absorb without losing any state.
  const struct {
    const char* name;
    RECT rect;
    int borderRadius;
    int iconSize;
  } kCases[] = {
      {"normal", RECT{0, 0, 800, 120}, 30, 42},
      {"compact", RECT{0, 0, 280, 120}, 30, 42},
      {"tall", RECT{0, 0, 400, 300}, 30, 42},
      {"odd", RECT{3, 5, 1003, 407}, 7, 33},
      {"negative settings", RECT{0, 0, 600, 90}, -50, -50},
      {"huge settings", RECT{0, 0, 1200, 800}, INT_MAX, INT_MAX},
      {"tiny settings", RECT{0, 0, 120, 60}, INT_MIN, INT_MIN},
  };
  for (const auto& k : kCases) {
    CCorvaneExtension ext;
    ext.borderRadius = k.borderRadius;
    ext.iconSize = k.iconSize;
    CRecordingDC dc;
    CFont font;
    font.CreatePointFont(90, u"Inter");
    dc.SelectObject(&font);
    // These colours differ from the recorder's initial black and white, so putting back fixed
    // defaults instead of the saved values would fail.
    dc.SetTextColor(0x00123456);
    dc.SetBkColor(0x00654321);
    // Pen and brush are compared by address: an equal-looking replacement does not count as
    // restored.
    CPen* pen = dc.GetCurrentPen();
    CBrush* brush = dc.GetCurrentBrush();
    // Drops the lines logged by the setup; the font selected above would otherwise fail the last
    // check, which wants no font selected while drawing.
    dc.Clear();
    DrawPlayerPreview(dc, k.rect, ext);
    // A preview that drew nothing would pass all the state checks below without proving anything.
    EXPECT_FALSE(dc.Lines().empty()) << k.name;
    EXPECT_EQ(dc.GetCurrentPen(), pen) << k.name;
    EXPECT_EQ(dc.GetCurrentBrush(), brush) << k.name;
    EXPECT_EQ(dc.GetCurrentFont(), &font) << k.name;
    EXPECT_EQ(dc.GetTextColor(), 0x00123456u) << k.name;
    EXPECT_EQ(dc.GetBkMode(), OPAQUE) << k.name;
    EXPECT_EQ(dc.GetBkColor(), 0x00654321u) << k.name;
    EXPECT_TRUE(Matching(dc.Lines(), "SelectObject font").empty()) << k.name;
  }
}

TEST(PreviewStateTest, DrawIgnoresMissingArguments) {
  CCorvaneExtension ext;
  CRecordingDC dc;
  RECT r{0, 0, 800, 120};
  ext.Draw(nullptr, &r);
  ext.Draw(&dc, nullptr);
  // Checked before the valid call, as both calls with a missing argument must leave the log empty.
  EXPECT_TRUE(dc.Lines().empty());
  ext.Draw(&dc, &r);
  // The method must log exactly what a direct call of DrawPlayerPreview logs for the same
  // settings.
  EXPECT_EQ(dc.Lines(), Record(ext, r));
}

}  // namespace
