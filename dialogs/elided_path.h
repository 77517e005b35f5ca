// A path or address shortened to a width by leaving out the middle of its
// folders, so that the file name, what tells rows apart, stays readable.
#pragma once

#include <QString>
#include <QStyledItemDelegate>

class QFont;

// The path as it stands when it fits into width pixels; else the longest
// start of its folder part, "…" and "/" and the whole file name; and when
// not even "…/" and the name fit, the name with its middle left out. Widths
// are measured as the style's text layout measures them when it draws a
// cell, to the fraction of a pixel, so that the style never shortens the
// result a second time.
QString ElidedPath(const QString& path, const QFont& font, int width);

// Draws a column of paths with ElidedPath; its size hint is the whole path's.
class CPathDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};
