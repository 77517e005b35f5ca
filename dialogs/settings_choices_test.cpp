/*
 * Checks how stored values turn into list positions: the integer reader, and the choices for icon,
 * font and size. Three of the tests walk a table of cases and stream the case's text into a
 * failure, so the row can be told. The icon cases use the real Font Awesome table and depend on
 * its order, while the font cases bring their own small lists.
 */
#include "dialogs/settings_choices.h"

#include <gtest/gtest.h>

#include "icons/icon_tables.h"

namespace {

QStringList FontAwesomeNames() {
  QStringList names;
  for (int i = 0; i < FontAwesomeIconCount(); ++i)
    names.push_back(QString::fromUtf16(fontAwesomeTable[i].name));
  return names;
}

TEST(SettingsChoicesTest, IntegersAreSignedRunsOfDigits) {
  const struct {
    const char* text;
    bool ok;
    int value;
  } kCases[] = {
      {"120", true, 120}, {"-4", true, -4},         {"+7", true, 7},
      {" 42 ", true, 42}, {"007", true, 7},         {"2147483647", true, 2147483647},
      {"", false, 0},     {"-", false, 0},          {"abc", false, 0},
      {"12px", false, 0}, {"1 2", false, 0},        {"0x1F", false, 0},
      {"1.5", false, 0},  {"2147483648", false, 0}, {"1,000", false, 0},
  };
  for (const auto& c : kCases) {
    // No case expects -99, so a reader that returns true without storing the number fails the
    // second check.
    int value = -99;
    EXPECT_EQ(ReadDecimalInteger(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(SettingsChoicesTest, IconNamesSelectByPrefixInTableOrder) {
  const QStringList names = FontAwesomeNames();
  const struct {
    const char* stored;
    const char* shown;
  } kCases[] = {
      {"play", "play"},  // not "play-circle": "play" comes first
      {"PLAY-c", "play-circle"},
      {"pause", "pause"},
      {"volume", "volume-control-phone"},
      {"no such icon", "500px"},  // nothing begins with it: the first entry
      {"", "500px"},
  };
  for (const auto& c : kCases) {
    const int index = IconNameChoice(names, c.stored);
    // Fatal on purpose: the next line uses the index as a subscript.
    ASSERT_GE(index, 0) << c.stored;
    EXPECT_EQ(names[index], c.shown) << c.stored;
  }
  // An empty list has no first entry to fall back on.
  EXPECT_EQ(IconNameChoice({}, "play"), -1);
}

TEST(SettingsChoicesTest, FontNamesFallBackToArial) {
  const QStringList fonts = {"Arial Black", "Courier New", "Arial", "Inter Display"};
  const struct {
    QStringList entries;
    const char* stored;
    int selected;
  } kCases[] = {
      {fonts, "inter", 3},    // a prefix, without regard to case
      {fonts, "Georgia", 2},  // "Arial" is looked for after the first entry first
      {{"Arial Black", "Courier"}, "Georgia", 0},  // and then the first entry
      {{"Courier", "Times"}, "Georgia", -1},       // nothing selected
      {{}, "Georgia", -1},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(FontNameChoice(c.entries, c.stored), c.selected) << c.stored;
  }
}

TEST(SettingsChoicesTest, FontSizesSelectOnlyAnOfferedSize) {
  EXPECT_EQ(std::size(kFontSizes), 26u);
  EXPECT_EQ(FontSizeChoice(10), 4);
  EXPECT_EQ(FontSizeChoice(96), 25);
  // 17 lies between the offered 16 and 18 and must not be rounded to either.
  EXPECT_EQ(FontSizeChoice(17), -1);
  EXPECT_EQ(FontSizeChoice(0), -1);
}

}  // namespace
