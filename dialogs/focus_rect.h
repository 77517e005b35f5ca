// The dotted focus rectangle that the self-drawn controls put around the
// part that has the focus.
#pragma once

#include "platform/dc.h"

// Every other pixel of the rectangle's edge, in black or white, whichever
// stands out against the background colour (a plain inverse would vanish on
// mid grey).
void DrawFocusRect(CDC& dc, const RECT& rect, COLORREF background);
