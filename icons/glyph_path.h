// From a glyph outline to SVG path data: integer points, the moves that put
// the glyph in the 1024 by 1024 box, and the path text. Pure functions of
// point lists; the outline engine is glyph_outline.h.
#pragma once

#include <cstdint>
#include <vector>

#include "icons/glyph_outline.h"
#include "platform/cstring.h"

// Side of the box the glyph is placed in; the markup's view box is
// 0 0 1024 1024.
inline constexpr int kGlyphBox = 1024;

struct CPathPoint {
  int x;
  int y;
};

struct CGlyphPath {
  std::vector<CPathPoint> points;
  std::vector<std::uint8_t> types;  // as in glyph_outline.h
};

// A coordinate rounded to the nearest integer, halves upwards.
int RoundCoordinate(double value);

// The outline's points rounded, then moved so that their smallest x and
// smallest y become 0. Each smallest value is searched from 1000 upwards, so a
// glyph lying wholly beyond 1000 is moved by 1000 only. Types are unchanged.
// False, with an empty path, when the outline has no points.
bool BuildGlyphPath(const CGlyphOutline& outline, CGlyphPath& path);

// Centres the path in the box: when its bounding box (over all points,
// control points included) fits the box's width, every point moves by half
// the free width and half the free height, from the width and height alone,
// and is rounded again. A path wider than the box stays put, whatever its
// height. A glyph exactly as wide as the box (a full-em icon such as
// "random") is still centred vertically, so it sits level with its
// neighbours in the player's buttons.
void CentreGlyphPath(CGlyphPath& path);

// SVG path data: "M" starts a figure ("Z " first when one is open), "L" a
// line, "C" a Bézier triple with its points separated by ", "; a line marked
// closed appends "Z ". Only the first type of a triple is read, so a figure
// ending in a Bézier is closed by the next "M". A triple cut short by the end
// of the list is not written. Unknown types write nothing.
CString WritePathData(const CGlyphPath& path);
