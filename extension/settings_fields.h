// The settings by field name, for tools that show and edit an object's
// settings as text (the host's show and set commands). Each entry names one
// field of CCorvaneExtension, its kind and where it lives in the object.
#pragma once

#include <span>
#include <string_view>

#include "extension/corvane_extension.h"

enum class FieldKind { kInteger, kColor, kText };

struct SettingsField {
  const char* name;
  FieldKind kind;
  // Exactly one of these is set, the one that matches kind.
  int CCorvaneExtension::*integer;
  COLORREF CCorvaneExtension::*color;
  CString CCorvaneExtension::*text;
  // False for fields that only the host or the object itself writes
  // (objectId through SetID, displayMode, iconLibrary).
  bool editable;
};

// Every field, in declaration order.
std::span<const SettingsField> SettingsFields();
// The field of that exact name, or null.
const SettingsField* FindSettingsField(std::string_view name);

// The value as text: a decimal integer, "#RRGGBB", or the text itself.
CString FieldValueText(const CCorvaneExtension& object, const SettingsField& field);

// Parses text for the field and stores it. An integer must be a whole
// decimal number within 32 bits (optional sign, nothing else); a colour must
// be "#RRGGBB". Returns false with a reason in error, leaving the field as it
// was. Limits are not applied here: ApplySettingsLimits does that for the
// whole record, as confirming the property sheet does.
bool SetFieldFromText(CCorvaneExtension& object, const SettingsField& field, const CString& text,
                      CString& error);

// Strict parsers shared with the editing commands.
bool ParseWholeInt(const CString& text, int& value);
bool ParseHexColor(const CString& text, COLORREF& color);
