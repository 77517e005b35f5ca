// The settings by field name, made from the settings table
// (extension/settings_table.h): for tools that show and edit an object's
// settings as text (the host's show and set commands), and for the code that
// applies defaults and limits, writes the record and fills the Settings page.
// Each entry names one field of CCorvaneExtension, its kind and where it
// lives in the object.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "extension/corvane_extension.h"

enum class FieldKind { kInteger, kColor, kText };

// The Settings page control that edits a field.
enum class SettingControl { kNone, kEdit, kPicker, kIconList, kFontList, kSizeList };

// What SetDefaults stores: nothing (set false), a number or a text.
struct SettingDefault {
  bool set;
  std::int64_t number;
  const char16_t* text;
};

struct SettingsField {
  const char* name;
  FieldKind kind;
  // Exactly one of these is set, the one that matches kind.
  int CPlayerSettings::*integer;
  COLORREF CPlayerSettings::*color;
  CString CPlayerSettings::*text;
  // False for fields that only the host or the object itself writes
  // (objectId through SetID, displayMode, iconLibrary).
  bool editable;
  SettingDefault initial;
  // The item's number in the project record.
  int recordItem;
  SettingControl control;
  int controlId;  // 0 without a control
  // The place among the edits and pickers read back when the page is left;
  // 0 for the lists, which store a pick at once, and without a control.
  int exchange;
  // The spin's range (spin true), which confirming the settings also
  // applies when clamped is true.
  bool spin;
  bool clamped;
  int lower;
  int upper;
};

// Every field, in the table's order.
std::span<const SettingsField> SettingsFields();
// The field of that exact name, or null.
const SettingsField* FindSettingsField(std::string_view name);

// The value as text: a decimal integer, "#RRGGBB", or the text itself.
CString FieldValueText(const CCorvaneExtension& object, const SettingsField& field);

// Parses text for the field and stores it. An integer must be a whole
// decimal number within 32 bits (optional sign, nothing else); a colour must
// be "#RRGGBB", "#RGB" or a colour name of the colour popup (the CSS names). Returns false with a
// reason in error, leaving the field as it was. Limits are not applied here: ApplySettingsLimits
// does that for the whole record, as confirming the property sheet does.
bool SetFieldFromText(CCorvaneExtension& object, const SettingsField& field, const CString& text,
                      CString& error);

// Copies the field's value from one set of settings to another.
void CopyField(const SettingsField& field, const CPlayerSettings& from, CPlayerSettings& to);

// Strict parsers shared with the editing commands.
bool ParseWholeInt(const CString& text, int& value);
bool ParseColor(const CString& text, COLORREF& color);
