#include "dialogs/elided_path.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QStyle>
#include <QTextLayout>

namespace {

// The text's width as a one-line text layout gives it, as the item views'
// style lays out a cell's text (a font's whole-pixel advance can be less).
qreal LaidOutWidth(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(1e6);
  layout.endLayout();
  return line.naturalTextWidth();
}

// The text with its middle left out, as wide as width at most.
QString ElidedMiddle(const QString& text, const QFont& font, int width) {
  const QFontMetricsF metrics(font);
  QString shown = metrics.elidedText(text, Qt::ElideMiddle, width);
  for (int less = 1; less < width && LaidOutWidth(shown, font) > width; ++less) {
    shown = metrics.elidedText(text, Qt::ElideMiddle, width - less);
  }
  return shown;
}

}  // namespace

QString ElidedPath(const QString& path, const QFont& font, int width) {
  if (LaidOutWidth(path, font) <= width) return path;
  const qsizetype slash = path.lastIndexOf(u'/');
  if (slash < 0) return ElidedMiddle(path, font, width);
  const QString tail = QChar(0x2026) + path.mid(slash);  // "…/name"
  if (LaidOutWidth(tail, font) > width) return ElidedMiddle(path.mid(slash + 1), font, width);
  // The longest start of the folders that fits before the tail.
  qsizetype low = 0;
  qsizetype high = slash;
  while (low < high) {
    const qsizetype middle = (low + high + 1) / 2;
    if (LaidOutWidth(path.left(middle) + tail, font) <= width) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  // Never half a surrogate pair.
  if (low > 0 && path[low - 1].isHighSurrogate()) --low;
  return path.left(low) + tail;
}

void CPathDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
  QStyleOptionViewItem shown = option;
  initStyleOption(&shown, index);
  const QWidget* widget = shown.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  // The width the style fits the text into: the text's rectangle less a
  // margin on each side.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const int width =
      style->subElementRect(QStyle::SE_ItemViewItemText, &shown, widget).width() - 2 * margin;
  shown.text = ElidedPath(shown.text, shown.font, width);
  // Should the style still measure it wider, the middle goes first.
  shown.textElideMode = Qt::ElideMiddle;
  style->drawControl(QStyle::CE_ItemViewItem, &shown, painter, widget);
}
