/*
 * Draws device context calls on a QPainter owned by the caller. Shapes and lines are first worked
 * out as horizontal pixel spans, then painted as one-pixel-high rectangles, so the painter's own
 * pen and brush play no part in them. Text goes through Qt's fonts: the selected LOGFONTW becomes
 * a QFont, is measured for the painter's device, and is then placed by the format flags. Pen,
 * brush, colours and current position come from the CDC base class, and the painter must outlive
 * this object.
 */
#include "platform/qt_dc.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QString>
#include <algorithm>

namespace {

QColor ToQColor(COLORREF color) {
  return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

QString ToQString(const CString& text) {
  return QString::fromUtf16(text.GetString(), text.GetLength());
}

LOGFONTW LogFontOf(const QFont& font, QPaintDevice* device) {
  LOGFONTW log{};
  // The character height in pixels on this device, as a negative height.
  const QFont onDevice = device != nullptr ? QFont(font, device) : font;
  // Kept at 1 pixel or more, since a height of 0 would ask for the default size instead.
  log.lfHeight = -std::max(QFontInfo(onDevice).pixelSize(), 1);
  log.lfWeight = font.weight();
  log.lfItalic = font.italic() ? 1 : 0;
  log.lfUnderline = font.underline() ? 1 : 0;
  log.lfStrikeOut = font.strikeOut() ? 1 : 0;
  const std::u16string family = font.family().toStdU16String();
  SetFaceName(log, family.c_str());
  return log;
}

// Removes mnemonic markers: "&&" stands for "&", and "&" before another
// character marks it. Returns the marked character's index or -1.
int StripPrefix(QString& text) {
  QString out;
  int marked = -1;
  for (int i = 0; i < text.size(); ++i) {
    // "&File && &Open" becomes "File & Open" with index 7, the place of the O in the stripped
    // text. The last marker wins, and a lone "&" at the end stays as text.
    if (text[i] == u'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != u'&') marked = static_cast<int>(out.size());
    }
    out += text[i];
  }
  text = out;
  return marked;
}

}  // namespace

CQtDC::CQtDC(QPainter& painter)
    : CDC(LogFontOf(painter.font(), painter.device())),
      painter_(painter),
      defaultFont_(std::make_unique<QFont>(painter.font())) {
  // Spans are whole pixels, so smoothing must be off to keep edges hard. The hint stays changed on
  // the caller's painter.
  painter_.setRenderHint(QPainter::Antialiasing, false);
}

CQtDC::~CQtDC() = default;

void CQtDC::PaintFigure(const FigurePixels& pixels) {
  // The fill goes first so that the outline lies on top where the two meet.
  if (!Brush().IsNull()) {
    const QColor fill = ToQColor(Brush().color);
    // Spans leave out their right end: x0 = 3 and x1 = 7 paint columns 3 to 6.
    for (const PixelSpan& s : pixels.fill)
      painter_.fillRect(QRect(s.x0, s.y, s.x1 - s.x0, 1), fill);
  }
  if (!Pen().IsNull()) {
    const QColor outline = ToQColor(Pen().color);
    for (const PixelSpan& s : pixels.outline)
      painter_.fillRect(QRect(s.x0, s.y, s.x1 - s.x0, 1), outline);
  }
}

void CQtDC::PaintLine(POINT from, POINT to) {
  if (Pen().IsNull()) return;
  const QColor color = ToQColor(Pen().color);
  for (const PixelSpan& s : LinePixels(from, to, Pen().width))
    painter_.fillRect(QRect(s.x0, s.y, s.x1 - s.x0, 1), color);
}

BOOL CQtDC::LineTo(int x, int y) {
  // The line starts at the old position, so it must be painted before the position moves. With a
  // null pen nothing is painted, but the position still moves.
  PaintLine(GetCurrentPosition(), POINT{x, y});
  SetPosition(x, y);
  return TRUE;
}

BOOL CQtDC::Polyline(const POINT* points, int count) {
  if (points == nullptr || count < 2) return FALSE;
  for (int i = 0; i + 1 < count; ++i) PaintLine(points[i], points[i + 1]);
  return TRUE;
}

BOOL CQtDC::Rectangle(int left, int top, int right, int bottom) {
  PaintFigure(RectanglePixels(RECT{left, top, right, bottom}, Pen().width, Pen().IsNull()));
  return TRUE;
}

BOOL CQtDC::RoundRect(int left, int top, int right, int bottom, int ellipseWidth,
                      int ellipseHeight) {
  PaintFigure(RoundRectPixels(RECT{left, top, right, bottom}, ellipseWidth, ellipseHeight,
                              Pen().width, Pen().IsNull()));
  return TRUE;
}

BOOL CQtDC::Ellipse(int left, int top, int right, int bottom) {
  PaintFigure(EllipsePixels(RECT{left, top, right, bottom}, Pen().width, Pen().IsNull()));
  return TRUE;
}

BOOL CQtDC::Polygon(const POINT* points, int count) {
  if (points == nullptr || count < 2) return FALSE;
  if (!Brush().IsNull()) {
    const QColor fill = ToQColor(Brush().color);
    for (const PixelSpan& s : PolygonFillPixels(points, count))
      painter_.fillRect(QRect(s.x0, s.y, s.x1 - s.x0, 1), fill);
  }
  // The remainder closes the figure: with three points, the last segment runs from point 2 back to
  // point 0.
  for (int i = 0; i < count; ++i) PaintLine(points[i], points[(i + 1) % count]);
  return TRUE;
}

void CQtDC::FillSolidRect(const RECT* rect, COLORREF color) {
  const RECT r = NormalizedRect(*rect);
  painter_.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), ToQColor(color));
  // The fill colour stays behind as the background colour, which a later opaque DrawText paints
  // behind its text.
  SetBkColorQuietly(color & 0x00FFFFFF);
}

QFont CQtDC::CurrentFont() const {
  // The painter's first font is returned whole, because a LOGFONTW would lose details such as
  // letter spacing or a family name beyond 31 characters.
  if (IsDefaultFont()) return *defaultFont_;
  const LOGFONTW& log = Font();
  QFont font(QString::fromUtf16(log.lfFaceName));
  if (log.lfHeight < 0) {
    font.setPixelSize(-log.lfHeight);
  } else if (log.lfHeight > 0) {
    // A positive height is the whole cell: scale the character height so
    // that ascent plus descent comes out at it.
    font.setPixelSize(log.lfHeight);
    // For a height of 20, if a 20-pixel font has a cell of 24, the size becomes 20 * 20 / 24 = 16.
    const int cell = QFontMetrics(font, painter_.device()).height();
    if (cell > 0) font.setPixelSize(std::max(1, log.lfHeight * log.lfHeight / cell));
  } else {
    // QFontInfo gives a pixel size even when the default font was set in points.
    font.setPixelSize(std::max(1, QFontInfo(*defaultFont_).pixelSize()));
  }
  // A weight of 0 means no preference and becomes normal; others are held to Qt's range of 1 to
  // 1000.
  font.setWeight(log.lfWeight <= 0
                     ? QFont::Normal
                     : static_cast<QFont::Weight>(std::clamp<int>(log.lfWeight, 1, 1000)));
  font.setItalic(log.lfItalic != 0);
  font.setUnderline(log.lfUnderline != 0);
  font.setStrikeOut(log.lfStrikeOut != 0);
  return font;
}

int CQtDC::DrawText(const CString& source, RECT* rect, UINT format) {
  if (rect == nullptr) return 0;
  QString text = ToQString(source);
  // Markers are removed before measuring, so they add nothing to the width.
  const int marked = (format & DT_NOPREFIX) ? -1 : StripPrefix(text);
  const QFont font = CurrentFont();
  const QFontMetrics metrics(font, painter_.device());
  const RECT box = *rect;
  const int boxWidth = box.right - box.left;
  const int boxHeight = box.bottom - box.top;

  // Vertical placement and the ellipsis are handled just for single lines, further down; this
  // branch aligns to the top.
  if (!(format & DT_SINGLELINE)) {
    // Several lines: Qt wraps at words; placement within the box is Qt's.
    int flags = Qt::TextExpandTabs;
    if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
    flags |= (format & DT_CENTER)  ? Qt::AlignHCenter
             : (format & DT_RIGHT) ? Qt::AlignRight
                                   : Qt::AlignLeft;
    flags |= Qt::AlignTop;
    const QRect qbox(box.left, box.top, boxWidth, boxHeight);
    const QRect bounds = metrics.boundingRect(qbox, flags, text);
    // Measuring moves just the right and bottom edges and returns before anything is painted.
    if (format & DT_CALCRECT) {
      rect->right = box.left + bounds.width();
      rect->bottom = box.top + bounds.height();
      return bounds.height();
    }
    // Font, pen and clip are changed below; save and restore keep those changes from the caller's
    // later drawing.
    painter_.save();
    painter_.setFont(font);
    painter_.setPen(ToQColor(GetTextColor()));
    if (GetBkMode() == OPAQUE) painter_.fillRect(bounds, ToQColor(GetBkColor()));
    if (!(format & DT_NOCLIP)) painter_.setClipRect(qbox, Qt::IntersectClip);
    painter_.drawText(qbox, flags, text);
    painter_.restore();
    return bounds.height();
  }

  // Shortening comes before the width is taken, so alignment uses the text as drawn. When
  // measuring it is skipped, so the full width is reported.
  if ((format & DT_END_ELLIPSIS) && !(format & DT_CALCRECT))
    text = metrics.elidedText(text, Qt::ElideRight, std::max(boxWidth, 0));
  const int textWidth = metrics.horizontalAdvance(text);
  const int lineHeight = metrics.height();
  if (format & DT_CALCRECT) {
    rect->right = box.left + textWidth;
    rect->bottom = box.top + lineHeight;
    return lineHeight;
  }

  int x = box.left;
  // With left 10, a box 100 wide and text 40 wide, x is 10 + 30 = 40. Text wider than the box
  // sticks out on both sides and is clipped unless DT_NOCLIP is set.
  if (format & DT_CENTER)
    x = box.left + (boxWidth - textWidth) / 2;
  else if (format & DT_RIGHT)
    x = box.right - textWidth;
  int y = box.top;
  if (format & DT_VCENTER)
    y = box.top + (boxHeight - lineHeight) / 2;
  else if (format & DT_BOTTOM)
    y = box.bottom - lineHeight;

  painter_.save();
  if (!(format & DT_NOCLIP))
    painter_.setClipRect(QRect(box.left, box.top, boxWidth, boxHeight), Qt::IntersectClip);
  // The opaque background covers the text's own rectangle, not the whole box.
  if (GetBkMode() == OPAQUE)
    painter_.fillRect(QRect(x, y, textWidth, lineHeight), ToQColor(GetBkColor()));
  painter_.setFont(font);
  painter_.setPen(ToQColor(GetTextColor()));
  // Qt places text by its baseline, so the ascent is added to the top of the line.
  painter_.drawText(QPoint(x, y + metrics.ascent()), text);
  // Shortening may have cut off the marked character; an index past the end gets no underline.
  if (marked >= 0 && marked < text.size()) {
    // The mnemonic's underline, one pixel below the baseline.
    const int start = x + metrics.horizontalAdvance(text.left(marked));
    const int width = metrics.horizontalAdvance(text.mid(marked, 1));
    painter_.fillRect(QRect(start, y + metrics.ascent() + 1, width, 1), ToQColor(GetTextColor()));
  }
  painter_.restore();
  return lineHeight;
}

// Markers are not stripped here, so "&" counts towards the width, unlike in DrawText without
// DT_NOPREFIX.
SIZE CQtDC::GetTextExtent(const CString& text) {
  const QFontMetrics metrics(CurrentFont(), painter_.device());
  return SIZE{metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

int CQtDC::GetDeviceCaps(int index) const {
  const QPaintDevice* device = painter_.device();
  // A painter that is not active has no device, and 0 is returned as for an unknown index.
  if (device == nullptr) return 0;
  switch (index) {
    case LOGPIXELSX:
      return device->logicalDpiX();
    case LOGPIXELSY:
      return device->logicalDpiY();
    case HORZRES:
      return device->width();
    case VERTRES:
      return device->height();
    case BITSPIXEL:
      return device->depth();
    default:
      return 0;
  }
}
