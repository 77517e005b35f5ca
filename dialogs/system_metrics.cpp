/*
 * Answers metric and colour queries by asking Qt afresh on each call, so a change of style,
 * palette or screen shows in the next answer. An unknown index, a missing style or a missing
 * screen gives a fixed fallback instead of an error. ScreenDpi falls back to 96, the value at
 * which ScaleForDpi returns lengths unchanged.
 */
#include "dialogs/system_metrics.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QScreen>
#include <QStyle>

namespace {

int StyleMetric(QStyle::PixelMetric metric) {
  const QStyle* style = QApplication::style();
  return style != nullptr ? style->pixelMetric(metric) : 0;
}

// Alpha is dropped; only red, green and blue are passed on.
COLORREF ToColorRef(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

}  // namespace

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXEDGE:
    case SM_CYEDGE:
      return StyleMetric(QStyle::PM_DefaultFrameWidth);
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXHTHUMB:
    case SM_CYVTHUMB:
      return StyleMetric(QStyle::PM_ScrollBarExtent);
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      const QScreen* screen = QGuiApplication::primaryScreen();
      if (screen == nullptr) return 0;
      const QSize size = screen->geometry().size();
      return index == SM_CXSCREEN ? size.width() : size.height();
    }
    default:
      return 0;
  }
}

COLORREF GetSysColor(int index) {
  const QPalette palette = QApplication::palette();
  switch (index) {
    case COLOR_WINDOW:
      // The Active group is named outright, so the answer is the same whether or not the asking
      // control's window is active.
      return ToColorRef(palette.color(QPalette::Active, QPalette::Base));
    case COLOR_WINDOWTEXT:
      return ToColorRef(palette.color(QPalette::Active, QPalette::Text));
    case COLOR_HIGHLIGHT:
      return ToColorRef(palette.color(QPalette::Active, QPalette::Highlight));
    case COLOR_HIGHLIGHTTEXT:
      return ToColorRef(palette.color(QPalette::Active, QPalette::HighlightedText));
    case COLOR_BTNFACE:
      return ToColorRef(palette.color(QPalette::Active, QPalette::Button));
    case COLOR_BTNTEXT:
      return ToColorRef(palette.color(QPalette::Active, QPalette::ButtonText));
    case COLOR_BTNSHADOW:
      return ToColorRef(palette.color(QPalette::Active, QPalette::Dark));
    case COLOR_BTNHIGHLIGHT:
      return ToColorRef(palette.color(QPalette::Active, QPalette::Light));
    case COLOR_GRAYTEXT:
      // The one colour that is not read from the active group.
      return ToColorRef(palette.color(QPalette::Disabled, QPalette::Text));
    default:
      return 0;
  }
}

int ScreenDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return 96;
  const int dpi = qRound(screen->logicalDotsPerInchX());
  return dpi > 0 ? dpi : 96;
}

int ScaleForDpi(int length, int dpi) {
  if (dpi == 96) return length;
  double factor = dpi / 96.0;
  // 106 dpi gives 1.104 and takes 18 to 19.875, which rounds to 20; 105 dpi gives 1.094 and leaves
  // it at 18. A dpi below 96 ends up at 1 here too.
  if (factor < 1.1) factor = 1.0;
  return static_cast<int>(factor * length + 0.5);
}

QFont MessageFont() { return QApplication::font(); }

QRect ScreenRectAt(const QPoint& point) {
  const QScreen* screen = QGuiApplication::screenAt(point);
  // A point in a gap between screens, or outside them all, belongs to none.
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry() : QRect();
}
