// The limits applied when the user confirms the settings: the property sheet's
// OK and the host's editing commands share them.
#pragma once

class CCorvaneExtension;

// Clamps the five limited numbers, sets the icon library back to
// "Font Awesome" and records the breakpoint entry of the current breakpoint,
// as confirming the property sheet does.
void ApplySettingsLimits(CCorvaneExtension& object);
