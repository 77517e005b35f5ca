#include "extension/settings_fields.h"

#include "platform/text_helpers.h"

namespace {

using C = CCorvaneExtension;

constexpr SettingsField Int(const char* name, int C::*member, bool editable = true) {
  return {name, FieldKind::kInteger, member, nullptr, nullptr, editable};
}
constexpr SettingsField Color(const char* name, COLORREF C::*member) {
  return {name, FieldKind::kColor, nullptr, member, nullptr, true};
}
constexpr SettingsField Text(const char* name, CString C::*member, bool editable = true) {
  return {name, FieldKind::kText, nullptr, nullptr, member, editable};
}

const SettingsField kFields[] = {
    Int("objectId", &C::objectId, false),
    Text("fontName", &C::fontName),
    Int("fontSize", &C::fontSize),
    Color("shellColor", &C::shellColor),
    Int("glassOpacity", &C::glassOpacity),
    Int("glassBlur", &C::glassBlur),
    Int("glassSaturation", &C::glassSaturation),
    Int("mobileBreakpoint", &C::mobileBreakpoint),
    Color("textColor", &C::textColor),
    Color("glassColor", &C::glassColor),
    Color("mutedColor", &C::mutedColor),
    Color("accentColor", &C::accentColor),
    Color("accent2Color", &C::accent2Color),
    Int("borderRadius", &C::borderRadius),
    Int("coverSize", &C::coverSize),
    Int("iconSize", &C::iconSize),
    Int("dockPadding", &C::dockPadding),
    Int("trackPaddingX", &C::trackPaddingX),
    Int("trackPaddingY", &C::trackPaddingY),
    Text("playIcon", &C::playIcon),
    Text("pauseIcon", &C::pauseIcon),
    Text("prevIcon", &C::prevIcon),
    Text("nextIcon", &C::nextIcon),
    Text("shuffleIcon", &C::shuffleIcon),
    Text("loopIcon", &C::loopIcon),
    Text("volumeIcon", &C::volumeIcon),
    Text("muteIcon", &C::muteIcon),
    Text("queueTitle", &C::queueTitle),
    Text("searchLabel", &C::searchLabel),
    Text("nowPlayingLabel", &C::nowPlayingLabel),
    Text("allFilterLabel", &C::allFilterLabel),
    Text("emptyStateLabel", &C::emptyStateLabel),
    Text("showPlaylistLabel", &C::showPlaylistLabel),
    Text("hidePlaylistLabel", &C::hidePlaylistLabel),
    Text("shuffleLabel", &C::shuffleLabel),
    Text("loopLabel", &C::loopLabel),
    Int("displayMode", &C::displayMode, false),
    Text("iconLibrary", &C::iconLibrary, false),
};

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

bool ParseWholeInt(const CString& text, int& value) {
  std::u16string_view s = text.view();
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
  if (i == s.size()) return false;
  long long magnitude = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < u'0' || s[i] > u'9') return false;
    magnitude = magnitude * 10 + (s[i] - u'0');
    if (magnitude > 2147483648LL) return false;
  }
  long long v = negative ? -magnitude : magnitude;
  if (v > 2147483647LL) return false;
  value = static_cast<int>(v);
  return true;
}

bool ParseHexColor(const CString& text, COLORREF& color) {
  if (text.GetLength() != 7 || text[0] != u'#') return false;
  int bytes[3];
  for (int i = 0; i < 3; ++i) {
    int hi = HexDigit(text[1 + 2 * i]), lo = HexDigit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    bytes[i] = hi * 16 + lo;
  }
  color = RGB(bytes[0], bytes[1], bytes[2]);
  return true;
}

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
      if (!ParseHexColor(text, value)) {
        error = u"expects a colour as #RRGGBB";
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
