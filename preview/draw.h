// The design-view mock-up of the player: a drop shadow, a rounded glass
// panel, a cover tile with a record disc, three lines of text, five round
// transport buttons, a bar waveform and a progress bar. Nothing in it moves
// or reacts; it is a plain function of the device context, the rectangle and
// the settings, and keeps nothing between calls.
#pragma once

#include "platform/dc.h"

class CCorvaneExtension;

// Draws into rect (normalised first) with the device context's current font.
// A rectangle narrower than 80 or lower than 60 draws nothing. Puts back the
// text colour, background mode and background colour, and selects back every
// pen and brush it selects.
void DrawPlayerPreview(CDC& dc, const RECT& rect, const CCorvaneExtension& settings);
