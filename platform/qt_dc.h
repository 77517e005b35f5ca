// CQtDC: the device context over a QPainter, for widgets and images.
//
// Figures are painted as solid pixel runs worked out by platform/raster.h,
// with no antialiasing, so every pixel lands where the original platform's
// device context puts it; the painter's own rasteriser is not used for them.
// Text goes through Qt: its font metrics place and elide it, and glyphs are
// drawn as the painter draws them. The painter's font when the device
// context is made is the device's default font.
//
// Only this header and its source see Qt's drawing classes by name; code that
// draws takes a CDC.
#pragma once

#include <memory>

#include "platform/dc.h"
#include "platform/raster.h"

class QPainter;
class QFont;

class CQtDC : public CDC {
 public:
  // The painter must stay active for the device context's life. Its
  // transform and clip apply as usual.
  explicit CQtDC(QPainter& painter);
  ~CQtDC() override;

  using CDC::Ellipse;
  using CDC::FillSolidRect;
  using CDC::Rectangle;
  using CDC::RoundRect;

  BOOL LineTo(int x, int y) override;
  BOOL Polyline(const POINT* points, int count) override;
  BOOL Rectangle(int left, int top, int right, int bottom) override;
  BOOL RoundRect(int left, int top, int right, int bottom, int ellipseWidth,
                 int ellipseHeight) override;
  BOOL Ellipse(int left, int top, int right, int bottom) override;
  BOOL Polygon(const POINT* points, int count) override;
  void FillSolidRect(const RECT* rect, COLORREF color) override;
  int DrawText(const CString& text, RECT* rect, UINT format) override;
  SIZE GetTextExtent(const CString& text) override;
  int GetDeviceCaps(int index) const override;

 private:
  void PaintFigure(const FigurePixels& pixels);
  void PaintLine(POINT from, POINT to);
  // The QFont for the selected font.
  QFont CurrentFont() const;

  QPainter& painter_;
  std::unique_ptr<QFont> defaultFont_;
};
