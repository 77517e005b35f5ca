/*
 * Guards the colour table against edits that would break lookups or the grid: one test walks the
 * rows for missing or repeated names and colours, the other pins chosen rows to their index.
 */
#include "extension/named_colors.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/cstring.h"

namespace {

TEST(NamedColorsTest, EveryRowHasItsOwnNameAndColour) {
  std::set<std::u16string> names;
  std::set<COLORREF> colours;
  for (const NamedColor& row : namedColorTable) {
    ASSERT_NE(row.name, nullptr);
    EXPECT_TRUE(names.insert(row.name).second) << "twice: " << CString(row.name).ToUtf8();
    EXPECT_TRUE(colours.insert(row.color).second) << "colour twice: " << std::hex << row.color;
    // The top byte of a COLORREF must be zero here, as a colour has only blue, green and red below
    // it. A digit too many in a table entry would show up in this check.
    EXPECT_EQ(row.color & 0xFF000000u, 0u);
  }
}

// Grid corners and the rows that differ from the web colours of their names.
TEST(NamedColorsTest, RowsSitWhereTheGridShowsThem) {
  const struct {
    int index;
    const char16_t* name;
    COLORREF color;
  } kRows[] = {
      {0, u"Black", 0x00000000},
      {13, u"Medium Violet Red", 0x008515C7},
      {14, u"Dark Slate Gray", 0x004F4F4F},
      {40, u"Fuchsia", 0x00FE00FE},
      {54, u"Magenta", 0x00FF00FF},
      {123, u"Aqua", 0x00FEFE00},
      {126, u"White", 0x00FFFFFF},
      {137, u"Cyan", 0x00FFFF00},
      {139, u"Sea Shell", 0x00EEF5FF},
  };
  for (const auto& row : kRows) {
    EXPECT_EQ(CString(namedColorTable[row.index].name), CString(row.name)) << row.index;
    EXPECT_EQ(namedColorTable[row.index].color, row.color) << row.index;
  }
}

}  // namespace
