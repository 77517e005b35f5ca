/*
 * Compares the text GetCSS returns with a stored copy of the default stylesheet. A SettingCase
 * changes a fresh player and names the lines that should differ; the shared test swaps those lines
 * in the stored text and compares the whole result, so an effect on an unlisted line fails as
 * well. The string constants hold lines of the default output, and Widths and Icons build the
 * pairs for settings that reach several blocks. A separate test checks the line endings without
 * the stored copy.
 */
#include <functional>
#include <string>

#include "extension/corvane_extension.h"
#include "output/test_support.h"

namespace {

// Takes a non-const player because GetCSS is not a const method.
std::string Css(CCorvaneExtension& player) { return player.GetCSS().ToUtf8(); }

TEST(Stylesheet, DefaultObjectWritesWholeStylesheet) {
  CCorvaneExtension player;
  // The comparison is exact, so a deliberate change to a rule needs the same change in the stored
  // file, CRLF endings and unreplaced $ID$ marks included. The setting tests start from that file
  // too.
  EXPECT_EQ(Css(player), ReadTestData("default_stylesheet.css"));
  // GetCSS builds its string anew, so a second call must show nothing left over from the first.
  EXPECT_EQ(player.GetCSS(), player.GetCSS());
}

TEST(Stylesheet, EveryLineEndsInCrLfWithoutTrailingSpace) {
  CCorvaneExtension player;
  player.fontName = u"Open Sans";
  const std::string css = Css(player);
  // Has to stop the test: on a shorter text, size() - 2 wraps round to a huge size_t and substr
  // throws.
  ASSERT_GE(css.size(), 2u);
  EXPECT_EQ(css.substr(css.size() - 2), "\r\n");
  size_t start = 0;
  while (start < css.size()) {
    size_t end = css.find("\r\n", start);
    // Fatal as well, because npos + 2 wraps to 1 and the loop would scan the same text again
    // without end.
    ASSERT_NE(end, std::string::npos);
    const std::string line = css.substr(start, end - start);
    // The search stops at a CR and LF pair, so a lone LF stays inside the line and is caught here.
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_FALSE(line.empty());
    EXPECT_NE(line.back(), ' ') << line;
    // The text ends in CRLF, so the last step lands exactly on css.size() and ends the loop.
    start = end + 2;
  }
}

struct SettingCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
  // be unique within its instantiation.
  const char* name;
  std::function<void(CCorvaneExtension&)> change;
  // Pairs of lines of the default stylesheet and what they become; every
  // other line stays as it is.
  std::vector<std::pair<std::string, std::string>> lines;
};

// GoogleTest finds this overload through the namespace of SettingCase, so it has to stay there.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

// Holds no state of its own: the three instantiations below share its one test body and differ in
// their cases.
class StylesheetSettings : public testing::TestWithParam<SettingCase> {};

TEST_P(StylesheetSettings, ChangeOnlyTheirOwnLines) {
  CCorvaneExtension player;
  GetParam().change(player);
  std::string expected = ReadTestData("default_stylesheet.css");
  // The CRLF ties a pair to the end of a line: kIcon matches the root rule, while the small
  // block's line goes on with " }" after the same size. Pairs are applied in order to one text, so
  // a later pair sees what earlier ones wrote. An empty list means the default output must not
  // change.
  for (const auto& [from, to] : GetParam().lines) ReplaceOnce(expected, from + "\r\n", to + "\r\n");
  EXPECT_EQ(Css(player), expected);
}

const std::string kMedia820 = "@media (max-width: 820px) {";
const std::string kMedia560 = "@media (max-width: 560px) {";
const std::string kMedia360 = "@media (max-width: 360px) {";
// The default opacity of 173 is raised to the floor of 211, and 211 / 255 gives 0.83.
const std::string kGlass = "  --glass: rgba(22,24,38,0.83);";
const std::string kStrong = "  --glass-strong: rgba(22,24,38,0.98);";
const std::string kIcon = "  --icon-size: 42px;";
// Stops before the number, since the icon size sits on the same line as the rest of the rule;
// Icons adds the size and the closing brace.
const std::string kSmallRoot =
    "  #$ID$ { left: 8px; right: 8px; bottom: calc(8px + env(safe-area-inset-bottom, 0px) + "
    "var(--stack, 0px)); gap: 8px; --icon-size: ";
const std::string kTinyRoot = "  #$ID$ { --icon-size: ";
// The quotes come from CssString. It writes a line break as \A and a space; without that space,
// the B in "A\nB" would be read as another hex digit.
const std::string kFont = "  font-family: \"Inter\", sans-serif;";
const std::string kFontSize = "  font-size: 13px;";
// The comma means "or": the mobile width limits the first half, while a height of 500px or less is
// enough by itself.
const std::string kCompact =
    "@media (max-width: 820px) and (max-height: 1000px), (max-height: 500px) {";

// The compact dock starts at the mobile width too, below its height.
std::vector<std::pair<std::string, std::string>> Widths(int a, int b, int c) {
  // Must give the same text as MediaStart. The widths a, b and c are the mobile, small and tiny
  // ones; the compact block uses a again.
  auto media = [](int w) { return "@media (max-width: " + std::to_string(w) + "px) {"; };
  return {{kMedia820, media(a)},
          {kMedia560, media(b)},
          {kMedia360, media(c)},
          {kCompact, "@media (max-width: " + std::to_string(a) +
                         "px) and (max-height: 1000px), (max-height: 500px) {"}};
}

// The sizes are given after clamping, since the three blocks have different upper limits. A pair
// may replace a line with itself, as the 42 and 36 of Icon60 do.
std::vector<std::pair<std::string, std::string>> Icons(int root, int small, int tiny) {
  return {{kIcon, "  --icon-size: " + std::to_string(root) + "px;"},
          {kSmallRoot + "42px; }", kSmallRoot + std::to_string(small) + "px; }"},
          {kTinyRoot + "36px; }", kTinyRoot + std::to_string(tiny) + "px; }"}};
}

// Alphas are the opacity over 255 with two decimals: 250 gives 0.98, 240 gives 0.94 and 214 gives
// 0.84.
INSTANTIATE_TEST_SUITE_P(
    RootRule, StylesheetSettings,
    testing::Values(
        SettingCase{"OpacityNearTop",
                    [](auto& p) { p.glassOpacity = 250; },
                    {{kGlass, "  --glass: rgba(22,24,38,0.98);"},
                     {kStrong, "  --glass-strong: rgba(22,24,38,1.00);"}}},
        SettingCase{"OpacityAboveTheFloor",
                    [](auto& p) { p.glassOpacity = 240; },
                    {{kGlass, "  --glass: rgba(22,24,38,0.94);"},
                     {kStrong, "  --glass-strong: rgba(22,24,38,1.00);"}}},
        SettingCase{"OpacityJustAboveTheFloor",
                    [](auto& p) { p.glassOpacity = 214; },
                    {{kGlass, "  --glass: rgba(22,24,38,0.84);"},
                     {kStrong, "  --glass-strong: rgba(22,24,38,1.00);"}}},
        // Under the texts the glass is never thinner than the default
        // colours need (211, glass_contrast.h), so the defaults and
        // anything thinner give the same glass.
        SettingCase{"OpacityZeroRisesToTheFloor", [](auto& p) { p.glassOpacity = 0; }, {}},
        SettingCase{"OpacityBelowRangeRisesToTheFloor", [](auto& p) { p.glassOpacity = -10; }, {}},
        SettingCase{"OpacityAboveRangeIsOpaque",
                    [](auto& p) { p.glassOpacity = 300; },
                    {{kGlass, "  --glass: rgba(22,24,38,1.00);"},
                     {kStrong, "  --glass-strong: rgba(22,24,38,1.00);"}}},
        SettingCase{"BlurAndSaturationClampHigh",
                    [](auto& p) {
                      // The fields keep these values; AppendRootRule clamps them as it writes,
                      // blur to 0 to 80 and saturation to 0 to 300.
                      p.glassBlur = 100;
                      p.glassSaturation = 400;
                    },
                    {{"  --glass-blur: 28px;", "  --glass-blur: 80px;"},
                     {"  --glass-saturation: 135%;", "  --glass-saturation: 300%;"}}},
        SettingCase{"BlurAndSaturationClampLow",
                    [](auto& p) {
                      p.glassBlur = -3;
                      p.glassSaturation = -1;
                    },
                    {{"  --glass-blur: 28px;", "  --glass-blur: 0px;"},
                     {"  --glass-saturation: 135%;", "  --glass-saturation: 0%;"}}},
        SettingCase{"RadiusAndOffsetAreNotClamped",
                    [](auto& p) {
                      // Both go through IntToString without Clamp, so adding a limit there would
                      // change this output.
                      p.borderRadius = -7;
                      p.dockPadding = 999;
                    },
                    {{"  --radius: 30px;", "  --radius: -7px;"},
                     {"  --player-offset: 24px;", "  --player-offset: 999px;"}}},
        SettingCase{"RedIsTheLowByte",
                    [](auto& p) {
                      // Colours are stored as 0x00BBGGRR, so 255 is pure red and 0x00FF0000 pure
                      // blue.
                      p.shellColor = 255;
                      p.accent2Color = 0x00FF0000;
                    },
                    {{"  --bg: #070812;", "  --bg: #FF0000;"},
                     {"  --accent-2: #C084FC;", "  --accent-2: #0000FF;"}}},
        SettingCase{"ColoursOfTextMutedAccentAndGlass",
                    [](auto& p) {
                      p.textColor = 0x00010203;
                      p.mutedColor = 0x00A0B0C0;
                      // A lone low byte of 1 also shows that each channel is padded to two digits.
                      p.accentColor = 0x00000001;
                      p.glassColor = 0x00FFFFFF;
                    },
                    {{"  --text: #F8F8FF;", "  --text: #030201;"},
                     {"  --muted: #A8ADC3;", "  --muted: #C0B0A0;"},
                     {"  --accent: #7DD3FC;", "  --accent: #010000;"},
                     // These dark texts read on a white glass from 119: the
                     // stored 173 is kept.
                     {kGlass, "  --glass: rgba(255,255,255,0.68);"},
                     {kStrong, "  --glass-strong: rgba(255,255,255,0.84);"}}},
        SettingCase{"EmptyFontName",
                    [](auto& p) { p.fontName = u""; },
                    {{kFont, "  font-family: \"\", sans-serif;"}}},
        SettingCase{"FontNameWithSpace",
                    [](auto& p) { p.fontName = u"Open Sans"; },
                    {{kFont, "  font-family: \"Open Sans\", sans-serif;"}}},
        // A quote or a backslash cannot end the string early, and "<" cannot
        // close the style element the stylesheet may stand in.
        SettingCase{"FontNameQuoteCannotInjectRules",
                    [](auto& p) { p.fontName = u"X\"; } body { color: red; } a { x: \""; },
                    {{kFont,
                      "  font-family: \"X\\\"; } body { color: red; } a { x: \\\"\", "
                      "sans-serif;"}}},
        SettingCase{"FontNameBackslashAndStyleEnd",
                    [](auto& p) { p.fontName = u"A\\B</style><script>"; },
                    {{kFont, "  font-family: \"A\\\\B\\3C /style>\\3C script>\", sans-serif;"}}},
        SettingCase{"FontNameLineBreakIsEscaped",
                    [](auto& p) { p.fontName = u"A\nB"; },
                    {{kFont, "  font-family: \"A\\A B\", sans-serif;"}}},
        // The player's text follows its own size, converted as the
        // breakpoint rules convert it, not the page's.
        SettingCase{"FontSizeInPixels",
                    [](auto& p) { p.fontSize = 7; },
                    {{kFontSize, "  font-size: 9.3px;"}}},
        SettingCase{"FontSizeAboveTheTable",
                    [](auto& p) { p.fontSize = 80; },
                    {{kFontSize, "  font-size: 12px;"}}},
        SettingCase{"FontNameOutsideAscii",
                    [](auto& p) { p.fontName = u"Fira Sans \u00c9"; },
                    {{kFont, "  font-family: \"Fira Sans \u00c9\", sans-serif;"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The breakpoint is clamped to 320 to 1600 first, then the small width is capped at 560 and the
// tiny one at 360. So 300 gives 320 three times, 500 gives 500, 500 and 360, and 561 is the first
// value at which the mobile and small widths part.
INSTANTIATE_TEST_SUITE_P(
    ResponsiveWidths, StylesheetSettings,
    testing::Values(
        SettingCase{"Mobile300", [](auto& p) { p.mobileBreakpoint = 300; }, Widths(320, 320, 320)},
        SettingCase{"MobileNegative", [](auto& p) { p.mobileBreakpoint = -5; },
                    Widths(320, 320, 320)},
        SettingCase{"Mobile340", [](auto& p) { p.mobileBreakpoint = 340; }, Widths(340, 340, 340)},
        SettingCase{"Mobile500", [](auto& p) { p.mobileBreakpoint = 500; }, Widths(500, 500, 360)},
        SettingCase{"Mobile560", [](auto& p) { p.mobileBreakpoint = 560; }, Widths(560, 560, 360)},
        SettingCase{"Mobile561", [](auto& p) { p.mobileBreakpoint = 561; }, Widths(561, 560, 360)},
        SettingCase{"Mobile1601", [](auto& p) { p.mobileBreakpoint = 1601; },
                    Widths(1600, 560, 360)},
        SettingCase{"Mobile5000", [](auto& p) { p.mobileBreakpoint = 5000; },
                    Widths(1600, 560, 360)}),
    [](const auto& info) { return std::string(info.param.name); });

// The lower limit is 28 in all three blocks, the upper one 72, 42 and 36. So 20 rises to 28
// everywhere, 36 is the largest size that all three keep, and 100 is cut to a different size in
// each.
INSTANTIATE_TEST_SUITE_P(
    IconSizes, StylesheetSettings,
    testing::Values(SettingCase{"Icon20", [](auto& p) { p.iconSize = 20; }, Icons(28, 28, 28)},
                    SettingCase{"Icon28", [](auto& p) { p.iconSize = 28; }, Icons(28, 28, 28)},
                    SettingCase{"Icon30", [](auto& p) { p.iconSize = 30; }, Icons(30, 30, 30)},
                    SettingCase{"Icon36", [](auto& p) { p.iconSize = 36; }, Icons(36, 36, 36)},
                    SettingCase{"Icon60", [](auto& p) { p.iconSize = 60; }, Icons(60, 42, 36)},
                    SettingCase{"Icon72", [](auto& p) { p.iconSize = 72; }, Icons(72, 42, 36)},
                    SettingCase{"Icon100", [](auto& p) { p.iconSize = 100; }, Icons(72, 42, 36)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
