/*
 * Paints, lays out and runs a pop-up colour grid with a custom entry below it. Free functions do
 * the geometry, hit testing, key movement and drawing from a PaletteLayout and a PaletteLook, and
 * the widget supplies both from its own state. Mouse moves and arrow keys go through MakeHot,
 * which redraws the affected entries in an off-screen image and emits pickHover; paintEvent only
 * copies that image. Releases, keys, outside closes and loss of the application's active state all
 * meet in End, which settles the colour, emits the final signal and closes the window. The flags
 * ended_ and dialogOpen_ keep End from running twice or during the colour dialog.
 */
#include "dialogs/color_palette_wnd.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "dialogs/system_metrics.h"
#include "extension/named_colors.h"
#include "platform/qt_dc.h"

namespace {

constexpr int kCellCount = kNamedColorCount;

// RECT's right and bottom lie one past the last pixel, so the differences are the width and height
// QRect expects.
QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// A one-pixel frame just inside the rectangle.
void FrameRect(CDC& dc, const RECT& r, COLORREF color) {
  CPen pen(PS_SOLID, 1, color);
  CPen* oldPen = dc.SelectObject(&pen);
  // The null brush leaves the interior untouched, so the frame can be drawn over a finished fill.
  CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
  dc.Rectangle(&r);
  // The previous pen goes back before the local one is destroyed at the end of the function; the
  // other drawing helpers keep the same order.
  dc.SelectObject(oldPen);
  dc.SelectObject(static_cast<CBrush*>(oldBrush));
}

void HorizontalLine(CDC& dc, int x, int y, int length, COLORREF color) {
  CPen pen(PS_SOLID, 1, color);
  CPen* oldPen = dc.SelectObject(&pen);
  dc.MoveTo(x, y);
  dc.LineTo(x + length, y);
  dc.SelectObject(oldPen);
}

// Fills the whole square before drawing the swatch, which also wipes an earlier lit state. That is
// why a single cell can be repainted without its neighbours. The caller must pass a valid cell,
// since it indexes the colour table unchecked.
void PaintCell(CDC& dc, const PaletteLayout& layout, const PaletteLook& look, int cell) {
  RECT r = PaletteCellRect(layout, cell);
  const bool lit = cell == look.hot || cell == look.chosen;
  dc.FillSolidRect(&r, lit ? kPaletteLitFill : look.window);
  if (lit) FrameRect(dc, r, kPaletteLitFrame);
  // Palette devices are gone; the swatch takes the row's colour directly.
  const int inset = layout.margin + 1;
  // With an 18-pixel cell and a margin of 1 the inset is 2, which leaves a 14-pixel swatch with
  // the lit fill and frame visible around it.
  r = RECT{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
  CPen pen(PS_SOLID, 1, look.shadow);
  CBrush brush(namedColorTable[cell].color);
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  dc.Rectangle(&r);
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
}

void PaintCustomEntry(CDC& dc, const PaletteLayout& layout, const PaletteLook& look) {
  const RECT& custom = layout.customRect;
  const int m = layout.margin;
  RECT r = custom;
  // The fill starts below the separator: with a margin of 1 the two lines take the rows at
  // custom.top and custom.top + 1, and the fill begins at custom.top + 2.
  r.top += 2 * m;
  dc.FillSolidRect(&r, look.window);
  // Etched separator along the entry's top.
  const int length = custom.right - custom.left - 4 * m;
  HorizontalLine(dc, custom.left + 2 * m, custom.top, length, look.shadow);
  HorizontalLine(dc, custom.left + 2 * m, custom.top + 1, length, look.highlight);
  r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  const bool lit = look.hot == kCustomEntry || look.chosen == kCustomEntry;
  dc.FillSolidRect(&r, lit ? kPaletteLitFill : look.window);
  if (lit) FrameRect(dc, r, kPaletteLitFrame);
  // The lit fill is always light, so its text stays dark whatever the theme.
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  const COLORREF oldColor = dc.SetTextColor(lit ? 0x00000000 : look.windowText);
  // DT_NOPREFIX draws an ampersand in the text as it is, and DT_VCENTER works only together with
  // DT_SINGLELINE.
  dc.DrawText(look.customText, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  dc.SetTextColor(oldColor);
  dc.SetBkMode(oldMode);
}

}  // namespace

// Sizes the grid first, widens the window if the custom text needs more room, then moves the
// result onto the screen. If scaling leaves the values unchanged, an edge of 1 and a text height
// of 16 give a grid of 14 * 18 + 2 = 254 by 182 pixels, a text box of 22 and a window height of
// 182 + 22 + 3 = 207.
PaletteLayout LayOutPalette(POINT at, int dpi, int edge, SIZE textSize, const RECT& screen,
                            int ownerHeight) {
  PaletteLayout layout;
  const int m = ScaleForDpi(edge, dpi);
  int cell = ScaleForDpi(18, dpi);
  // A wide edge must not swallow the swatch: unscaled, a margin of 6 leaves 18 - 12 - 2 = 4, below
  // the minimum of 5, so the cell grows to 5 + 2 + 12 = 19.
  if (cell - 2 * m - ScaleForDpi(2, dpi) < ScaleForDpi(5, dpi))
    cell = ScaleForDpi(5, dpi) + ScaleForDpi(2, dpi) + 2 * m;
  layout.cellSize = cell;
  layout.margin = m;

  const int textWidth = textSize.cx + 2 * m;
  const int textBoxHeight = textSize.cy + 4 * m + ScaleForDpi(2, dpi);
  int width = kPaletteColumns * cell + 2 * m;
  const int gridHeight = kPaletteRows * cell + 2 * m;
  if (textWidth > width) width = textWidth;
  layout.customRect = RECT{m, gridHeight, width - m, gridHeight + m + textBoxHeight};
  const int height = gridHeight + textBoxHeight + 3 * m;

  RECT w{at.x, at.y, at.x + width, at.y + height};
  // A popup 254 wide opened at x = 1800 on a screen ending at 1920 has an excess of 134 and moves
  // to x = 1666.
  if (w.right > screen.right) {
    const int excess = w.right - screen.right;
    w.left -= excess;
    w.right -= excess;
  }
  // The left edge is tested after the right one, so a popup wider than the screen ends up aligned
  // with the left edge.
  if (w.left < screen.left) {
    w.right += screen.left - w.left;
    w.left = screen.left;
  }
  if (w.bottom > screen.bottom) {
    // Moving up by both heights puts the popup's bottom at the owner's top, provided the given
    // point was the owner's bottom edge.
    w.top -= height + ownerHeight;
    w.bottom -= height + ownerHeight;
  }
  layout.windowRect = w;
  return layout;
}

// Cells are numbered along the rows: cell 17 is column 3 of row 1, so with 18-pixel cells and a
// margin of 1 its left is 55 and its top 19.
RECT PaletteCellRect(const PaletteLayout& layout, int cell) {
  const int left = (cell % kPaletteColumns) * layout.cellSize + layout.margin;
  const int top = (cell / kPaletteColumns) * layout.cellSize + layout.margin;
  return RECT{left, top, left + layout.cellSize, top + layout.cellSize};
}

int PaletteEntryAt(const PaletteLayout& layout, POINT client) {
  // Both tests use the point less the margin, the custom entry's too.
  const POINT p{client.x - layout.margin, client.y - layout.margin};
  if (Contains(layout.customRect, p)) return kCustomEntry;
  // A layout that has not been computed yet has a cell size of zero, which would divide by zero
  // below.
  if (layout.cellSize <= 0) return kNoEntry;
  const int column = p.x / layout.cellSize;
  const int row = p.y / layout.cellSize;
  if (row < 0 || row >= kPaletteRows || column < 0 || column >= kPaletteColumns) return kNoEntry;
  const int cell = row * kPaletteColumns + column;
  return cell < kCellCount ? cell : kNoEntry;
}

// The custom entry acts as a stop between the grid's end and its start: down or right from it
// leads to the first cell, up or left to the last. With nothing hot, any arrow goes to the custom
// entry.
int PaletteArrowTarget(int hot, PaletteArrow arrow) {
  const bool forward = arrow == PaletteArrow::kDown || arrow == PaletteArrow::kRight;
  if (hot == kCustomEntry) return forward ? 0 : kCellCount - 1;
  if (hot < 0 || hot >= kCellCount) return kCustomEntry;
  const int row = hot / kPaletteColumns;
  const int column = hot % kPaletteColumns;
  switch (arrow) {
    case PaletteArrow::kDown:
      return row < kPaletteRows - 1 ? hot + kPaletteColumns : kCustomEntry;
    case PaletteArrow::kUp:
      return row > 0 ? hot - kPaletteColumns : kCustomEntry;
    case PaletteArrow::kRight:
      if (column < kPaletteColumns - 1) return hot + 1;
      // Right at a row's end continues on the next row, so 13 leads to 14, and left from 14 leads
      // back to 13; only the grid's outer ends lead to the custom entry.
      return row < kPaletteRows - 1 ? (row + 1) * kPaletteColumns : kCustomEntry;
    case PaletteArrow::kLeft:
      if (column > 0) return hot - 1;
      return row > 0 ? (row - 1) * kPaletteColumns + kPaletteColumns - 1 : kCustomEntry;
  }
  return kCustomEntry;
}

int PaletteChosenEntry(COLORREF color) {
  for (int i = 0; i < kCellCount; ++i) {
    if (namedColorTable[i].color == color) return i;
  }
  return kCustomEntry;
}

void PaintPaletteEntry(CDC& dc, const PaletteLayout& layout, const PaletteLook& look, int entry) {
  if (entry == kCustomEntry)
    PaintCustomEntry(dc, layout, look);
  else if (entry >= 0 && entry < kCellCount)
    PaintCell(dc, layout, look, entry);
}

void PaintPalette(CDC& dc, const PaletteLayout& layout, const PaletteLook& look) {
  const RECT& w = layout.windowRect;
  const RECT client{0, 0, w.right - w.left, w.bottom - w.top};
  dc.FillSolidRect(&client, look.window);
  for (int i = 0; i < kCellCount; ++i) PaintCell(dc, layout, look, i);
  PaintCustomEntry(dc, layout, look);
  // The border comes last so that no fill can cover it.
  FrameRect(dc, client, look.shadow);
}

CColorPaletteWnd::CColorPaletteWnd(int x, int y, COLORREF initialColor, QWidget* owner,
                                   const CString& customText)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint),
      dpi_(ScreenDpi()),
      customText_(customText),
      initialColor_(initialColor),
      selectedColor_(initialColor),
      owner_(owner) {
  // The close() in End therefore also destroys the object, so owners must not keep using the
  // pointer after the final signal.
  setAttribute(Qt::WA_DeleteOnClose);
  // Without tracking, Qt sends move events only while a button is down, and hovering would not
  // light anything.
  setMouseTracking(true);
  // The font is set before the text is measured, and the render functions hand the same font to
  // their painters, so the measured width fits what is drawn.
  setFont(MessageFont());

  const QFontMetrics metrics(font());
  const QString text = QString::fromUtf16(customText_.GetString(), customText_.GetLength());
  const SIZE textSize{metrics.horizontalAdvance(text), metrics.height()};
  const QRect screen = ScreenRectAt(QPoint(x, y));
  // QRect::right() is left + width - 1, so the exclusive edges are computed from the size instead.
  const RECT screenRect{screen.left(), screen.top(), screen.left() + screen.width(),
                        screen.top() + screen.height()};
  const int ownerHeight = owner != nullptr ? owner->frameGeometry().height() : 0;
  layout_ = LayOutPalette(POINT{x, y}, dpi_, GetSystemMetrics(SM_CXEDGE), textSize, screenRect,
                          ownerHeight);
  chosen_ = PaletteChosenEntry(initialColor);
  // Another application taking the screen cancels the popup.
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive) End(false);
          });
  // The geometry comes before RenderAll, which takes the image's size from the widget.
  setGeometry(ToQRect(layout_.windowRect));
  RenderAll();
  show();
}

CColorPaletteWnd::~CColorPaletteWnd() = default;

PaletteLook CColorPaletteWnd::Look() const {
  PaletteLook look;
  look.hot = hot_;
  look.chosen = chosen_;
  look.window = GetSysColor(COLOR_WINDOW);
  look.windowText = GetSysColor(COLOR_WINDOWTEXT);
  look.shadow = GetSysColor(COLOR_BTNSHADOW);
  look.highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  look.customText = customText_;
  return look;
}

void CColorPaletteWnd::RenderAll() {
  const qreal ratio = devicePixelRatioF();
  // The image is held in device pixels, while its ratio lets the painting code go on using layout
  // coordinates: at a ratio of 2, a 254 by 207 window gets a 508 by 414 image.
  buffer_ = QImage(size() * ratio, QImage::Format_RGB32);
  buffer_.setDevicePixelRatio(ratio);
  QPainter painter(&buffer_);
  painter.setFont(font());
  CQtDC dc(painter);
  PaintPalette(dc, layout_, Look());
}

void CColorPaletteWnd::RenderEntry(int entry) {
  if (entry == kNoEntry) return;
  {
    QPainter painter(&buffer_);
    painter.setFont(font());
    CQtDC dc(painter);
    PaintPaletteEntry(dc, layout_, Look(), entry);
  }
  update(ToQRect(EntryRect(entry)));
}

RECT CColorPaletteWnd::EntryRect(int entry) const {
  return entry == kCustomEntry ? layout_.customRect : PaletteCellRect(layout_, entry);
}

void CColorPaletteWnd::paintEvent(QPaintEvent* event) {
  // The sizes differ when the window or its pixel ratio has changed since the last rendering.
  if (buffer_.size() != size() * devicePixelRatioF()) RenderAll();
  // One copy of the finished picture, so nothing flickers.
  QPainter painter(this);
  // The source rectangle counts image pixels, so the exposed area is scaled by the ratio.
  painter.drawImage(event->rect(), buffer_,
                    QRectF(event->rect().topLeft() * devicePixelRatioF(),
                           event->rect().size() * devicePixelRatioF()));
}

bool CColorPaletteWnd::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ToolTip: {
      // The tooltips read the same table as the grid.
      auto* help = static_cast<QHelpEvent*>(event);
      const POINT p{help->pos().x(), help->pos().y()};
      for (int i = 0; i < kCellCount; ++i) {
        const RECT cell = PaletteCellRect(layout_, i);
        if (Contains(cell, p)) {
          QToolTip::showText(help->globalPos(), QString::fromUtf16(namedColorTable[i].name), this,
                             ToQRect(cell));
          return true;
        }
      }
      // Between cells and over the custom entry no tooltip applies, so one still showing is taken
      // away.
      QToolTip::hideText();
      event->ignore();
      return true;
    }
    case QEvent::PaletteChange:
    case QEvent::FontChange:
      // The image still holds the old colours or font, so it is rendered anew before the repaint.
      RenderAll();
      update();
      break;
    default:
      break;
  }
  // The palette messages of old palette-based screens have no counterpart
  // here; every screen Qt draws on shows true colours.
  return QWidget::event(event);
}

void CColorPaletteWnd::MakeHot(int entry) {
  if (hot_ == kCustomEntry || (hot_ >= 0 && hot_ < kCellCount)) {
    const int old = hot_;
    // Look() reads hot_, so it must be cleared before the old entry is drawn, or that entry would
    // stay lit. The chosen entry remains lit either way.
    hot_ = kNoEntry;
    RenderEntry(old);
  }
  hot_ = entry;
  RenderEntry(entry);
  if (entry == kCustomEntry) {
    // The custom entry has no colour of its own yet, so the hover reports the initial one.
    emit pickHover(initialColor_, 0);
  } else if (entry >= 0 && entry < kCellCount) {
    selectedColor_ = namedColorTable[entry].color;
    emit pickHover(selectedColor_, 0);
  }
}

void CColorPaletteWnd::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const int entry = PaletteEntryAt(layout_, POINT{pos.x(), pos.y()});
  // Moving within one entry sends no repeated signal, and moving over a gap leaves the last entry
  // hot.
  if (entry != kNoEntry && entry != hot_) MakeHot(entry);
  QWidget::mouseMoveEvent(event);
}

void CColorPaletteWnd::mousePressEvent(QMouseEvent* event) {
  // A press decides nothing, not even outside: the release ends the popup.
  // (Qt would close a popup on a press outside it.)
  event->accept();
}

void CColorPaletteWnd::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint global = event->globalPosition().toPoint();
  // Any point inside the window accepts whatever entry is hot, without a new hit test; a release
  // outside cancels.
  End(ToQRect(layout_.windowRect).contains(global));
}

void CColorPaletteWnd::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Down:
      MakeHot(PaletteArrowTarget(hot_, PaletteArrow::kDown));
      break;
    case Qt::Key_Up:
      MakeHot(PaletteArrowTarget(hot_, PaletteArrow::kUp));
      break;
    case Qt::Key_Right:
      MakeHot(PaletteArrowTarget(hot_, PaletteArrow::kRight));
      break;
    case Qt::Key_Left:
      MakeHot(PaletteArrowTarget(hot_, PaletteArrow::kLeft));
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      End(true);
      break;
    case Qt::Key_Escape:
      selectedColor_ = initialColor_;
      End(false);
      break;
    default:
      // Any other key stops here too: the popup has the keyboard, and the
      // dialog behind it must not act on keys meant for the popup.
      break;
  }
  event->accept();
}

void CColorPaletteWnd::closeEvent(QCloseEvent* event) {
  // Closed from outside (the window system, or Qt closing popups because
  // another window opens): that is a cancel, reported like any other.
  if (!ended_) End(false);
  // End does nothing while the dialog runs, so the close is refused as well; accepting it would
  // delete this window, the dialog's parent, during exec().
  if (dialogOpen_) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

bool CColorPaletteWnd::RunColorDialog(COLORREF& color) {
  // Qt closes every popup when another window opens, and a popup would keep
  // the dialog's mouse and keys; the popup therefore stays on the screen as
  // a plain frameless window while the dialog runs.
  const QRect where = geometry();
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  setGeometry(where);
  // setWindowFlags hides a visible widget, so it has to be shown again at the saved position.
  show();
  // A COLORREF keeps red in its lowest byte, so 0x00C2F1FC is red FC, green F1 and blue C2; the
  // components are passed on one by one.
  QColorDialog dialog(QColor(GetRValue(color), GetGValue(color), GetBValue(color)), this);
  dialog.setWindowTitle(tr("Color"));
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (ok) {
    const QColor chosen = dialog.selectedColor();
    color = RGB(chosen.red(), chosen.green(), chosen.blue());
  }
  return ok;
}

void CColorPaletteWnd::End(bool accept) {
  // One ending per popup; one that arrives while the dialog runs (the
  // application losing the screen, say) is dropped, so the owner never hears
  // two final answers.
  if (ended_ || dialogOpen_) return;
  if (!accept) {
    selectedColor_ = initialColor_;
  } else if (hot_ == kCustomEntry) {
    // Set before RunColorDialog, because changing the window and opening the dialog can themselves
    // bring close or activation events that lead back here.
    dialogOpen_ = true;
    COLORREF color = initialColor_;
    if (RunColorDialog(color)) {
      selectedColor_ = color;
    } else {
      accept = false;
      selectedColor_ = initialColor_;
    }
    dialogOpen_ = false;
  }
  // Set before the signal and close(), since closeEvent would otherwise call End again and report
  // a second, cancelled ending.
  ended_ = true;
  if (accept)
    emit pickAccept(selectedColor_, 0);
  else
    emit pickCancel(selectedColor_, 0);
  close();
}
