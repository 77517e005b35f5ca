/*
 * Checks the field descriptors and the text conversions from outside, through lookups by name on a
 * new object. Valid text must reach the member and read back the same; refused text must leave an
 * error where integers are tried, and the default value in place. The colour and integer cases
 * then probe the accepted forms and the ends of the range.
 */
#include "extension/settings_fields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(SettingsFieldsTest, EachFieldHasOneUniqueNameAndOneMember) {
  std::set<std::string> names;
  for (const SettingsField& field : SettingsFields()) {
    EXPECT_TRUE(names.insert(field.name).second) << field.name;
    int members = (field.integer != nullptr) + (field.color != nullptr) + (field.text != nullptr);
    EXPECT_EQ(members, 1) << field.name;
    // Comparing addresses shows that the lookup returns the array's own entry, and that no earlier
    // entry has the same name.
    EXPECT_EQ(FindSettingsField(field.name), &field);
  }
  EXPECT_EQ(FindSettingsField("GlassOpacity"), nullptr);  // names are exact
  EXPECT_EQ(FindSettingsField("reservedWords"), nullptr);
}

TEST(SettingsFieldsTest, ValuesReadAndWriteAsText) {
  CCorvaneExtension o;
  CString error;
  const SettingsField& shell = *FindSettingsField("shellColor");
  EXPECT_EQ(FieldValueText(o, shell), u"#070812");
  ASSERT_TRUE(SetFieldFromText(o, shell, u"#7dd3fc", error));
  EXPECT_EQ(o.shellColor, 0x00FCD37Du);
  const SettingsField& size = *FindSettingsField("iconSize");
  ASSERT_TRUE(SetFieldFromText(o, size, u"-12", error));
  // -12 lies below the table's lower limit of 28, so this also shows that setting from text does
  // not clamp.
  EXPECT_EQ(o.iconSize, -12);
  const SettingsField& title = *FindSettingsField("queueTitle");
  ASSERT_TRUE(SetFieldFromText(o, title, u"Next | up", error));
  EXPECT_EQ(FieldValueText(o, title), u"Next | up");
}

TEST(SettingsFieldsTest, BadValuesAreRefusedAndChangeNothing) {
  CCorvaneExtension o;
  const SettingsField& size = *FindSettingsField("iconSize");
  const SettingsField& shell = *FindSettingsField("shellColor");
  // Among these, "+" has no digits, " 12" has a leading space and 2147483648 is one above the
  // largest int.
  for (const char16_t* text : {u"", u"12px", u" 12", u"1.5", u"+", u"2147483648", u"0x10"}) {
    CString error;
    EXPECT_FALSE(SetFieldFromText(o, size, text, error)) << CString(text).ToUtf8();
    EXPECT_FALSE(error.IsEmpty());
  }
  // "#12345G" and "#GGG" have a valid length and fail on a digit; the other forms starting with #
  // fail on length.
  for (const char16_t* text : {u"", u"reddish", u"#12", u"#12345", u"#1234567", u"123456",
                               u"#12345G", u"#GGG", u"#1234"}) {
    CString error;
    EXPECT_FALSE(SetFieldFromText(o, shell, text, error)) << CString(text).ToUtf8();
  }
  // Both are still the table's defaults after every refusal.
  EXPECT_EQ(o.iconSize, 42);
  EXPECT_EQ(o.shellColor, 0x00120807u);
}

// The forms a stylesheet author types: #RRGGBB, #RGB and the colour names,
// the latter as the colour popup's cells hold them.
TEST(SettingsFieldsTest, ColoursReadInEveryCssForm) {
  const struct {
    const char16_t* text;
    COLORREF color;
  } kCases[] = {
      {u"#7dd3fc", 0x00FCD37D},
      {u"#7DD3FC", 0x00FCD37D},
      {u"#f80", 0x000088FF},
      {u"#ABC", 0x00CCBBAA},
      {u"red", 0x000000FF},
      {u"CornflowerBlue", 0x00ED9564},
      {u"dark slate grey", 0x004F4F4F},
      {u"DarkSlateGray", 0x004F4F4F},
      {u"white", 0x00FFFFFF},
  };
  for (const auto& c : kCases) {
    CCorvaneExtension o;
    CString error;
    const SettingsField& shell = *FindSettingsField("shellColor");
    EXPECT_TRUE(SetFieldFromText(o, shell, c.text, error)) << CString(c.text).ToUtf8();
    EXPECT_EQ(o.shellColor, c.color) << CString(c.text).ToUtf8();
  }
}

TEST(SettingsFieldsTest, WholeIntegersSpanThirtyTwoBits) {
  int value = 0;
  EXPECT_TRUE(ParseWholeInt(u"2147483647", value));
  EXPECT_EQ(value, 2147483647);
  EXPECT_TRUE(ParseWholeInt(u"-2147483648", value));
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
  // have type int.
  EXPECT_EQ(value, -2147483647 - 1);
  EXPECT_FALSE(ParseWholeInt(u"-2147483649", value));
}

}  // namespace
