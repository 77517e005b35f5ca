// Which pixels a figure covers, worked out exactly so that a device context
// can paint them with nothing but solid runs and no antialiasing.
//
// The pixel model follows the original platform's device contexts:
//
// - Closed figures in a rectangle (left, top, right, bottom) cover the
//   pixels whose centres lie inside the figure inscribed in the continuous
//   box [left, right) x [top, bottom), so they stay inside the exclusive
//   rectangle. For a rounded rectangle each corner is a quarter of an
//   ellipse ellipseWidth by ellipseHeight (limited to the box); an ellipse
//   is a rounded rectangle whose corner ellipse is the whole box. Rows are
//   worked out from the top and the bottom alike and each row is mirrored
//   about the box's vertical centre line, so every figure is exactly
//   symmetric.
// - The outline of a closed figure lies inside it: a pen of width w takes
//   the pixels that w steps of erosion by the four neighbours remove, so a
//   1-pixel pen is the figure's pixels that have a horizontal or vertical
//   neighbour outside it (a thin, 8-connected line); a wider pen stays
//   inside the frame too, as the original's inside-frame pen style does,
//   rather than straddling it. The brush paints what is left. With a null
//   pen the figure's box is one pixel narrower and shorter and the brush
//   paints all of it, as on the original.
// - Polygon vertices name pixels. The fill takes each pixel (x, y) whose
//   point lies inside the polygon by the alternate (even-odd) rule; a point
//   on an edge counts for left and top edges and not for right and bottom
//   ones, so polygons that share an edge never overlap. The outline is drawn
//   over it as lines through the vertices, closed.
// - A line of width 1 is Bresenham's, from its first point up to but not
//   including its last. A wider line stamps a round dot of that diameter at
//   every point from the first to the last, the last included, which gives
//   round ends and joins; for an even width the dot's extra pixel lies to
//   the right and below.
#pragma once

#include <vector>

#include "platform/win_types.h"

// The pixels x0..x1-1 of row y.
struct PixelSpan {
  int y = 0;
  int x0 = 0;
  int x1 = 0;
  friend bool operator==(const PixelSpan&, const PixelSpan&) = default;
};
using SpanList = std::vector<PixelSpan>;

struct FigurePixels {
  SpanList fill;     // for the brush
  SpanList outline;  // for the pen
};

// The rectangle may be reversed; it is normalised first.
FigurePixels RoundRectPixels(RECT box, int ellipseWidth, int ellipseHeight, int penWidth,
                             bool nullPen);
FigurePixels EllipsePixels(RECT box, int penWidth, bool nullPen);
FigurePixels RectanglePixels(RECT box, int penWidth, bool nullPen);

// Fill spans of a polygon by the alternate rule (the outline is drawn as
// lines by the caller).
SpanList PolygonFillPixels(const POINT* points, int count);

// A line from one point to another, by the rules above.
SpanList LinePixels(POINT from, POINT to, int penWidth);
