/*
 * Guards the contents of the two built-in icon tables and the exact lookup of Font Awesome names.
 * Selected rows are checked by name, code and sometimes position, then whole-table passes check
 * order, uniqueness, permitted characters and code ranges. The deliberate irregularities, places
 * out of alphabetical order and codes shared by two names, are listed in full, so a table edit
 * that adds or removes one fails until the list is changed too. Names are turned into UTF-8 for
 * comparison and for readable failure messages.
 */
#include "icons/icon_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Utf8(const char16_t* text) { return CString(text).ToUtf8(); }

// The table has to be part of the row because some names occur in both with different codes:
// "pause" is 0xF04C in Font Awesome and 0xE034 in Material Icons.
struct TellingRow {
  bool fontAwesome;
  const char16_t* name;
  int code;
  int index;  // the row's expected index, or -1 when it is not a telling place
};

// Gives the first row with exactly this name, or -1, which callers must rule out before using it
// as an index.
int IndexOf(const IconTableRow* table, int count, const char16_t* name) {
  for (int i = 0; i < count; ++i) {
    if (CString(table[i].name) == name) return i;
  }
  return -1;
}

TEST(IconTablesTest, CountsAndTellingRows) {
  // The counts are settled first because the rows below name 635 and 931 as the last places of the
  // two tables.
  ASSERT_EQ(FontAwesomeIconCount(), 636);
  ASSERT_EQ(MaterialIconCount(), 932);
  const TellingRow rows[] = {
      {true, u"500px", 0xF26E, 0},         {true, u"glass", 0xF000, -1},
      {true, u"font-awesome", 0xF2B4, -1}, {true, u"play", 0xF04B, -1},
      {true, u"pause", 0xF04C, -1},        {true, u"step-backward", 0xF048, -1},
      {true, u"step-forward", 0xF051, -1}, {true, u"random", 0xF074, -1},
      {true, u"repeat", 0xF01E, -1},       {true, u"volume-up", 0xF028, -1},
      {true, u"volume-off", 0xF026, -1},   {true, u"youtube-square", 0xF166, 635},
      {false, u"3d rotation", 0xE84D, 0},  {false, u"error", 0xE000, -1},
      {false, u"spa", 0xEB4C, -1},         {false, u"play arrow", 0xE037, -1},
      {false, u"pause", 0xE034, -1},       {false, u"skip previous", 0xE045, -1},
      {false, u"skip next", 0xE044, -1},   {false, u"shuffle", 0xE043, -1},
      {false, u"repeat", 0xE040, -1},      {false, u"volume up", 0xE050, -1},
      {false, u"volume off", 0xE04F, -1},  {false, u"zoom out map", 0xE56B, 931},
  };
  for (const TellingRow& row : rows) {
    const IconTableRow* table = row.fontAwesome ? fontAwesomeTable : materialIconsTable;
    int count = row.fontAwesome ? FontAwesomeIconCount() : MaterialIconCount();
    int index = IndexOf(table, count, row.name);
    // Stops the test for a missing name, as the next line would otherwise read the table at -1.
    ASSERT_GE(index, 0) << Utf8(row.name);
    EXPECT_EQ(table[index].code, row.code) << Utf8(row.name);
    if (row.index >= 0) {
      EXPECT_EQ(index, row.index) << Utf8(row.name);
    }
  }
}

TEST(IconTablesTest, FontAwesomeIsAlphabeticalButForItsEightPlaces) {
  std::vector<std::pair<std::string, std::string>> descents;
  for (int i = 0; i + 1 < FontAwesomeIconCount(); ++i) {
    std::string a = Utf8(fontAwesomeTable[i].name), b = Utf8(fontAwesomeTable[i + 1].name);
    // The comparison is by byte value, in which the hyphen comes before digits and letters.
    // "comments-o" followed by "commenting" is a descent because s is greater than i at the eighth
    // character.
    if (a > b) descents.push_back({a, b});
  }
  std::vector<std::pair<std::string, std::string>> expected = {
      {"comments-o", "commenting"},        {"edit", "edge"},
      {"forumbee", "font-awesome"},        {"hourglass-start", "hourglass-half"},
      {"hourglass-half", "hourglass-end"}, {"opera", "openid"},
      {"registered", "refresh"},           {"sign-out", "sign-language"}};
  EXPECT_EQ(descents, expected);
}

TEST(IconTablesTest, FontAwesomeNamesUniqueAndThreeCodePointsShared) {
  std::set<std::string> names;
  std::map<int, std::vector<std::string>> byCode;
  for (int i = 0; i < FontAwesomeIconCount(); ++i) {
    std::string name = Utf8(fontAwesomeTable[i].name);
    // The insertion reports false for a name already present. FindFontAwesomeGlyph returns the
    // first match, so a second row with the same name could never be reached.
    EXPECT_TRUE(names.insert(name).second) << name;
    // Among the characters kept out is "|", which separates name from value in the map entries
    // built from this table.
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"), std::string::npos);
    EXPECT_GE(fontAwesomeTable[i].code, 0xF000);
    EXPECT_LE(fontAwesomeTable[i].code, 0xF2B4);
    // Names are collected in table order, so each pair expected below has to be written in that
    // order as well.
    byCode[fontAwesomeTable[i].code].push_back(name);
  }
  std::map<int, std::vector<std::string>> shared;
  for (const auto& [code, list] : byCode) {
    if (list.size() > 1) shared[code] = list;
  }
  std::map<int, std::vector<std::string>> expected = {{0xF09A, {"facebook", "facebook-f"}},
                                                      {0xF156, {"inr", "rupee"}},
                                                      {0xF1DB, {"circle-thin", "genderless"}}};
  EXPECT_EQ(shared, expected);
}

TEST(IconTablesTest, MaterialIconsAscendingWithUniqueCodes) {
  std::set<int> codes;
  for (int i = 0; i < MaterialIconCount(); ++i) {
    std::string name = Utf8(materialIconsTable[i].name);
    if (i > 0) {
      // Strictly ascending order also rules out duplicate names, so only the codes need a set of
      // their own.
      EXPECT_LT(Utf8(materialIconsTable[i - 1].name), name);
    }
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789 "), std::string::npos);
    EXPECT_TRUE(codes.insert(materialIconsTable[i].code).second) << name;
    EXPECT_GE(materialIconsTable[i].code, 0xE000);
    EXPECT_LE(materialIconsTable[i].code, 0xEB4C);
  }
}

TEST(FindFontAwesomeGlyphTest, ComparesWithRegardToCase) {
  EXPECT_EQ(FindFontAwesomeGlyph(u"play"), CString(u"\uF04B"));
  EXPECT_EQ(FindFontAwesomeGlyph(u"youtube-square"), CString(u"\uF166"));
  EXPECT_TRUE(FindFontAwesomeGlyph(u"Play").IsEmpty());
  EXPECT_TRUE(FindFontAwesomeGlyph(u"").IsEmpty());
  // Spaces are not trimmed: the comparison runs to the end of both texts, and the trailing space
  // is a difference.
  EXPECT_TRUE(FindFontAwesomeGlyph(u"play ").IsEmpty());
  // Null is looked up as empty text, which matches no row.
  EXPECT_TRUE(FindFontAwesomeGlyph(nullptr).IsEmpty());
  EXPECT_EQ(FindFontAwesomeGlyph(u"rupee"), FindFontAwesomeGlyph(u"inr"));
}

}  // namespace
