/*
 * Draws the rounded panel and the transport buttons on a device context passed in by the caller. A
 * button is a panel rounded into a disc, with a glyph laid over it from lines, filled triangles or
 * open polylines. Pens and brushes are locals, so each function puts the previous ones back before
 * its own are destroyed.
 */
#include "preview/preview_shapes.h"

#include <algorithm>
#include <cstdint>

void FillRoundPanel(CDC& dc, const RECT& rect, int radius, COLORREF fill, COLORREF outline) {
  // For a 40 x 30 rectangle, radius 8 gives a diameter of 16, radius 400 gives 30, and radius 0
  // gives 2.
  const std::int64_t smaller =
      std::min<std::int64_t>(rect.right - rect.left, rect.bottom - rect.top);
  // In 64 bits, so that a huge radius still limits cleanly.
  const int diameter = static_cast<int>(
      std::max<std::int64_t>(std::min<std::int64_t>(2 * std::int64_t{radius}, smaller), 2));
  CBrush brush(fill);
  CPen pen(PS_SOLID, 1, outline);
  CBrush* oldBrush = dc.SelectObject(&brush);
  CPen* oldPen = dc.SelectObject(&pen);
  dc.RoundRect(rect.left, rect.top, rect.right, rect.bottom, diameter, diameter);
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
}

void DrawTransportButton(CDC& dc, const RECT& rect, TransportKind kind, COLORREF fill,
                         COLORREF outline, COLORREF glyph) {
  const int w = rect.right - rect.left;
  const int h = rect.bottom - rect.top;
  // The disc goes first because its fill would cover the glyph.
  FillRoundPanel(dc, rect, w / 2, fill, outline);

  CPen pen(PS_SOLID, std::max(w / 18, 1), glyph);
  CBrush brush(glyph);
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);

  // A 36 x 36 button gets insets of 9, an 18 x 18 glyph box and a pen 2 wide.
  const int insetX = std::max(w / 4, 5);
  const int insetY = std::max(h / 4, 5);
  const int left = rect.left + insetX;
  const int right = rect.right - insetX;
  const int top = rect.top + insetY;
  const int bottom = rect.bottom - insetY;
  const int mid = (top + bottom) / 2;

  switch (kind) {
    case TransportKind::kShuffle:
      dc.MoveTo(left, top + 2);
      dc.LineTo(right, bottom - 2);
      dc.MoveTo(left, bottom - 2);
      dc.LineTo(right, top + 2);
      break;
    case TransportKind::kPrevious: {
      dc.MoveTo(left, top);
      dc.LineTo(left, bottom);
      // The tip stops 2 pixels short of the bar's x position; kNext mirrors this on the right.
      const POINT triangle[] = {{right, top}, {left + 2, mid}, {right, bottom}};
      dc.Polygon(triangle, 3);
      break;
    }
    case TransportKind::kPlay: {
      const POINT triangle[] = {{left, top}, {right, mid}, {left, bottom}};
      dc.Polygon(triangle, 3);
      break;
    }
    case TransportKind::kNext: {
      dc.MoveTo(right, top);
      dc.LineTo(right, bottom);
      const POINT triangle[] = {{left, top}, {right - 2, mid}, {left, bottom}};
      dc.Polygon(triangle, 3);
      break;
    }
    case TransportKind::kLoop: {
      // Each polyline is a horizontal line ending in a short slanted stroke, the upper at the
      // right end and the lower at the left. Polyline does not fill, so only the pen shows.
      const POINT upper[] = {{left, top + 2}, {right, top + 2}, {right - 3, top - 1}};
      const POINT lower[] = {{right, bottom - 2}, {left, bottom - 2}, {left + 3, bottom + 1}};
      dc.Polyline(upper, 3);
      dc.Polyline(lower, 3);
      break;
    }
  }

  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}
