/*
 * Turns the settings table into a compile-time array of field descriptors, each holding a pointer
 * to the member it stands for. Callers take the whole array or look an entry up by name, then pass
 * it to the functions that show, parse and copy values, which switch on its kind to pick the
 * matching member pointer. Text is parsed into a local first and stored only on success, so
 * refused text changes nothing. The ranges travel in the descriptors as data; nothing here applies
 * them.
 */
#include "extension/settings_fields.h"

#include "extension/named_colors.h"
#include "platform/text_helpers.h"

namespace {

using S = CPlayerSettings;

// The table's default column: Kept, a number or a text.
struct KeptTag {};
constexpr KeptTag Kept{};

// The argument's type picks the overload. With set false the zero and the null are only fillers,
// which is how a kept field differs from one whose default is 0.
constexpr SettingDefault DefaultOf(KeptTag) { return {false, 0, nullptr}; }
constexpr SettingDefault DefaultOf(int number) { return {true, number, nullptr}; }
constexpr SettingDefault DefaultOf(COLORREF number) { return {true, number, nullptr}; }
constexpr SettingDefault DefaultOf(const char16_t* text) { return {true, 0, text}; }

// The member's type gives the field's kind.
constexpr SettingsField Field(const char* name, int S::*member) {
  // Empty braces leave all three member pointers null, so after the one assignment below exactly
  // one is set.
  SettingsField field{};
  field.name = name;
  field.kind = FieldKind::kInteger;
  field.integer = member;
  return field;
}
constexpr SettingsField Field(const char* name, COLORREF S::*member) {
  SettingsField field{};
  field.name = name;
  field.kind = FieldKind::kColor;
  field.color = member;
  return field;
}
constexpr SettingsField Field(const char* name, CString S::*member) {
  SettingsField field{};
  field.name = name;
  field.kind = FieldKind::kText;
  field.text = member;
  return field;
}

// Carries one table column into Row, so that a single macro argument such as Edit(9013, 2) can
// fill three fields.
struct Control {
  SettingControl kind;
  int id;
  int exchange;
};

// The macros below set clamped only together with spin, so a clamped field has a spin as well.
struct Limits {
  bool editable;
  bool spin;
  bool clamped;
  int lower;
  int upper;
};

// The table's control and limits columns.
#define LUMORA_CONTROL_NoControl \
  Control { SettingControl::kNone, 0, 0 }
#define LUMORA_CONTROL_Edit(id, exchange) \
  Control { SettingControl::kEdit, id, exchange }
#define LUMORA_CONTROL_Picker(id, exchange) \
  Control { SettingControl::kPicker, id, exchange }
#define LUMORA_CONTROL_IconList(id) \
  Control { SettingControl::kIconList, id, 0 }
#define LUMORA_CONTROL_FontList(id) \
  Control { SettingControl::kFontList, id, 0 }
#define LUMORA_CONTROL_SizeList(id) \
  Control { SettingControl::kSizeList, id, 0 }
#define LUMORA_LIMITS_Free \
  Limits { true, false, false, 0, 0 }
#define LUMORA_LIMITS_ReadOnly \
  Limits { false, false, false, 0, 0 }
#define LUMORA_LIMITS_Spin(lower, upper) \
  Limits { true, true, false, lower, upper }
#define LUMORA_LIMITS_Clamp(lower, upper) \
  Limits { true, true, true, lower, upper }

constexpr SettingsField Row(SettingsField field, SettingDefault initial, int recordItem,
                            Control control, Limits limits) {
  field.editable = limits.editable;
  field.initial = initial;
  field.recordItem = recordItem;
  field.control = control.kind;
  field.controlId = control.id;
  field.exchange = control.exchange;
  field.spin = limits.spin;
  field.clamped = limits.clamped;
  field.lower = limits.lower;
  field.upper = limits.upper;
  return field;
}

// The string and the member come from the same token, so they cannot drift apart. Pasting builds
// the macro name before its arguments are read: Clamp(28, 72) becomes LUMORA_LIMITS_Clamp(28, 72).
// The type column is unused here, as the member's own type selects the Field overload.
#define LUMORA_FIELD_ROW(name, type, initial, record, control, limits)              \
  Row(Field(#name, &S::name), DefaultOf(initial), record, LUMORA_CONTROL_##control, \
      LUMORA_LIMITS_##limits),

// Static storage, so the span and the entry pointers handed out below stay valid for the whole
// run.
constexpr SettingsField kFields[] = {LUMORA_SETTINGS(LUMORA_FIELD_ROW)};

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

std::span<const SettingsField> SettingsFields() { return kFields; }

const SettingsField* FindSettingsField(std::string_view name) {
  for (const SettingsField& field : kFields) {
    if (name == field.name) return &field;
  }
  return nullptr;
}

// The base-class member pointers apply because the object's class derives from CPlayerSettings.
CString FieldValueText(const CCorvaneExtension& object, const SettingsField& field) {
  switch (field.kind) {
    case FieldKind::kInteger:
      return IntToString(object.*field.integer);
    case FieldKind::kColor:
      return ColorToHex(object.*field.color);
    case FieldKind::kText:
      return object.*field.text;
  }
  return CString();
}

// Writes value only on success. Leading zeros are accepted, spaces are not.
bool ParseWholeInt(const CString& text, int& value) {
  std::u16string_view s = text.view();
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
  // Catches both empty text and a sign with nothing after it.
  if (i == s.size()) return false;
  long long magnitude = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < u'0' || s[i] > u'9') return false;
    magnitude = magnitude * 10 + (s[i] - u'0');
    // The bound is one above the largest int so that "-2147483648" gets through; checking at each
    // digit also keeps long text from overflowing the 64-bit total.
    if (magnitude > 2147483648LL) return false;
  }
  long long v = negative ? -magnitude : magnitude;
  // Refuses 2147483648 without a minus sign, which the loop let pass.
  if (v > 2147483647LL) return false;
  value = static_cast<int>(v);
  return true;
}

bool ParseColor(const CString& text, COLORREF& color) {
  if (const NamedColor* named = FindNamedColor(text)) {
    color = named->color;
    return true;
  }
  const int length = text.GetLength();
  // The length is tested first, so empty text is never indexed.
  if ((length != 7 && length != 4) || text[0] != u'#') return false;
  // #RGB is #RRGGBB with each digit doubled, as in CSS.
  const int width = length == 4 ? 1 : 2;
  int bytes[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = HexDigit(text[1 + width * i]);
    // For "#f80" the width is 1 and each digit serves twice: f gives 15 * 16 + 15 = 255, 8 gives
    // 136 and 0 gives 0.
    const int lo = width == 1 ? hi : HexDigit(text[2 + width * i]);
    if (hi < 0 || lo < 0) return false;
    bytes[i] = hi * 16 + lo;
  }
  // RGB puts red in the lowest byte, so "#7dd3fc" is stored as 0x00FCD37D.
  color = RGB(bytes[0], bytes[1], bytes[2]);
  return true;
}

// Writes error only on failure. It does not look at field.editable, so a caller that must refuse
// read-only fields checks that itself.
bool SetFieldFromText(CCorvaneExtension& object, const SettingsField& field, const CString& text,
                      CString& error) {
  switch (field.kind) {
    case FieldKind::kInteger: {
      int value;
      if (!ParseWholeInt(text, value)) {
        error = u"expects a whole number";
        return false;
      }
      object.*field.integer = value;
      return true;
    }
    case FieldKind::kColor: {
      COLORREF value;
      if (!ParseColor(text, value)) {
        error = u"expects a colour as #RRGGBB, #RGB or a CSS colour name";
        return false;
      }
      object.*field.color = value;
      return true;
    }
    case FieldKind::kText:
      object.*field.text = text;
      return true;
  }
  return false;
}

void CopyField(const SettingsField& field, const CPlayerSettings& from, CPlayerSettings& to) {
  switch (field.kind) {
    case FieldKind::kInteger:
      to.*field.integer = from.*field.integer;
      break;
    case FieldKind::kColor:
      to.*field.color = from.*field.color;
      break;
    case FieldKind::kText:
      to.*field.text = from.*field.text;
      break;
  }
}
