/*
 * Dots the one-pixel edge of a rectangle through the given CDC, in a colour chosen by the
 * background's brightness.
 */
#include "dialogs/focus_rect.h"

void DrawFocusRect(CDC& dc, const RECT& r, COLORREF background) {
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return;
  // The weights add up to 1000, so luma stays within 0 to 255; grey 128 gives 128, hence black.
  const int luma =
      (299 * GetRValue(background) + 587 * GetGValue(background) + 114 * GetBValue(background)) /
      1000;
  const COLORREF color = luma >= 128 ? 0x00000000 : 0x00FFFFFF;
  for (int x = 0; x < width; x += 2) {
    dc.FillSolidRect(r.left + x, r.top, 1, 1, color);
    dc.FillSolidRect(r.left + x, r.bottom - 1, 1, 1, color);
  }
  for (int y = 0; y < height; y += 2) {
    dc.FillSolidRect(r.left, r.top + y, 1, 1, color);
    dc.FillSolidRect(r.right - 1, r.top + y, 1, 1, color);
  }
}
