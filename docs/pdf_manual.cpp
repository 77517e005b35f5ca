#include "docs/pdf_manual.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "docs/manual_document.h"

namespace docs {
namespace {

int PageOf(qreal y, qreal pageHeight) { return static_cast<int>(y / pageHeight) + 1; }

}  // namespace

bool WritePdfManual(const std::vector<Block>& blocks, const HostHelp& help,
                    const PdfOptions& options, const QString& path, QStringList* missing,
                    QString* error) {
  QPdfWriter writer(path);
  writer.setResolution(kManualDpi);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(20, 18, 20, 12), QPageLayout::Millimeter));
  writer.setTitle(options.title + QStringLiteral(" manual"));
  writer.setCreator(QStringLiteral("Lumora docs"));
  const QRect paint = writer.pageLayout().paintRectPixels(kManualDpi);
  const qreal width = paint.width();
  const qreal footer = Mm(10);
  const qreal height = paint.height() - footer;

  // Lay out until the page of every heading and every group settles: the
  // contents name the pages, and a group that would be split starts a page.
  // Groups are mended one per pass in document order, since a break moves
  // only what follows it; a break is then never left behind by a later one.
  std::vector<int> pages;
  std::set<int> breaks;
  std::unique_ptr<QTextDocument> doc;
  std::vector<ManualHeading> headings;
  for (int pass = 0; pass < 200; ++pass) {
    doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(&writer);
    BuiltManual built =
        BuildManualDocument(*doc, blocks, help, options, pages, breaks, QSizeF(width, height));
    if (missing) *missing = built.missing;
    doc->setPageSize(QSizeF(width, height));
    doc->pageCount();  // lays the whole document out
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    std::vector<int> newPages;
    std::map<int, int> groupPage;
    bool changed = false;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      QTextBlockFormat f = b.blockFormat();
      QRectF rect = layout->blockBoundingRect(b);
      if (f.hasProperty(kHeadingIndex)) newPages.push_back(PageOf(rect.top() + 1, height));
      if (f.hasProperty(kGroupStart))
        groupPage[f.intProperty(kGroupStart)] = PageOf(rect.top() + 1, height);
      if (f.hasProperty(kGroupEnd)) {
        // The group holds the first lines of its last block, not all of it.
        int group = f.intProperty(kGroupEnd);
        qreal end = std::min(rect.bottom(), rect.top() + Pt(36)) - 1;
        if (!changed && groupPage.count(group) && !breaks.count(group) &&
            PageOf(end, height) > groupPage[group]) {
          breaks.insert(group);
          changed = true;
        }
      }
    }
    headings = built.headings;
    for (size_t i = 0; i < headings.size() && i < newPages.size(); ++i)
      headings[i].page = newPages[i];
    if (newPages != pages) changed = true;
    pages = newPages;
    if (!changed) break;
  }

  QPainter painter;
  if (!painter.begin(&writer)) {
    *error = QStringLiteral("cannot write %1").arg(path);
    return false;
  }
  const int count = doc->pageCount();
  QFont small = doc->defaultFont();
  small.setPointSizeF(8);
  for (int page = 0; page < count; ++page) {
    if (page > 0) writer.newPage();
    painter.save();
    painter.setClipRect(QRectF(0, 0, width, height));
    painter.translate(0, -page * height);
    QAbstractTextDocumentLayout::PaintContext context;
    // A line that starts exactly at the next page's top counts as inside a
    // clip that ends there; it would be written, hidden, into this page too.
    context.clip = QRectF(0, page * height, width, height - 1);
    context.palette.setColor(QPalette::Text, kInk);
    doc->documentLayout()->draw(&painter, context);
    painter.restore();
    if (page == 0) continue;
    QString chapter;
    for (const ManualHeading& h : headings) {
      if (h.level == 1 && h.page <= page + 1) chapter = h.number + QStringLiteral("   ") + h.title;
    }
    painter.setPen(QPen(kRule, Pt(0.5)));
    const qreal rule = height + Mm(4);
    painter.drawLine(QPointF(0, rule), QPointF(width, rule));
    painter.setFont(small);
    painter.setPen(kMuted);
    QRectF line(0, rule + Mm(1), width, Mm(5));
    painter.drawText(line, Qt::AlignLeft | Qt::AlignTop,
                     chapter.isEmpty() ? options.title : chapter);
    painter.drawText(line, Qt::AlignRight | Qt::AlignTop, QString::number(page + 1));
  }
  if (!painter.end()) {
    *error = QStringLiteral("cannot write %1").arg(path);
    return false;
  }
  return true;
}

}  // namespace docs
