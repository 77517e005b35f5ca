#include "extension/settings_limits.h"

#include <algorithm>

#include "extension/corvane_extension.h"

void ApplySettingsLimits(CCorvaneExtension& object) {
  object.glassOpacity = std::clamp(object.glassOpacity, 0, 255);
  object.glassBlur = std::clamp(object.glassBlur, 0, 80);
  object.glassSaturation = std::clamp(object.glassSaturation, 0, 300);
  object.mobileBreakpoint = std::clamp(object.mobileBreakpoint, 320, 1600);
  object.iconSize = std::clamp(object.iconSize, 28, 72);
  object.iconLibrary = u"Font Awesome";
  object.StoreBreakpointData();
}
