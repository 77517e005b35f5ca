// The outline engine's side of the glyph-to-path seam: a glyph laid out at a
// given em size becomes figures of points with one type byte per point, x to
// the right and y downward. Everything after that (moves, rounding, centring,
// path text) works on these lists alone, so it is tested on hand-made ones.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/cstring.h"

// Point types: the low bits give the kind; kPathClose marks the last point
// of a closed figure; the marker bits are carried but never acted on.
inline constexpr std::uint8_t kPathStart = 0;
inline constexpr std::uint8_t kPathLine = 1;
inline constexpr std::uint8_t kPathBezier = 3;
inline constexpr std::uint8_t kPathMarkerBits = 0x30;
inline constexpr std::uint8_t kPathClose = 0x80;

struct CPathPointF {
  double x;
  double y;
};

struct CGlyphOutline {
  std::vector<CPathPointF> points;
  std::vector<std::uint8_t> types;
};

// The outline of the code point's glyph in face 0 of the font file, laid out
// at the em size inside a 1000 by 1000 layout box (the advance centred
// horizontally, the line's ascent plus descent centred vertically). Each
// contour is one figure: a start point, then lines (one point each) and
// cubic Bézier segments (three points each; quadratic segments are raised to
// cubic), the last point marked closed. False, with nothing in the outline,
// when the file does not open as a font or the font has no glyph for the code
// point; a glyph without contours gives true and no points.
bool LoadGlyphOutline(const CString& fontFile, char32_t codePoint, double emSize,
                      CGlyphOutline& outline);
