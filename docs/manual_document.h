// The manual as a Qt text document for A4 pages: a title page, the contents
// with page numbers, chapters on new pages, numbered sections, tables,
// pictures with captions and the command reference. The document is built
// again for each layout pass (pdf_manual.cpp), each time with the pages and
// breaks that the pass before found.
#ifndef LUMORA_DOCS_MANUAL_DOCUMENT_H_
#define LUMORA_DOCS_MANUAL_DOCUMENT_H_

#include <QColor>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextFormat>
#include <set>
#include <vector>

#include "docs/command_help.h"
#include "docs/manual_source.h"
#include "docs/pdf_manual.h"

class QTextDocument;

namespace docs {

// Everything is laid out in device pixels of a writer of this resolution.
inline constexpr int kManualDpi = 300;
constexpr qreal Mm(qreal mm) { return mm * kManualDpi / 25.4; }
constexpr qreal Pt(qreal pt) { return pt * kManualDpi / 72.0; }

// Block properties that survive into the layout: which heading a block is,
// and the groups that must share a page (a heading and the start of what
// follows it, a picture and its caption), each numbered in build order.
inline constexpr int kHeadingIndex = QTextFormat::UserProperty + 1;
inline constexpr int kGroupStart = QTextFormat::UserProperty + 2;
inline constexpr int kGroupEnd = QTextFormat::UserProperty + 3;

inline const QColor kInk(0x1b, 0x1f, 0x2e);
inline const QColor kAccent(0x1d, 0x4e, 0x89);
inline const QColor kMuted(0x5f, 0x66, 0x78);
inline const QColor kRule(0xb8, 0xbf, 0xcc);
inline const QColor kShade(0xee, 0xf1, 0xf6);

struct ManualHeading {
  int level = 0;
  QString number;  // "2", "2.3"; empty for subsections
  QString title;
  int page = 0;  // from 1; 0 until a layout found it
};

struct BuiltManual {
  std::vector<ManualHeading> headings;  // in document order
  QStringList missing;                  // pictures drawn as placeholders
};

// Fills the empty doc. pages: the page of each heading from the pass
// before (for the contents); breaks: the groups that must start a page.
// body: the size of a page's text area.
BuiltManual BuildManualDocument(QTextDocument& doc, const std::vector<Block>& blocks,
                                const HostHelp& help, const PdfOptions& options,
                                const std::vector<int>& pages, const std::set<int>& breaks,
                                QSizeF body);

}  // namespace docs

#endif  // LUMORA_DOCS_MANUAL_DOCUMENT_H_
