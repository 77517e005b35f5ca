// Every row of the settings table walked through the record, the text that
// show prints and set reads, the defaults and the limits.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "extension/corvane_extension.h"
#include "extension/settings_fields.h"
#include "extension/settings_limits.h"
#include "platform/text_helpers.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Store(CCorvaneExtension& object) {
  Bytes bytes;
  CArchive ar(bytes, CArchive::store);
  object.Serialize(ar);
  return bytes;
}

// A value as set would read it, one that no default has and no limit
// changes.
CString Probe(const SettingsField& field, int i) {
  switch (field.kind) {
    case FieldKind::kInteger:
      return IntToString(field.clamped ? field.lower + 1 + i : 1000 + i);
    case FieldKind::kColor: {
      CString hex = u"#A0B0";
      return hex + IntToString(10 + i);
    }
    case FieldKind::kText:
      return CString(u"probe ") + CString::FromUtf8(field.name);
  }
  return CString();
}

// The little-endian 32-bit word at that offset.
std::uint32_t WordAt(const Bytes& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

TEST(SettingsTableTest, EveryRowTravelsThroughSetShowAndTheRecord) {
  const auto fields = SettingsFields();
  CCorvaneExtension a;
  for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
    const SettingsField& field = fields[i];
    CString error;
    ASSERT_TRUE(SetFieldFromText(a, field, Probe(field, i), error)) << field.name;
    EXPECT_EQ(FieldValueText(a, field), Probe(field, i)) << field.name;
  }
  // Loading sets the icon library back; the record still holds what was set.
  const Bytes bytes = Store(a);
  CCorvaneExtension b;
  {
    Bytes copy = bytes;
    CArchive ar(copy, CArchive::load);
    b.Serialize(ar);
    EXPECT_EQ(ar.GetRemaining(), 0u);
  }
  for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
    const SettingsField& field = fields[i];
    const CString expected =
        field.text == &CPlayerSettings::iconLibrary ? CString(u"Font Awesome") : Probe(field, i);
    EXPECT_EQ(FieldValueText(b, field), expected) << field.name;
  }
  // Each number and colour stands at its item's place: items 1 to 22 are
  // 4-byte words up to the first string, fontName (item 3).
  const int fontNameBytes = 4 + 2 * a.fontName.GetLength();  // a short string's prefix, UTF-16
  for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
    const SettingsField& field = fields[i];
    if (field.kind == FieldKind::kText || field.recordItem > 22) continue;
    std::size_t at = static_cast<std::size_t>(field.recordItem - 1) * 4;
    if (field.recordItem > 3) at += static_cast<std::size_t>(fontNameBytes) - 4;
    const std::uint32_t word = WordAt(bytes, at);
    const std::uint32_t value = field.kind == FieldKind::kColor
                                    ? a.*field.color
                                    : static_cast<std::uint32_t>(a.*field.integer);
    EXPECT_EQ(word, value) << field.name << " at item " << field.recordItem;
  }
}

TEST(SettingsTableTest, RowsAreConsistent) {
  std::set<int> items, controls, exchanges;
  int fontLists = 0, sizeLists = 0;
  for (const SettingsField& field : SettingsFields()) {
    EXPECT_TRUE(items.insert(field.recordItem).second) << field.name;
    EXPECT_GE(field.recordItem, 2) << field.name;  // item 1 is the version
    if (field.spin || field.clamped) {
      EXPECT_EQ(field.kind, FieldKind::kInteger) << field.name;
      EXPECT_EQ(field.control, SettingControl::kEdit) << field.name;
      EXPECT_LT(field.lower, field.upper) << field.name;
    }
    if (field.clamped) {
      EXPECT_TRUE(field.spin) << field.name;
    }
    const bool exchanged =
        field.control == SettingControl::kEdit || field.control == SettingControl::kPicker;
    EXPECT_EQ(field.exchange > 0, exchanged) << field.name;
    if (exchanged) {
      EXPECT_TRUE(exchanges.insert(field.exchange).second) << field.name;
    }
    if (field.control == SettingControl::kNone) {
      EXPECT_EQ(field.controlId, 0) << field.name;
    } else {
      EXPECT_TRUE(controls.insert(field.controlId).second) << field.name;
      EXPECT_TRUE(field.editable) << field.name << ": the sheet changes it, set cannot";
    }
    switch (field.control) {
      case SettingControl::kEdit:
        EXPECT_NE(field.kind, FieldKind::kColor) << field.name;
        break;
      case SettingControl::kPicker:
        EXPECT_EQ(field.kind, FieldKind::kColor) << field.name;
        break;
      case SettingControl::kIconList:
      case SettingControl::kFontList:
        EXPECT_EQ(field.kind, FieldKind::kText) << field.name;
        break;
      case SettingControl::kSizeList:
        EXPECT_EQ(field.kind, FieldKind::kInteger) << field.name;
        break;
      case SettingControl::kNone:
        break;
    }
    if (field.control == SettingControl::kFontList) ++fontLists;
    if (field.control == SettingControl::kSizeList) ++sizeLists;
  }
  // The page has one list of font names and one of sizes.
  EXPECT_EQ(fontLists, 1);
  EXPECT_EQ(sizeLists, 1);
  // The exchange places run from 1 without a gap.
  EXPECT_EQ(*exchanges.rbegin(), static_cast<int>(exchanges.size()));
}

TEST(SettingsTableTest, DefaultsAndLimitsComeFromTheRows) {
  CCorvaneExtension o;
  for (const SettingsField& field : SettingsFields()) {
    CString error;
    // A kept field of a new object is 0; SetDefaults leaves it alone.
    const CString before = FieldValueText(o, field);
    if (!field.initial.set) {
      EXPECT_EQ(before, field.kind == FieldKind::kText ? CString() : CString(u"0")) << field.name;
      ASSERT_TRUE(SetFieldFromText(o, field, u"5", error));
      o.SetDefaults();
      EXPECT_EQ(FieldValueText(o, field), u"5") << field.name;
      continue;
    }
    if (field.kind == FieldKind::kText) {
      EXPECT_EQ(before, CString(field.initial.text)) << field.name;
    } else if (field.kind == FieldKind::kInteger) {
      EXPECT_EQ(before, IntToString(static_cast<int>(field.initial.number))) << field.name;
    }
    if (!field.clamped) continue;
    for (const int entered : {field.lower - 1, field.upper + 1}) {
      CCorvaneExtension limited;
      limited.*field.integer = entered;
      ApplySettingsLimits(limited);
      EXPECT_EQ(limited.*field.integer, entered < field.lower ? field.lower : field.upper)
          << field.name;
    }
  }
}

}  // namespace
