// The limits applied when the user confirms the settings: the property sheet's
// OK and the host's editing commands share them.
#pragma once

#include <array>

class CCorvaneExtension;

// The font sizes the Settings page offers, in its order. Any other fontSize
// is kept, but the page's size list then shows no selection.
inline constexpr std::array<int, 26> kFontSizeChoices = {6,  7,  8,  9,  10, 11, 12, 13, 14,
                                                         15, 16, 18, 20, 22, 24, 26, 28, 32,
                                                         36, 40, 48, 56, 64, 72, 80, 96};

// Clamps the numbers the settings table clamps, sets the icon library back to
// "Font Awesome" and records the breakpoint entry of the current breakpoint,
// as confirming the property sheet does.
void ApplySettingsLimits(CCorvaneExtension& object);
