/*
 * Keeps six layout numbers per breakpoint as one string with "|" between them, in a map keyed by
 * width. Storing and reading must list the six in the same order, since fields are matched by
 * position alone.
 */
#include "extension/corvane_extension.h"
#include "platform/text_helpers.h"

void ReadBreakpointValues(const CString& value, int& fontSize, int& dockPadding, int& trackPaddingX,
                          int& trackPaddingY, int& iconSize, int& coverSize) {
  int* targets[] = {&fontSize, &dockPadding, &trackPaddingX, &trackPaddingY, &iconSize, &coverSize};
  for (int i = 0; i < 6; ++i) {
    CString field = ExtractField(value, i, u'|');
    if (!field.IsEmpty()) *targets[i] = ParseLeadingInt(field);
  }
}

void CCorvaneExtension::StoreBreakpointData() {
  CString value;
  for (int v : {fontSize, dockPadding, trackPaddingX, trackPaddingY, iconSize, coverSize}) {
    if (!value.IsEmpty()) value += u'|';
    AppendInt(value, v);
  }
  breakpointData.SetAt(IntToString(currentBreakpoint), value);
}

void CCorvaneExtension::LoadBreakpointData(int width, int) {
  // Set before the lookup, so a width without an entry becomes current too and the values in place
  // stay.
  currentBreakpoint = width;
  const CString* value = breakpointData.PLookup(IntToString(width));
  if (!value || value->IsEmpty()) return;
  ReadBreakpointValues(*value, fontSize, dockPadding, trackPaddingX, trackPaddingY, iconSize,
                       coverSize);
}
