#include "dialogs/tracks_page.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

#include "dialogs/elided_path.h"
#include "dialogs/help.h"
#include "dialogs/qt_text.h"
#include "dialogs/system_metrics.h"
#include "dialogs/track_dialog.h"
#include "platform/text_helpers.h"

namespace {

// The field of a track line that each column shows.
constexpr int kFieldOfColumn[] = {0, 1, 2, 4, 3};

// A header whose zero-width column can be dragged open: its divider sits
// where the column before it ends, and a press just right of there opens it
// instead of resizing the column before.
class CTrackHeader : public QHeaderView {
 public:
  explicit CTrackHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    const int section = event->button() == Qt::LeftButton ? ClosedSectionAt(event->pos().x()) : -1;
    if (section < 0) {
      QHeaderView::mousePressEvent(event);
      return;
    }
    opening_ = section;
    openFrom_ = event->pos().x();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (opening_ >= 0) {
      resizeSection(opening_, std::max(0, event->pos().x() - openFrom_));
      return;
    }
    if (event->buttons() == Qt::NoButton && ClosedSectionAt(event->pos().x()) >= 0) {
      setCursor(Qt::SplitHCursor);
      return;
    }
    QHeaderView::mouseMoveEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (opening_ >= 0) {
      opening_ = -1;
      return;
    }
    QHeaderView::mouseReleaseEvent(event);
  }

 private:
  // The zero-width section whose divider is just left of x, or -1.
  int ClosedSectionAt(int x) const {
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    for (int section = count() - 1; section >= 0; --section) {
      if (isSectionHidden(section) || sectionSize(section) != 0) continue;
      const int position = sectionViewportPosition(section);
      if (x >= position && x <= position + grip) return section;
    }
    return -1;
  }

  int opening_ = -1;
  int openFrom_ = 0;  // where the drag began
};

// The list of tracks. When no row is selected, the first arrow key selects
// a row at once rather than moving past the one that only has the focus.
class CTrackList : public QTreeWidget {
 public:
  explicit CTrackList(QWidget* parent) : QTreeWidget(parent) { setHeader(new CTrackHeader(this)); }

 protected:
  // Without a focused row every key would go to the first row; End and
  // Page Down go to the last, as users expect.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    const int count = topLevelItemCount();
    if (!currentIndex().isValid() && count > 0 && (action == MoveEnd || action == MovePageDown)) {
      return indexFromItem(topLevelItem(count - 1));
    }
    return QTreeWidget::moveCursor(action, modifiers);
  }

  void focusInEvent(QFocusEvent* event) override {
    const bool hadCurrent = currentIndex().isValid();
    QTreeWidget::focusInEvent(event);
    if (!hadCurrent && selectedItems().isEmpty()) {
      selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
  }
};

// A row of the list. The Filename column's tooltip is always its whole
// text, which the column may show shortened.
class CTrackItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;

  QVariant data(int column, int role) const override {
    if (role == Qt::ToolTipRole && column == CLumoraDlg::kFilenameColumn) {
      return text(column);
    }
    return QTreeWidgetItem::data(column, role);
  }
};

}  // namespace

QWidget* CLumoraDlg::CreateControl(const DialogControl& control, QWidget* parent) {
  if (control.id != kList) return nullptr;
  auto* list = new CTrackList(parent);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setAllColumnsShowFocus(true);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setSortingEnabled(false);
  list->header()->setSectionsClickable(false);
  // Every column, heading included, is left-aligned.
  list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  list->header()->setStretchLastSection(false);
  list->header()->setMinimumSectionSize(0);
  list->header()->setSectionResizeMode(QHeaderView::Interactive);
  // A long path keeps its file name in sight: its middle goes, not its end.
  list->setItemDelegateForColumn(kFilenameColumn, new CPathDelegate(list));
  return list;
}

bool CLumoraDlg::OnInitDialog() {
  list_ = qobject_cast<QTreeWidget*>(GetDlgItem(kList));
  if (!list_) return true;
  list_->setHeaderLabels({tr("Filename"), tr("Title"), tr("Artist"), tr("Genre"), tr("Image")});
  // The columns share the list's client width less four border widths.
  const int width = list_->contentsRect().width() - 4 * GetSystemMetrics(SM_CXBORDER);
  for (int column = 0; column < kImageColumn; ++column) {
    list_->header()->resizeSection(column, width / 4);
  }
  // The cover image stays hidden until the user drags its column open.
  list_->header()->resizeSection(kImageColumn, 0);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  for (const CString& line : playlist) {
    QStringList texts;
    for (int column = 0; column <= kImageColumn; ++column) {
      texts << ToQString(ExtractField(line, kFieldOfColumn[column], u'|'));
    }
    InsertRow(list_->topLevelItemCount(), texts);
  }
  list_->clearSelection();

  auto connectButton = [this](int id, auto handler) {
    if (auto* button = qobject_cast<QPushButton*>(GetDlgItem(id))) {
      connect(button, &QPushButton::clicked, this, handler);
    }
  };
  connectButton(kAdd, [this] { OnAdd(); });
  connectButton(kEdit, [this] { OnEdit(); });
  connectButton(kRemove, [this] { OnRemove(); });
  connectButton(kRemoveAll, [this] { OnRemoveAll(); });
  connectButton(kMoveUp, [this] { Move(-1); });
  connectButton(kMoveDown, [this] { Move(1); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
  return true;
}

int CLumoraDlg::SelectedRow() const {
  if (!list_) return -1;
  for (int row = 0; row < list_->topLevelItemCount(); ++row) {
    if (list_->topLevelItem(row)->isSelected()) return row;
  }
  return -1;
}

QStringList CLumoraDlg::RowTexts(int row) const {
  QStringList texts;
  const QTreeWidgetItem* item = list_->topLevelItem(row);
  for (int column = 0; column <= kImageColumn; ++column) texts << item->text(column);
  return texts;
}

void CLumoraDlg::InsertRow(int row, const QStringList& texts) {
  auto* item = new CTrackItem(texts);
  list_->insertTopLevelItem(row, item);
}

void CLumoraDlg::OnAdd() {
  if (!list_) return;
  CTrackDlg dialog(this);
  if (dialog.DoModal() != IDOK) return;
  InsertRow(list_->topLevelItemCount(),
            {ToQString(dialog.mediaFile), ToQString(dialog.title), ToQString(dialog.artist),
             ToQString(dialog.genre), ToQString(dialog.coverImage)});
}

void CLumoraDlg::OnEdit() {
  const int row = SelectedRow();
  if (row < 0) return;
  QTreeWidgetItem* item = list_->topLevelItem(row);
  CTrackDlg dialog(this);
  dialog.mediaFile = FromQString(item->text(kFilenameColumn));
  dialog.title = FromQString(item->text(kTitleColumn));
  dialog.artist = FromQString(item->text(kArtistColumn));
  dialog.genre = FromQString(item->text(kGenreColumn));
  dialog.coverImage = FromQString(item->text(kImageColumn));
  if (dialog.DoModal() != IDOK) return;
  item->setText(kFilenameColumn, ToQString(dialog.mediaFile));
  item->setText(kTitleColumn, ToQString(dialog.title));
  item->setText(kArtistColumn, ToQString(dialog.artist));
  item->setText(kGenreColumn, ToQString(dialog.genre));
  item->setText(kImageColumn, ToQString(dialog.coverImage));
}

void CLumoraDlg::OnRemove() {
  for (int row = SelectedRow(); row >= 0; row = SelectedRow()) {
    delete list_->takeTopLevelItem(row);
  }
  // The focused row went with them; the next arrow key selects a row again.
  list_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void CLumoraDlg::OnRemoveAll() {
  if (list_) list_->clear();
}

void CLumoraDlg::Move(int delta) {
  const int row = SelectedRow();
  if (row < 0) return;
  const int target = row + delta;
  if (target < 0 || target >= list_->topLevelItemCount()) return;
  const QStringList texts = RowTexts(row);
  delete list_->takeTopLevelItem(row);
  InsertRow(target, texts);
  QTreeWidgetItem* moved = list_->topLevelItem(target);
  moved->setSelected(true);
  list_->selectionModel()->setCurrentIndex(list_->indexFromItem(moved),
                                           QItemSelectionModel::NoUpdate);
}

void CLumoraDlg::OnOK() {
  if (!list_) return;
  playlist.RemoveAll();
  for (int row = 0; row < list_->topLevelItemCount(); ++row) {
    const QTreeWidgetItem* item = list_->topLevelItem(row);
    playlist.Add(FromQString(item->text(kFilenameColumn) + u'|' + item->text(kTitleColumn) + u'|' +
                             item->text(kArtistColumn) + u'|' + item->text(kImageColumn) + u'|' +
                             item->text(kGenreColumn)));
  }
}

void CLumoraDlg::OnHelp() { OpenHelpFile(this); }
