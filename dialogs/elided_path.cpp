#include "dialogs/elided_path.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

QString ElidedPath(const QString& path, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(path) <= width) return path;
  const qsizetype slash = path.lastIndexOf(u'/');
  if (slash < 0) return metrics.elidedText(path, Qt::ElideMiddle, width);
  const QString tail = QChar(0x2026) + path.mid(slash);  // "…/name"
  if (metrics.horizontalAdvance(tail) > width) {
    return metrics.elidedText(path.mid(slash + 1), Qt::ElideMiddle, width);
  }
  // The longest start of the folders that fits before the tail.
  qsizetype low = 0;
  qsizetype high = slash;
  while (low < high) {
    const qsizetype middle = (low + high + 1) / 2;
    if (metrics.horizontalAdvance(path.left(middle) + tail) <= width) {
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
  shown.text = ElidedPath(shown.text, shown.fontMetrics, width);
  // Should the style measure a pixel less, the middle still goes first.
  shown.textElideMode = Qt::ElideMiddle;
  style->drawControl(QStyle::CE_ItemViewItem, &shown, painter, widget);
}
