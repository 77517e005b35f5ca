// CPlayerSettings: the values of the player's settings, one member per row
// of the settings table (extension/settings_table.h). CCorvaneExtension holds
// them as its own members; the Settings page keeps a working copy.
#pragma once

#include "extension/settings_table.h"
#include "platform/cstring.h"
#include "platform/win_types.h"

struct CPlayerSettings {
#define LUMORA_SETTING_MEMBER(name, type, ...) type name{};
  LUMORA_SETTINGS(LUMORA_SETTING_MEMBER)
#undef LUMORA_SETTING_MEMBER
};
