/*
 * Clamps the table's limited numbers in place, then resets the icon library and stores the
 * breakpoint entry.
 */
#include "extension/settings_limits.h"

#include <algorithm>

#include "extension/corvane_extension.h"
#include "extension/settings_fields.h"

void ApplySettingsLimits(CCorvaneExtension& object) {
  for (const SettingsField& field : SettingsFields()) {
    if (field.clamped) {
      object.*field.integer = std::clamp(object.*field.integer, field.lower, field.upper);
    }
  }
  object.iconLibrary = u"Font Awesome";
  // Comes last so the entry holds clamped values.
  object.StoreBreakpointData();
}
