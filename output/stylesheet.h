// The player's stylesheet, in three sections that GetCSS writes one after the
// other: the root rule that turns the settings into custom properties, the
// component rules that read only those properties, and the responsive blocks.
#pragma once

#include <string>

class CCorvaneExtension;
class CString;

// The root rule on "#$ID$": the settings as CSS custom properties and the font.
void AppendRootRule(const CCorvaneExtension& player, std::u16string& css);

// The fixed component rules; they hold no setting values of their own.
void AppendComponentRules(std::u16string& css);

// The media blocks for narrow viewports, widest first, then those of the
// compact dock for phones and short windows.
void AppendResponsiveRules(const CCorvaneExtension& player, std::u16string& css);

// A CSS string literal, quotes included, that reads back as the text: a quote
// or a backslash is escaped, and "<" and control characters are written as hex
// escapes so that the text can never close the style element it stands in.
std::u16string CssString(const CString& text);

// The value clamped to lower ... upper, bounds inclusive.
inline int Clamp(int value, int lower, int upper) {
  return value < lower ? lower : value > upper ? upper : value;
}
