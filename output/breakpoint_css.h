// Helpers of the breakpoint rules, shared with their tests.
#pragma once

#include "platform/cstring.h"

// The pixel text (no unit) for a font size in points; values above 72 give
// "12".
CString PointSizeToPx(int points);

// The icon-button size for a breakpoint of the given width: capped on narrow
// breakpoints by the stylesheet's small and tiny widths, unchanged otherwise
// (and for a width of 0 or less).
int BreakpointIconSize(int iconSize, int width, int mobileBreakpoint);
