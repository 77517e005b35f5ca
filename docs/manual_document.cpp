/*
 * Lays out the manual in a QTextDocument: title page, contents, then the chapters with their
 * tables, code boxes and figures. A Builder makes one pass, writing through a single cursor that
 * moves forward as blocks are added. Page numbers and forced breaks are inputs, found by heading
 * order and group number, so both must be counted alike from pass to pass. NewBlock, Spacer and
 * the table and frame methods share two pieces of state: whether the cursor stands in an unused
 * empty block, and which keep-together group is still open.
 */
#include "docs/manual_document.h"

#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>

namespace docs {
namespace {

constexpr int kDpi = kManualDpi;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The order of the list is the order of preference. The choice depends on the fonts installed, so
// line and page breaks can differ between machines.
QString Family(const QStringList& wanted, QFontDatabase::SystemFont fallback) {
  const QStringList families = QFontDatabase::families();
  for (const QString& f : wanted) {
    if (families.contains(f)) return f;
  }
  return QFontDatabase::systemFont(fallback).family();
}

// One pass of building the document. Pages and breaks come from the pass
// before: the page of every heading (for the contents) and the blocks that
// must start a page so they stay with what follows them.
class Builder {
 public:
  Builder(QTextDocument& doc, const std::vector<Block>& blocks, const HostHelp& help,
          const PdfOptions& options, const std::vector<int>& pages, const std::set<int>& breaks,
          qreal width, qreal height)
      : doc_(doc),
        blocks_(blocks),
        help_(help),
        options_(options),
        pages_(pages),
        breaks_(breaks),
        width_(width),
        height_(height),
        cursor_(&doc) {
    body_.setFamily(Family({"DejaVu Sans", "Liberation Sans"}, QFontDatabase::GeneralFont));
    body_.setPointSizeF(10);
    mono_.setFamily(Family({"DejaVu Sans Mono", "Liberation Mono"}, QFontDatabase::FixedFont));
    mono_.setPointSizeF(8.6);
    // Without ligatures the text that readers search or copy out of the PDF
    // holds plain letters ("fi", not one ligature character).
    body_.setStyleStrategy(QFont::PreferNoShaping);
    mono_.setStyleStrategy(QFont::PreferNoShaping);
    doc_.setDefaultFont(body_);
    // With no margin of its own, the document leaves the full width and height to the text, as the
    // tab and picture sums below expect.
    doc_.setDocumentMargin(0);
  }

  void Build() {
    // Must come first: Contents prints the list made here, and AddHeading reads it by position.
    NumberHeadings();
    TitlePage();
    Contents();
    size_t first = FirstChapter();
    for (size_t i = first; i < blocks_.size(); ++i) AddBlock(blocks_[i]);
  }

  const std::vector<ManualHeading>& headings() const { return headings_; }
  const QStringList& missing() const { return missing_; }

 private:
  size_t FirstChapter() const {
    for (size_t i = 0; i < blocks_.size(); ++i) {
      if (blocks_[i].kind == Block::kHeading && blocks_[i].level == 1) return i;
    }
    // Without a chapter, every block counts as front matter: TitlePage adds them all and the loop
    // in Build has nothing left.
    return blocks_.size();
  }

  // Two sections, a new chapter and one more section after chapter 1 give 1.1, 1.2, 2 and 2.1.
  // Level 3 headings, and sections before the first chapter, get no number but still take an
  // entry, so that positions match the headings met later.
  void NumberHeadings() {
    int chapter = 0, section = 0;
    for (const Block& b : blocks_) {
      if (b.kind != Block::kHeading) continue;
      ManualHeading h;
      h.level = b.level;
      h.title = Q(PlainText(b.text));
      if (b.level == 1) {
        h.number = QString::number(++chapter);
        section = 0;
      } else if (b.level == 2 && chapter > 0) {
        h.number = QStringLiteral("%1.%2").arg(chapter).arg(++section);
      }
      // The size before the push is this heading's index. Where the earlier pass has no page for
      // it, 0 stands for unknown.
      h.page = headings_.size() < pages_.size() ? pages_[headings_.size()] : 0;
      headings_.push_back(h);
    }
  }

  QTextBlockFormat Paragraph(qreal before = Pt(3), qreal after = Pt(5)) const {
    QTextBlockFormat f;
    f.setTopMargin(before);
    f.setBottomMargin(after);
    f.setLineHeight(118, QTextBlockFormat::ProportionalHeight);
    return f;
  }

  QTextCharFormat Text(qreal points = 10, const QColor& color = kInk) const {
    QTextCharFormat f;
    QFont font = body_;
    font.setPointSizeF(points);
    f.setFont(font);
    f.setForeground(color);
    return f;
  }

  // A new block after the cursor's; the empty block that the document keeps
  // at its start and after each table or frame is used instead when the
  // cursor stands in one.
  void NewBlock(QTextBlockFormat format, const QTextCharFormat& chars) {
    // Comes before the format is used, as it may add the group's end mark to it.
    EndGroup(format);
    if (reuseBlock_) {
      // A reused block needs its character format set twice, once for the block itself and once
      // for the text inserted next; insertBlock does both.
      cursor_.setBlockFormat(format);
      cursor_.setBlockCharFormat(chars);
      cursor_.setCharFormat(chars);
      reuseBlock_ = false;
    } else {
      cursor_.insertBlock(format, chars);
    }
  }

  // Makes the block just made the start of a group that ends with the next
  // block made; the group starts a page when it would not fit on one.
  void KeepWithNext() {
    // Groups are numbered from 1 in the order they are made, which leaves 0 free for "none open".
    // A heading right after a heading ends the first group and starts the second, so both marks
    // sit on one block.
    int group = ++groupCounter_;
    QTextBlockFormat f = cursor_.blockFormat();
    f.setProperty(kGroupStart, group);
    // If breaks_ holds 3, the third group made in this pass starts a new page. The number is used
    // up either way, so a break does not shift later groups.
    if (breaks_.count(group)) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor_.setBlockFormat(f);
    openGroup_ = group;
  }

  // Closes an open group with the block of this format.
  void EndGroup(QTextBlockFormat& format) {
    if (openGroup_) format.setProperty(kGroupEnd, openGroup_);
    openGroup_ = 0;
  }

  // The block before a table or frame: as small as a block can be. An open
  // group ends with the table's or frame's first block, not with this one.
  void Spacer() {
    // NewBlock closes whatever group openGroup_ names, so the number is set aside during the call
    // and put back afterwards.
    int group = openGroup_;
    openGroup_ = 0;
    NewBlock(Paragraph(0, 0), Text(1));
    openGroup_ = group;
  }

  void Inline(const std::string& markdown, const QTextCharFormat& base) {
    for (const Span& span : ParseInline(markdown)) {
      QTextCharFormat f = base;
      if (span.bold) f.setFontWeight(QFont::Bold);
      if (span.italic) f.setFontItalic(true);
      if (span.code) {
        QFont font = mono_;
        // Code is set a little smaller than the text around it: 9.2 points in a 10 point
        // paragraph. Bold goes on the font itself because setFont replaces the weight given above.
        font.setPointSizeF(base.font().pointSizeF() * 0.92);
        font.setBold(span.bold);
        f.setFont(font);
        f.setBackground(kShade);
      }
      cursor_.insertText(Q(span.text), f);
    }
  }

  void TitlePage() {
    QTextBlockFormat top = Paragraph(Mm(55), Pt(6));
    NewBlock(top, Text(40, kAccent));
    QTextCharFormat title = Text(40, kAccent);
    title.setFontWeight(QFont::Bold);
    cursor_.insertText(options_.title, title);
    NewBlock(Paragraph(0, Pt(4)), Text(16, kInk));
    cursor_.insertText(options_.subtitle, Text(16, kInk));
    NewBlock(Paragraph(0, Mm(18)), Text(10, kMuted));
    cursor_.insertText(QStringLiteral("Version %1").arg(options_.version), Text(10, kMuted));
    // Blocks before the first chapter belong to the title page; Build starts its own loop where
    // this one ends, so none is added twice.
    for (size_t i = 0; i < FirstChapter(); ++i) AddBlock(blocks_[i]);
  }

  void Contents() {
    QTextBlockFormat f = Paragraph(0, Pt(14));
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    QTextCharFormat chars = Text(20, kAccent);
    chars.setFontWeight(QFont::Bold);
    NewBlock(f, chars);
    cursor_.insertText(QStringLiteral("Contents"), chars);
    for (const ManualHeading& h : headings_) {
      // Headings without a number are not listed.
      if (h.number.isEmpty()) continue;
      bool chapter = h.level == 1;
      QTextBlockFormat line = Paragraph(chapter ? Pt(7) : Pt(1), Pt(1));
      // The tab stop is counted from the indented edge, so the indent is taken off the width. Page
      // numbers of chapters and sections then end at the same place, one point inside the right
      // edge.
      qreal indent = chapter ? 0 : Mm(8);
      line.setLeftMargin(indent);
      // Tab positions count in pixels of 96 to the inch, whatever the device.
      qreal tab = (width_ - indent - Pt(1)) * 96.0 / kDpi;
      line.setTabPositions({QTextOption::Tab(tab, QTextOption::RightTab)});
      QTextCharFormat text = Text(chapter ? 11 : 10);
      if (chapter) text.setFontWeight(QFont::Bold);
      NewBlock(line, text);
      // An unknown page is printed as 0, so the entry has its tab and a digit even before any page
      // is known.
      QString page = h.page > 0 ? QString::number(h.page) : QStringLiteral("0");
      cursor_.insertText(h.number + QStringLiteral("   ") + h.title + QLatin1Char('\t') + page,
                         text);
    }
  }

  void AddHeading(const Block& b) {
    // Safe to index by count only because NumberHeadings went through the same blocks in the same
    // order and made an entry for each heading, numbered or not.
    const ManualHeading& h = headings_[headingAt_];
    qreal size = b.level == 1 ? 20 : b.level == 2 ? 14 : 11.5;
    QTextBlockFormat f =
        b.level == 1 ? Paragraph(0, Pt(12)) : Paragraph(b.level == 2 ? Pt(14) : Pt(10), Pt(4));
    if (b.level == 1) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // Ties the block to its entry in headings(), so that its page can be looked up after layout.
    f.setProperty(kHeadingIndex, static_cast<int>(headingAt_));
    QTextCharFormat chars = Text(size, b.level == 3 ? kInk : kAccent);
    chars.setFontWeight(QFont::Bold);
    NewBlock(f, chars);
    if (!h.number.isEmpty()) cursor_.insertText(h.number + QStringLiteral("   "), chars);
    Inline(b.text, chars);
    // Marks the block under the cursor, so it has to follow NewBlock; called earlier it would mark
    // the block before the heading.
    KeepWithNext();
    ++headingAt_;
  }

  void AddList(const Block& b) {
    QTextListFormat list;
    list.setStyle(b.kind == Block::kNumbered ? QTextListFormat::ListDecimal
                                             : QTextListFormat::ListDisc);
    list.setIndent(1);
    QTextList* made = nullptr;
    for (const std::string& item : b.items) {
      NewBlock(Paragraph(Pt(1), Pt(2)), Text());
      // The first item's block creates the list and the others join it. A list for each item would
      // start the numbers at 1 every time.
      if (made == nullptr)
        made = cursor_.createList(list);
      else
        made->add(cursor_.block());
      Inline(item, Text());
    }
  }

  void AddTable(const std::vector<std::vector<std::string>>& rows, bool heading,
                const std::vector<qreal>& percents, bool monoFirst) {
    // Rules under the rows only, the heading shaded.
    QTextTableFormat f;
    f.setBorder(0);
    f.setBorderCollapse(true);
    f.setCellPadding(Pt(2.5));
    f.setCellSpacing(0);
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    f.setTopMargin(Pt(4));
    f.setBottomMargin(Pt(6));
    // A header row is repeated by Qt at the top of each page that the table runs on to.
    if (heading) f.setHeaderRowCount(1);
    if (!percents.empty()) {
      QList<QTextLength> widths;
      for (qreal p : percents) widths.append(QTextLength(QTextLength::PercentageLength, p));
      f.setColumnWidthConstraints(widths);
    }
    // The first row sets the number of columns, so rows must not be empty. With three columns, a
    // row of two cells gets an empty third, and a fourth cell would be dropped.
    int columns = static_cast<int>(rows[0].size());
    QTextTable* table = cursor_.insertTable(static_cast<int>(rows.size()), columns, f);
    for (size_t r = 0; r < rows.size(); ++r) {
      for (int c = 0; c < columns; ++c) {
        QTextTableCell cell = table->cellAt(static_cast<int>(r), c);
        QTextTableCellFormat look = cell.format().toTableCellFormat();
        look.setBorder(0);
        look.setBottomBorder(Pt(heading && r == 0 ? 0.9 : 0.5));
        look.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        look.setBottomBorderBrush(heading && r == 0 ? kMuted : kRule);
        if (heading && r == 0) look.setBackground(kShade);
        cell.setFormat(look);
        // A new cell already holds one empty block, which is formatted in place; NewBlock would
        // add a second and leave a gap.
        cursor_ = cell.firstCursorPosition();
        QTextBlockFormat inCell = Paragraph(0, 0);
        // Runs for every cell but acts on the first alone, since the open group is cleared there.
        EndGroup(inCell);
        cursor_.setBlockFormat(inCell);
        QTextCharFormat chars = Text(9.2);
        if (heading && r == 0) chars.setFontWeight(QFont::Bold);
        if (monoFirst && c == 0) {
          // setFont replaces the size and weight chosen above, so bold has to be set after it.
          chars.setFont(mono_);
          chars.setFontWeight(QFont::Bold);
        }
        std::string text = c < static_cast<int>(rows[r].size()) ? rows[r][c] : std::string();
        Inline(text, chars);
      }
    }
    // Leaves the last cell for the empty block that follows the table. Without this the next text
    // would land inside the table.
    cursor_.setPosition(doc_.rootFrame()->lastPosition());
    reuseBlock_ = true;
  }

  // Text as it stands, in a shaded box.
  void AddCode(const QString& text) {
    // Code boxes bring their own spacer, whereas callers of AddTable add one first.
    Spacer();
    QTextFrameFormat box;
    box.setBackground(kShade);
    box.setPadding(Pt(4));
    box.setBorder(0);
    box.setTopMargin(0);
    box.setBottomMargin(Pt(5));
    cursor_.insertFrame(box);
    QTextBlockFormat f = Paragraph(0, 0);
    EndGroup(f);
    // Long lines are not folded here, so AddCommands wraps its usage forms before passing them in.
    f.setNonBreakableLines(true);
    f.setLineHeight(108, QTextBlockFormat::ProportionalHeight);
    QTextCharFormat chars;
    chars.setFont(mono_);
    chars.setForeground(kInk);
    cursor_.setBlockFormat(f);
    cursor_.setBlockCharFormat(chars);
    QString lines = text;
    // Line separators keep the whole text in one block, so a single format and a single group mark
    // cover it. Newlines would split it into several blocks.
    lines.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
    cursor_.insertText(lines, chars);
    cursor_.setPosition(doc_.rootFrame()->lastPosition());
    reuseBlock_ = true;
  }

  void AddFigure(const Block& b) {
    QString relative = Q(b.path);
    static const QString kFigures = QStringLiteral("figures/");
    // With a figures folder /f, "figures/a.png" is read from /f/a.png. Other paths, and all paths
    // when no folder is given, are taken from the manual's own folder.
    QString file = !options_.figuresFolder.isEmpty() && relative.startsWith(kFigures)
                       ? QDir(options_.figuresFolder).filePath(relative.mid(kFigures.size()))
                       : QDir(options_.sourceFolder).filePath(relative);
    QImage image(file);
    // Counted before the picture is checked, so a missing one keeps its number and later figures
    // do not move.
    ++figure_;
    QTextBlockFormat f = Paragraph(Pt(8), Pt(3));
    f.setAlignment(Qt::AlignHCenter);
    f.setLineHeight(100, QTextBlockFormat::ProportionalHeight);  // no leading under a picture
    if (image.isNull()) {
      missing_ << relative;
      // The spacer carries the start of the figure's group. Placeholder closes no group, so the
      // end mark falls on the caption.
      Spacer();
      KeepWithNext();
      Placeholder(relative);
    } else {
      NewBlock(f, Text());
      // Screen pictures are 96 pixels to the inch; shown at most as wide as
      // the text and at most half a page high.
      qreal w = image.width() * kDpi / 96.0;
      qreal h = image.height() * kDpi / 96.0;
      // The 1.0 keeps small pictures from being enlarged. One of 960 by 480 pixels is 10 by 5
      // inches; on a text area of 6 by 9 inches the limits are 0.6 and 0.9, so it is shown at 6 by
      // 3.
      qreal scale = std::min({1.0, width_ / w, height_ * 0.5 / h});
      QTextImageFormat picture;
      picture.setName(relative);
      // Like tab stops, picture sizes count in pixels of 96 to the inch.
      picture.setWidth(w * scale * 96.0 / kDpi);
      picture.setHeight(h * scale * 96.0 / kDpi);
      // The address must equal the name given to the picture format, for that is how the document
      // finds the loaded image.
      doc_.addResource(QTextDocument::ImageResource, QUrl(relative), image);
      cursor_.insertImage(picture);
      KeepWithNext();
    }
    QTextBlockFormat caption = Paragraph(Pt(3), Pt(10));
    caption.setAlignment(Qt::AlignHCenter);
    QTextCharFormat chars = Text(9, kMuted);
    chars.setFontItalic(true);
    NewBlock(caption, chars);
    cursor_.insertText(QStringLiteral("Figure %1. ").arg(figure_), chars);
    Inline(b.text, chars);
  }

  // A framed box as large as a dialog picture would be, naming the picture.
  void Placeholder(const QString& relative) {
    QTextFrameFormat frame;
    frame.setBorder(Pt(1));
    frame.setBorderBrush(kMuted);
    frame.setBorderStyle(QTextFrameFormat::BorderStyle_Dashed);
    frame.setPadding(Mm(4));
    frame.setTopMargin(Pt(6));
    frame.setBottomMargin(Pt(4));
    frame.setBackground(QColor(0xf7, 0xf8, 0xfa));
    cursor_.insertFrame(frame);
    QTextBlockFormat centred = Paragraph(Mm(18), Pt(4));
    centred.setAlignment(Qt::AlignHCenter);
    cursor_.setBlockFormat(centred);
    QTextCharFormat bold = Text(12, kMuted);
    bold.setFontWeight(QFont::Bold);
    cursor_.insertText(QStringLiteral("Picture not yet available"), bold);
    // The same format serves the second line with its margins swapped: 18 mm above the first line
    // and 18 mm below the second put the pair in the middle of the box.
    centred.setTopMargin(0);
    centred.setBottomMargin(Mm(18));
    cursor_.insertBlock(centred, Text(9, kMuted));
    cursor_.insertText(relative, Text(9, kMuted));
    cursor_.setPosition(doc_.rootFrame()->lastPosition());
    reuseBlock_ = true;
  }

  void AddCommands() {
    for (const CommandHelp& command : help_.commands) {
      QTextBlockFormat f = Paragraph(Pt(12), Pt(3));
      QTextCharFormat chars = Text(11.5, kInk);
      chars.setFontWeight(QFont::Bold);
      NewBlock(f, chars);
      cursor_.insertText(QStringLiteral("lumora ") + Q(command.name), chars);
      // Holds the command's name together with its usage box; AddCode ends the group at the first
      // block in the frame.
      KeepWithNext();
      QStringList usages;
      for (const std::string& u : command.help.usages) usages << Q(WrapUsage(u, kCodeColumns));
      AddCode(usages.join(QLatin1Char('\n')));
      for (const std::string& p : command.help.paragraphs) {
        NewBlock(Paragraph(), Text());
        cursor_.insertText(Q(p), Text());
      }
      // AddTable reads the first row, so a command without options must not reach it.
      if (!command.help.entries.empty()) {
        std::vector<std::vector<std::string>> rows;
        for (const HelpEntry& e : command.help.entries) rows.push_back({e.term, e.text});
        Spacer();
        AddTable(EscapedRows(rows), false, {38, 62}, true);
      }
    }
  }

  // Help texts are plain; the table cells read inline markup.
  static std::vector<std::vector<std::string>> EscapedRows(
      const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::vector<std::string>> out = rows;
    for (auto& row : out) {
      for (std::string& cell : row) {
        std::string escaped;
        for (char c : cell) {
          // A term such as "*.mp3" becomes "\*.mp3", so the star is shown rather than read as the
          // start of italics.
          if (c == '\\' || c == '*' || c == '`') escaped += '\\';
          escaped += c;
        }
        cell = escaped;
      }
    }
    return out;
  }

  void AddBlock(const Block& b) {
    switch (b.kind) {
      case Block::kHeading:
        AddHeading(b);
        break;
      case Block::kParagraph:
        NewBlock(Paragraph(), Text());
        Inline(b.text, Text());
        break;
      case Block::kBullets:
      case Block::kNumbered:
        AddList(b);
        break;
      case Block::kTable:
        Spacer();
        AddTable(b.rows, true, {}, false);
        break;
      case Block::kCode:
        AddCode(Q(b.text));
        break;
      case Block::kFigure:
        AddFigure(b);
        break;
      case Block::kCommands:
        AddCommands();
        break;
      case Block::kExitStatus:
        Spacer();
        AddTable(EscapedRows(ExitStatusRows(help_)), true, {}, false);
        break;
      case Block::kMan:
        // The @man block only serves the man page and leaves no trace here.
        break;
    }
  }

  // The six references are not copies, so what they refer to must outlive the builder.
  QTextDocument& doc_;
  const std::vector<Block>& blocks_;
  const HostHelp& help_;
  const PdfOptions& options_;
  const std::vector<int>& pages_;
  const std::set<int>& breaks_;
  qreal width_;
  qreal height_;
  QTextCursor cursor_;
  QFont body_;
  QFont mono_;
  std::vector<ManualHeading> headings_;
  QStringList missing_;
  size_t headingAt_ = 0;
  int groupCounter_ = 0;
  int openGroup_ = 0;
  int figure_ = 0;
  bool reuseBlock_ = true;
};

}  // namespace

// doc must arrive empty: the builder writes the title into its first block and clears nothing. A
// further pass therefore needs a new or cleared document.
BuiltManual BuildManualDocument(QTextDocument& doc, const std::vector<Block>& blocks,
                                const HostHelp& help, const PdfOptions& options,
                                const std::vector<int>& pages, const std::set<int>& breaks,
                                QSizeF body) {
  Builder builder(doc, blocks, help, options, pages, breaks, body.width(), body.height());
  builder.Build();
  return {builder.headings(), builder.missing()};
}

}  // namespace docs
