/*
 * Opens the property sheet on a small playlist, drives the Tracks page mostly with mouse and key
 * events, and checks the rows shown and the lines stored afterwards. Steps are queued in a
 * ModalDriver before the sheet opens, since the test body gets control back only once the sheet
 * has ended. Each step names the dialog class it waits for, so a test that opens a Track dialog
 * queues one step for the sheet, one for that dialog and another for the sheet again. The last
 * step has to end the sheet, and the stored playlist is compared after that.
 */
#include "dialogs/tracks_page.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <map>
#include <set>

#include "dialogs/dialog_test_support.h"
#include "dialogs/qt_text.h"
#include "dialogs/track_dialog.h"
#include "extension/corvane_extension.h"

namespace {

using Act = std::function<void(CPropertySheet* sheet, QTreeWidget* list)>;

class TracksPageTest : public testing::Test {
 protected:
  // The third track has no image, so an empty field in the middle of a line has to survive the
  // trip through the rows. The titles A, B and C are what the order checks compare.
  void SetUp() override {
    SetTracks({"a.mp3|A|Ann|a.jpg|Night", "b.mp3|B|Bo|b.jpg|Focus", "c.mp3|C|Cy||Chill"});
  }

  // Replaces the whole playlist. Call it before the sheet opens, because the page works on a copy
  // filled at that point.
  void SetTracks(std::initializer_list<const char*> lines) {
    object_.tracks.RemoveAll();
    for (const char* line : lines) object_.tracks.Add(CString::FromUtf8(line));
  }

  // Queues a step on the sheet's Tracks page.
  void OnSheet(const Act& act) {
    // The act is captured by value because the step runs after this call has returned.
    driver_.When<CPropertySheet>([act](CPropertySheet* sheet) {
      act(sheet, Control<QTreeWidget>(sheet, CLumoraDlg::kList));
    });
  }

  // Runs the sheet through the queued steps, the last of which ends it.
  void Open() {
    object_.Properties(nullptr);
    EXPECT_TRUE(driver_.Done()) << "a queued step did not run";
  }

  // One step on the Tracks page, then OK.
  void RunThenOk(const Act& act) {
    // A failed ASSERT inside the act returns from the act alone, so the click on OK still follows
    // and the sheet closes.
    OnSheet([act](CPropertySheet* sheet, QTreeWidget* list) {
      act(sheet, list);
      QTest::mouseClick(sheet->Button(IDOK), Qt::LeftButton);
    });
    Open();
  }

  // Reads the object's own playlist rather than the rows: before the sheet opens it gives the
  // starting lines, afterwards what the sheet stored.
  QStringList Tracks() const {
    QStringList lines;
    for (const CString& line : object_.tracks) lines << ToQString(line);
    return lines;
  }

  static QStringList Titles(QTreeWidget* list) {
    QStringList titles;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
      titles << list->topLevelItem(row)->text(CLumoraDlg::kTitleColumn);
    }
    return titles;
  }

  // Goes through the rows from the top, so the result is ascending whatever order the rows were
  // clicked in.
  static std::vector<int> SelectedRows(QTreeWidget* list) {
    std::vector<int> rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
      if (list->topLevelItem(row)->isSelected()) rows.push_back(row);
    }
    return rows;
  }

  // Clicks the rows as a user does, Ctrl held for every row after the first.
  static void SelectRows(QTreeWidget* list, const std::vector<int>& rows) {
    // With no rows given, this alone leaves the list without a selection. The last row clicked
    // becomes the current one, so {0, 2} leaves the focus on row 2 while row 0 is the first
    // selected.
    list->clearSelection();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const QRect rect = list->visualItemRect(list->topLevelItem(rows[i]));
      QTest::mouseClick(list->viewport(), Qt::LeftButton,
                        i == 0 ? Qt::NoModifier : Qt::ControlModifier, rect.center());
    }
  }

  static void Click(CPropertySheet* sheet, int button) {
    QTest::mouseClick(Control<QPushButton>(sheet, button), Qt::LeftButton);
  }

  // Holds the stored playlist, so a test that opens the sheet more than once sees the result of
  // the previous run unless it sets the tracks again.
  CCorvaneExtension object_;
  ModalDriver driver_;
};

TEST_F(TracksPageTest, ColumnsHaveTheirHeadingsAndWidths) {
  RunThenOk([](CPropertySheet*, QTreeWidget* list) {
    ASSERT_EQ(list->columnCount(), 5);
    const QStringList headings = {"Filename", "Title", "Artist", "Genre", "Image"};
    for (int column = 0; column < 5; ++column) {
      EXPECT_EQ(list->headerItem()->text(column), headings[column]);
    }
    // W is the client width less four border widths, shared by four columns.
    const int quarter = (list->viewport()->width() - 4) / 4;
    // Integer division drops the remainder: a viewport 402 wide gives (402 - 4) / 4 = 99 for each
    // of the four columns.
    for (int column = 0; column < 4; ++column) {
      EXPECT_EQ(list->header()->sectionSize(column), quarter) << column;
    }
    EXPECT_EQ(list->header()->sectionSize(CLumoraDlg::kImageColumn), 0);
    // The row order is the play order that OK stores, so a click on a heading must not be able to
    // sort the rows.
    EXPECT_FALSE(list->isSortingEnabled());
    EXPECT_FALSE(list->header()->sectionsClickable());
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    // Genre before Image, unlike the fields.
    const QTreeWidgetItem* first = list->topLevelItem(0);
    // The line is "a.mp3|A|Ann|a.jpg|Night": the image is its fourth field but the fifth column,
    // and the genre the other way round.
    EXPECT_EQ(first->text(CLumoraDlg::kGenreColumn), QStringLiteral("Night"));
    EXPECT_EQ(first->text(CLumoraDlg::kImageColumn), QStringLiteral("a.jpg"));
    EXPECT_TRUE(SelectedRows(list).empty());
  });
}

TEST_F(TracksPageTest, TheHiddenImageColumnCanBeDraggedOpen) {
  RunThenOk([](CPropertySheet*, QTreeWidget* list) {
    QHeaderView* header = list->header();
    const int divider = header->sectionViewportPosition(CLumoraDlg::kImageColumn);
    const int genre = header->sectionSize(CLumoraDlg::kGenreColumn);
    // A section of width 0 starts where Genre ends, so the press lands one pixel past that shared
    // edge, on the side away from Genre.
    QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(divider + 1, 5));
    QTest::mouseMove(header->viewport(), QPoint(divider + 61, 5));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                        QPoint(divider + 61, 5));
    // The pointer travels from divider + 1 to divider + 61, which is 60 pixels added to a width of
    // 0. Genre keeping its width shows that the drag took hold of Image and not its neighbour.
    EXPECT_EQ(header->sectionSize(CLumoraDlg::kImageColumn), 60);
    EXPECT_EQ(header->sectionSize(CLumoraDlg::kGenreColumn), genre);
  });
}

// Records, for each Filename cell the list draws, the text that shows once
// the style has fitted it into the cell.
class ShownFilenames : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    // The cast gives null for options of another type, which this function also receives, so the
    // item is tested before use.
    const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    if (element == CE_ItemViewItem && item && item->index.column() == CLumoraDlg::kFilenameColumn) {
      // As the common style fits the text: its rectangle less a margin each side.
      const int margin = pixelMetric(PM_FocusFrameHMargin, option, widget) + 1;
      const int width = subElementRect(SE_ItemViewItemText, item, widget).width() - 2 * margin;
      shown[item->index.row()] =
          item->fontMetrics.elidedText(item->text, item->textElideMode, width);
      // Measures the shortened text again, so a text that still overflows its cell is recorded as
      // not fitting.
      fits[item->index.row()] =
          item->fontMetrics.horizontalAdvance(shown[item->index.row()]) <= width;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
  // Mutable because drawControl is const. Both maps are keyed by row, and a repaint overwrites the
  // earlier entry.
  mutable std::map<int, QString> shown;
  mutable std::map<int, bool> fits;
};

TEST_F(TracksPageTest, ALongFilenameLosesItsMiddleAndShowsWholeInItsTooltip) {
  const QString folder =
      QStringLiteral("/tmp/review-ux/Music/The Velvet Orchard/Songs for a Long Night (Deluxe)/");
  // Two long paths must be shortened, while the bare "c.mp3" is the control that must be left
  // alone.
  const QStringList names = {"01 Intro.mp3", "02 Slow Tide.ogg", "c.mp3"};
  const QStringList paths = {folder + names[0], folder + names[1], names[2]};
  object_.tracks.RemoveAll();
  for (const QString& path : paths) object_.tracks.Add(FromQString(path + "|T|A||G"));
  const QString edited = folder + QStringLiteral("03 Edited.mp3");
  OnSheet([&](CPropertySheet*, QTreeWidget* list) {
    ShownFilenames style;
    // The list does not take ownership of the style, so the style has to be taken off again before
    // this local object goes out of scope.
    list->setStyle(&style);
    // Grabbing renders the viewport at once, which calls drawControl and fills the maps before
    // they are read.
    list->viewport()->grab();
    for (int row = 0; row < 3; ++row) {
      // A row that was never painted gets an empty text and a false fit from the map lookup, and
      // so fails the checks below.
      const QString& shown = style.shown[row];
      EXPECT_EQ(list->topLevelItem(row)->toolTip(CLumoraDlg::kFilenameColumn), paths[row]);
      EXPECT_TRUE(style.fits[row]) << row;
      if (row < 2) {
        // The name stays whole, after what fits of the folders.
        EXPECT_TRUE(shown.endsWith(QChar(0x2026) + QStringLiteral("/") + names[row]))
            << shown.toStdString();
        EXPECT_TRUE(paths[row].startsWith(shown.left(shown.indexOf(QChar(0x2026)))))
            << shown.toStdString();
      } else {
        EXPECT_EQ(shown, paths[row]);  // what fits stays as it is
      }
    }
    list->setStyle(nullptr);
    list->topLevelItem(0)->setSelected(true);
    // Edit opens a modal dialog and does not return until it closes. Deferring the key press lets
    // this step finish first, so that the driver can go on to the Track dialog's step.
    Later([] { PressMnemonic(Qt::Key_E); });
  });
  driver_.When<CTrackDlg>([&](CTrackDlg* dialog) {
    Control<QLineEdit>(dialog, CTrackDlg::kMediaEdit)->setText(edited);
    PressKey(Qt::Key_Return);
  });
  OnSheet([&](CPropertySheet* sheet, QTreeWidget* list) {
    // The tooltip follows the edit.
    EXPECT_EQ(list->topLevelItem(0)->toolTip(CLumoraDlg::kFilenameColumn), edited);
    // The full path belongs to the Filename column alone; the edit must not spread the tooltip to
    // Title.
    EXPECT_TRUE(list->topLevelItem(0)->toolTip(CLumoraDlg::kTitleColumn).isEmpty());
    QTest::mouseClick(sheet->Button(IDOK), Qt::LeftButton);
  });
  Open();
  // Changing the file leaves the other fields alone, including the empty image between the artist
  // and the genre.
  EXPECT_EQ(Tracks().front(), edited + "|T|A||G");
}

TEST_F(TracksPageTest, AShortTrackLineComesBackWithEmptyFieldsAppended) {
  SetTracks({"m.mp3|Title|Artist", "n.mp3|T|A|n.jpg|G"});
  RunThenOk([](CPropertySheet*, QTreeWidget* list) {
    EXPECT_EQ(list->topLevelItem(0)->text(CLumoraDlg::kGenreColumn), QString());
    EXPECT_EQ(list->topLevelItem(0)->text(CLumoraDlg::kImageColumn), QString());
  });
  // The first line had three of the five fields, so two empty ones follow as "||". The complete
  // line comes back unchanged.
  EXPECT_EQ(Tracks(), QStringList({"m.mp3|Title|Artist||", "n.mp3|T|A|n.jpg|G"}));
}

TEST_F(TracksPageTest, MoveUpAndDownAtEveryBoundary) {
  // Differs from -1, which is the row Qt reports when there is no current index, so skipping the
  // check cannot be confused with expecting no focus.
  constexpr int kNoCheck = -2;
  const struct {
    std::vector<int> selected;
    int button;
    QStringList order;
    std::vector<int> selectedAfter;
    int current;  // the focused row afterwards
  } cases[] = {
      {{1}, CLumoraDlg::kMoveUp, {"B", "A", "C"}, {0}, 0},
      {{1}, CLumoraDlg::kMoveDown, {"A", "C", "B"}, {2}, 2},
      {{0}, CLumoraDlg::kMoveUp, {"A", "B", "C"}, {0}, kNoCheck},
      {{2}, CLumoraDlg::kMoveDown, {"A", "B", "C"}, {2}, kNoCheck},
      {{}, CLumoraDlg::kMoveUp, {"A", "B", "C"}, {}, kNoCheck},
      {{}, CLumoraDlg::kMoveDown, {"A", "B", "C"}, {}, kNoCheck},
      // Only the first selected row moves; the other stays selected.
      {{0, 2}, CLumoraDlg::kMoveDown, {"B", "A", "C"}, {1, 2}, 1},
  };
  // In the last case the clicks leave row 2 current. Moving A from row 0 to row 1 gives B, A, C
  // with rows 1 and 2 selected, and the focus has to go to row 1 with the moved track.
  for (const auto& c : cases) {
    // Restores A, B, C, because OK in the previous case stored its new order.
    SetUp();
    // A driver for each case makes Done() answer for this case's step alone. The step may capture
    // by reference since the sheet opens and closes within the same iteration.
    ModalDriver driver;
    driver.When<CPropertySheet>([&](CPropertySheet* sheet) {
      QTreeWidget* list = Control<QTreeWidget>(sheet, CLumoraDlg::kList);
      SelectRows(list, c.selected);
      Click(sheet, c.button);
      EXPECT_EQ(Titles(list), c.order) << c.button;
      EXPECT_EQ(SelectedRows(list), c.selectedAfter) << c.button;
      if (c.current != kNoCheck) {
        EXPECT_EQ(list->currentIndex().row(), c.current);
      }
      QTest::mouseClick(sheet->Button(IDOK), Qt::LeftButton);
    });
    object_.Properties(nullptr);
    ASSERT_TRUE(driver.Done());
    QStringList titles;
    // Takes the second field, so "b.mp3|B|Bo|b.jpg|Focus" gives "B". This checks that OK stored
    // the order the list showed.
    for (const QString& line : Tracks()) titles << line.section(u'|', 1, 1);
    EXPECT_EQ(titles, c.order);
  }
}

TEST_F(TracksPageTest, RemoveTakesEverySelectedRow) {
  RunThenOk([](CPropertySheet* sheet, QTreeWidget* list) {
    // The rows are not adjacent on purpose: once row 0 is gone, the old row 2 is row 1, so removal
    // by outdated row numbers would not leave just B.
    SelectRows(list, {0, 2});
    Click(sheet, CLumoraDlg::kRemove);
  });
  EXPECT_EQ(Tracks(), QStringList({"b.mp3|B|Bo|b.jpg|Focus"}));
}

TEST_F(TracksPageTest, RemoveAllThenOkStoresAnEmptyPlaylist) {
  RunThenOk([](CPropertySheet* sheet, QTreeWidget*) { Click(sheet, CLumoraDlg::kRemoveAll); });
  // An empty list must overwrite the stored playlist, not be taken for "no change".
  EXPECT_TRUE(object_.tracks.IsEmpty());
}

TEST_F(TracksPageTest, EditChangesTheFirstSelectedRow) {
  OnSheet([](CPropertySheet* sheet, QTreeWidget* list) {
    // The focus ends on row 2, so this tells editing the first selected row apart from editing the
    // current row.
    SelectRows(list, {0, 2});
    Later([sheet] { Click(sheet, CLumoraDlg::kEdit); });
  });
  driver_.When<CTrackDlg>([](CTrackDlg* dialog) {
    EXPECT_EQ(Control<QLineEdit>(dialog, CTrackDlg::kMediaEdit)->text(), QStringLiteral("a.mp3"));
    EXPECT_EQ(Control<QLineEdit>(dialog, CTrackDlg::kCoverEdit)->text(), QStringLiteral("a.jpg"));
    EXPECT_EQ(Control<QLineEdit>(dialog, CTrackDlg::kGenreEdit)->text(), QStringLiteral("Night"));
    QLineEdit* title = Control<QLineEdit>(dialog, CTrackDlg::kTitleEdit);
    // Selecting the old title makes the typed text replace it instead of being added to it.
    title->selectAll();
    QTest::keyClicks(title, "New title");
    QTest::mouseClick(Control<QPushButton>(dialog, IDOK), Qt::LeftButton);
  });
  // Closing the Track dialog brings the sheet back to the front, where it needs a step of its own
  // to end it.
  driver_.When<CPropertySheet>(
      [](CPropertySheet* sheet) { QTest::mouseClick(sheet->Button(IDOK), Qt::LeftButton); });
  Open();
  EXPECT_EQ(Tracks(), QStringList({"a.mp3|New title|Ann|a.jpg|Night", "b.mp3|B|Bo|b.jpg|Focus",
                                   "c.mp3|C|Cy||Chill"}));
}

TEST_F(TracksPageTest, DoubleClickSelectsTheRowAndOpensItsTrack) {
  QString shown;
  OnSheet([](CPropertySheet*, QTreeWidget* list) {
    // The position is worked out here and copied into the deferred clicks, which run after this
    // step has returned.
    const QPoint at = list->visualItemRect(list->topLevelItem(1)).center();
    // A user's double click: a click, then the second press.
    Later([list, at] {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    });
  });
  driver_.When<CTrackDlg>([&](CTrackDlg* dialog) {
    shown = Control<QLineEdit>(dialog, CTrackDlg::kMediaEdit)->text();
    QTest::mouseClick(Control<QPushButton>(dialog, IDCANCEL), Qt::LeftButton);
  });
  driver_.When<CPropertySheet>([](CPropertySheet* sheet) {
    EXPECT_EQ(SelectedRows(Control<QTreeWidget>(sheet, CLumoraDlg::kList)), std::vector<int>{1});
    QTest::mouseClick(sheet->Button(IDOK), Qt::LeftButton);
  });
  const QStringList before = Tracks();
  Open();
  EXPECT_EQ(shown, QStringLiteral("b.mp3"));
  EXPECT_EQ(Tracks(), before);  // Cancel changed nothing
}

TEST_F(TracksPageTest, EditWithoutASelectedRowDoesNothing) {
  const QStringList before = Tracks();
  RunThenOk([](CPropertySheet* sheet, QTreeWidget*) {
    // A Track dialog would block this click until the driver gives up.
    Click(sheet, CLumoraDlg::kEdit);
    // The sheet still being the active modal widget shows that no Track dialog opened above it.
    EXPECT_EQ(QApplication::activeModalWidget(), sheet);
  });
  EXPECT_EQ(Tracks(), before);
}

TEST_F(TracksPageTest, AddAppendsTheNewTrackAndKeepsTheSelection) {
  OnSheet([](CPropertySheet* sheet, QTreeWidget* list) {
    SelectRows(list, {0});
    // The first click returns only when its Track dialog has closed, so the two clicks open their
    // dialogs one after the other and meet the two queued Track steps in order.
    Later([sheet] {
      Click(sheet, CLumoraDlg::kAdd);
      Click(sheet, CLumoraDlg::kAdd);
    });
  });
  driver_.When<CTrackDlg>([](CTrackDlg* dialog) {
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) EXPECT_TRUE(edit->text().isEmpty());
    QTest::keyClicks(Control<QLineEdit>(dialog, CTrackDlg::kMediaEdit), "/music/d.mp3");
    QTest::keyClicks(Control<QLineEdit>(dialog, CTrackDlg::kCoverEdit), "d.png");
    QTest::keyClicks(Control<QLineEdit>(dialog, CTrackDlg::kTitleEdit), "D");
    QTest::keyClicks(Control<QLineEdit>(dialog, CTrackDlg::kArtistEdit), "Dee");
    QTest::keyClicks(Control<QLineEdit>(dialog, CTrackDlg::kGenreEdit), "Energy");
    QTest::mouseClick(Control<QPushButton>(dialog, IDOK), Qt::LeftButton);
  });
  // The second dialog is filled in but cancelled, so the count goes from 3 to 4 and not to 5.
  driver_.When<CTrackDlg>([](CTrackDlg* dialog) {
    QTest::keyClicks(Control<QLineEdit>(dialog, CTrackDlg::kMediaEdit), "dropped.mp3");
    QTest::mouseClick(Control<QPushButton>(dialog, IDCANCEL), Qt::LeftButton);
  });
  driver_.When<CPropertySheet>([](CPropertySheet* sheet) {
    QTreeWidget* list = Control<QTreeWidget>(sheet, CLumoraDlg::kList);
    EXPECT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(SelectedRows(list), std::vector<int>{0});
    QTest::mouseClick(sheet->Button(IDOK), Qt::LeftButton);
  });
  Open();
  EXPECT_EQ(Tracks().size(), 4);
  // The fields are stored in the line's order, with the cover fourth, although the cover was typed
  // second.
  EXPECT_EQ(Tracks().back(), QStringLiteral("/music/d.mp3|D|Dee|d.png|Energy"));
}

TEST_F(TracksPageTest, KeyboardAloneReachesEveryButton) {
  // Each step is a key press on the focused control and the titles after it.
  driver_.When<CPropertySheet>([](CPropertySheet* sheet) {
    QTreeWidget* list = Control<QTreeWidget>(sheet, CLumoraDlg::kList);
    ASSERT_EQ(QApplication::focusWidget(), list);
    PressKey(Qt::Key_End);  // without a focused row, End selects the last row
    EXPECT_EQ(SelectedRows(list), std::vector<int>{2});
    list->clearSelection();
    // Clearing the selection keeps the current row, so it is reset separately; otherwise the next
    // arrow key would start from row 2.
    list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    PressKey(Qt::Key_Down);  // and the first arrow the first row
    EXPECT_EQ(SelectedRows(list), std::vector<int>{0});
    PressMnemonic(Qt::Key_D);
    EXPECT_EQ(Titles(list), QStringList({"B", "A", "C"}));
    // Moving A back up works without selecting it again only because the selection followed it to
    // row 1.
    PressMnemonic(Qt::Key_U);
    EXPECT_EQ(Titles(list), QStringList({"A", "B", "C"}));
    PressMnemonic(Qt::Key_R);
    EXPECT_EQ(Titles(list), QStringList({"B", "C"}));
    // Key presses go to the focused control, so the list is given the focus before the arrow key
    // is sent.
    list->setFocus();
    PressKey(Qt::Key_Down);
    EXPECT_EQ(SelectedRows(list), std::vector<int>{0});
    Later([] { PressMnemonic(Qt::Key_E); });
  });
  driver_.When<CTrackDlg>([](CTrackDlg* dialog) {
    EXPECT_EQ(Control<QLineEdit>(dialog, CTrackDlg::kMediaEdit)->text(), QStringLiteral("b.mp3"));
    PressKey(Qt::Key_Escape);
  });
  driver_.When<CPropertySheet>([](CPropertySheet*) { Later([] { PressMnemonic(Qt::Key_A); }); });
  driver_.When<CTrackDlg>([](CTrackDlg* dialog) {
    EXPECT_TRUE(Control<QLineEdit>(dialog, CTrackDlg::kMediaEdit)->text().isEmpty());
    PressKey(Qt::Key_Escape);
  });
  driver_.When<CPropertySheet>([](CPropertySheet* sheet) {
    PressMnemonic(Qt::Key_M);
    EXPECT_EQ(Control<QTreeWidget>(sheet, CLumoraDlg::kList)->topLevelItemCount(), 0);
    // Escape abandons the sheet after all rows are gone, so the removals made here must not reach
    // the stored playlist.
    PressKey(Qt::Key_Escape);
  });
  object_.Properties(nullptr);
  EXPECT_TRUE(driver_.Done());
  EXPECT_EQ(object_.tracks.GetSize(), 3);  // Esc left the playlist as it was
}

}  // namespace
