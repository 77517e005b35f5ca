// The two figures the mock-up is built from: a rounded glass panel and a
// round transport button with its glyph. Both select back what they select
// and free what they create.
#pragma once

#include "platform/dc.h"

// A rounded rectangle filled with a solid brush of the fill colour and
// outlined with a 1-pixel solid pen of the outline colour. The corner
// ellipse is 2 * radius across, but no more than the rectangle's smaller
// side and no less than 2.
void FillRoundPanel(CDC& dc, const RECT& rect, int radius, COLORREF fill, COLORREF outline);

enum class TransportKind { kShuffle, kPrevious, kPlay, kNext, kLoop };

// A circle (a panel whose radius is half the width) and the kind's glyph in
// the glyph colour, drawn with a pen width / 18 wide (at least 1) in a box
// inset by a quarter of each side (at least 5).
void DrawTransportButton(CDC& dc, const RECT& rect, TransportKind kind, COLORREF fill,
                         COLORREF outline, COLORREF glyph);
