/*
 * Runs the track dialog modally and plays the user from inside its event loop. DoModal blocks, so
 * a test first queues steps on a ModalDriver, one for each dialog expected to come up or to be
 * back in front, and then starts the dialog. The steps press keys and click; the checks after
 * DoModal read the dialog's members, and Done() tells whether the queued steps ran. The last test
 * opens no dialog and checks the filter text alone.
 */
#include "dialogs/track_dialog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "dialogs/dialog_test_support.h"
#include "dialogs/help.h"
#include "dialogs/qt_text.h"

namespace {

class TrackDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    dialog_.mediaFile = u"/music/a.mp3";
    dialog_.coverImage = u"a.jpg";
    dialog_.title = u"A";
    dialog_.artist = u"Ann";
    dialog_.genre = u"Night";
  }

  // The steps must be queued before this call, as DoModal returns only once one of them has ended
  // the dialog.
  int Run() {
    const int result = dialog_.DoModal();
    EXPECT_TRUE(driver_.Done()) << "a queued step did not run";
    return result;
  }

  static QLineEdit* Edit(CTrackDlg* dialog, int id) { return Control<QLineEdit>(dialog, id); }

  CTrackDlg dialog_{nullptr};
  ModalDriver driver_;
};

TEST_F(TrackDialogTest, FocusStartsInFilenameAndTabFollowsTheTemplate) {
  std::vector<QString> visited;
  driver_.When<CTrackDlg>([&](CTrackDlg* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Track"));
    // Nine stops and one more to see the wrap: seven controls of the template, OK (1), Cancel (2),
    // then 9033 again. The image edit and its button come before the title, so the order is not
    // that of the ids.
    for (int i = 0; i < 10; ++i) {
      visited.push_back(QApplication::focusWidget()->objectName());
      PressKey(Qt::Key_Tab);
    }
    PressKey(Qt::Key_Escape);
  });
  EXPECT_EQ(Run(), IDCANCEL);
  EXPECT_EQ(visited, (std::vector<QString>{"9033", "9034", "9036", "9037", "9035", "9038", "9039",
                                           "1", "2", "9033"}));
}

TEST_F(TrackDialogTest, EnterAndCtrlEnterStoreTheEditsAndEscDropsThem) {
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int focus;  // the control that has the focus when the key is pressed
    int result;
    const char16_t* title;
  } cases[] = {
      {Qt::Key_Return, Qt::NoModifier, CTrackDlg::kTitleEdit, IDOK, u"A typed"},
      {Qt::Key_Escape, Qt::NoModifier, CTrackDlg::kTitleEdit, IDCANCEL, u"A"},
      {Qt::Key_Return, Qt::ControlModifier, CTrackDlg::kTitleEdit, IDOK, u"A typed"},
      {Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, CTrackDlg::kGenreEdit, IDOK,
       u"A typed"},
      // Enter would press the focused Browse button; Ctrl+Enter is still OK.
      {Qt::Key_Return, Qt::ControlModifier, CTrackDlg::kCoverBrowse, IDOK, u"A typed"},
  };
  for (const auto& c : cases) {
    SetUp();
    CTrackDlg dialog(nullptr);
    dialog.title = u"A";
    ModalDriver driver;
    driver.When<CTrackDlg>([&](CTrackDlg* shown) {
      EXPECT_EQ(Edit(shown, CTrackDlg::kTitleEdit)->text(), QStringLiteral("A"));
      Edit(shown, CTrackDlg::kTitleEdit)->setFocus();
      // The dialog puts the cursor at the start of each text; without this the keys would give "
      // typedA".
      Edit(shown, CTrackDlg::kTitleEdit)->end(false);
      QTest::keyClicks(QApplication::focusWidget(), " typed");
      Control<QWidget>(shown, c.focus)->setFocus();
      // A key that pressed Browse would block here in the file dialog.
      QTimer::singleShot(1000, shown, [shown] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != shown) modal->close();
      });
      PressKey(c.key, c.modifiers);
      // Lets DoModal return, so that a key without effect does not hang the whole run.
      if (shown->isVisible()) shown->close();  // the key did not end it
    });
    EXPECT_EQ(dialog.DoModal(), c.result) << c.key << " " << c.modifiers << " in " << c.focus;
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(dialog.title, CString(c.title));
  }
}

TEST_F(TrackDialogTest, F1OpensTheManualAndLeavesTheDialogAsItWas) {
  QStringList opened;
  // The first function supplies the plugin's path, the second receives the path to open. The test
  // expects the same folder and base name with the ending .pdf, and no viewer has to start.
  SetHelpSeam({[] { return QStringLiteral("/plugins/Lumora.cvx64"); },
               [&](const QString& path) { opened << path; }});
  driver_.When<CTrackDlg>([](CTrackDlg* dialog) {
    QLineEdit* artist = Edit(dialog, CTrackDlg::kArtistEdit);
    artist->setFocus();
    artist->end(false);
    PressKey(Qt::Key_F1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), artist);
    // Typing on without setting the cursor again shows that F1 moved neither it nor the focus:
    // "Ann" becomes "Ann!".
    QTest::keyClicks(artist, "!");
    PressKey(Qt::Key_Return);
  });
  EXPECT_EQ(Run(), IDOK);
  // The second function refers to the local list, so it must not outlive this test.
  SetHelpSeam({});
  EXPECT_EQ(opened, QStringList({"/plugins/Lumora.pdf"}));
  EXPECT_EQ(dialog_.artist, CString(u"Ann!"));
}

TEST_F(TrackDialogTest, OkRefusesAVerticalBarNamingTheField) {
  QString message;
  driver_.When<CTrackDlg>([](CTrackDlg* dialog) {
    QTest::keyClicks(Edit(dialog, CTrackDlg::kArtistEdit), " | Band");
    // The click opens a message box and does not return until that closes. Put off, it lets this
    // step finish first, so that the driver can go on to the step for the box.
    Later([dialog] { QTest::mouseClick(Control<QPushButton>(dialog, IDOK), Qt::LeftButton); });
  });
  driver_.When<QMessageBox>([&](QMessageBox* box) {
    message = box->text();
    box->accept();
  });
  driver_.When<CTrackDlg>([](CTrackDlg* dialog) {
    // Still open, with the focus on the field to mend.
    QLineEdit* artist = Edit(dialog, CTrackDlg::kArtistEdit);
    EXPECT_EQ(QApplication::focusWidget(), artist);
    artist->setText(QStringLiteral("Ann and Band"));
    QTest::mouseClick(Control<QPushButton>(dialog, IDOK), Qt::LeftButton);
  });
  EXPECT_EQ(Run(), IDOK);
  EXPECT_EQ(message, QStringLiteral(
                         "The Artist must not contain \"|\": it separates the fields of a track."));
  EXPECT_EQ(dialog_.artist, CString(u"Ann and Band"));
}

TEST_F(TrackDialogTest, BrowseKeepsWhatWasTypedAndSetsThePickedPath) {
  const struct {
    int button;
    QStringList filters;
    CString CTrackDlg::*target;
  } cases[] = {
      {CTrackDlg::kMediaBrowse,
       {"Audio Files (*.mp3, *.m4a) (*.[mM][pP]3 *.[mM]4[aA])", "All Files (*.*) (*)"},
       &CTrackDlg::mediaFile},
      {CTrackDlg::kCoverBrowse,
       {"Images (*.jpg, *.gif, *.png) (*.[jJ][pP][gG] *.[gG][iI][fF] *.[pP][nN][gG])",
        "All Files (*.*) (*)"},
       &CTrackDlg::coverImage},
  };
  QTemporaryDir folder;
  const QString picked = folder.filePath(QStringLiteral("Picked File.MP3"));
  QFile(picked).open(QIODevice::WriteOnly);
  for (const auto& c : cases) {
    SetUp();
    CTrackDlg dialog(nullptr);
    ModalDriver driver;
    driver.When<CTrackDlg>([&](CTrackDlg* shown) {
      QTest::keyClicks(Edit(shown, CTrackDlg::kTitleEdit), "Typed");
      Later([shown, button = c.button] {
        QTest::mouseClick(Control<QPushButton>(shown, button), Qt::LeftButton);
      });
    });
    driver.When<QFileDialog>([&](QFileDialog* files) {
      EXPECT_EQ(files->parentWidget(), &dialog);
      EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptOpen);
      EXPECT_EQ(files->nameFilters(), c.filters);
      EXPECT_TRUE(files->selectedFiles().value(0).isEmpty() ||
                  QFileInfo(files->selectedFiles().value(0)).isDir());
      // The user types the path into the name field and presses Enter.
      auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setFocus();
      name->setText(picked);
      PressKey(Qt::Key_Return);
    });
    driver.When<CTrackDlg>([](CTrackDlg* shown) {
      EXPECT_EQ(Edit(shown, CTrackDlg::kTitleEdit)->text(), QStringLiteral("Typed"));
      // Esc skips OnOK, so what the members hold afterwards was put there by Browse.
      PressKey(Qt::Key_Escape);
    });
    dialog.DoModal();
    EXPECT_TRUE(driver.Done());
    // Picking a file stored the edits first, so the typed title is kept.
    EXPECT_EQ(ToQString(dialog.*c.target), picked);
    EXPECT_EQ(dialog.title, CString(u"Typed"));
  }
}

TEST_F(TrackDialogTest, ACancelledFileDialogChangesNothing) {
  driver_.When<CTrackDlg>([](CTrackDlg* dialog) {
    Later([dialog] {
      QTest::mouseClick(Control<QPushButton>(dialog, CTrackDlg::kMediaBrowse), Qt::LeftButton);
    });
  });
  // Browse then returns before it touches the edits or the members, so OK stores the path that was
  // there.
  driver_.When<QFileDialog>([](QFileDialog* files) { files->reject(); });
  driver_.When<CTrackDlg>([](CTrackDlg* dialog) {
    EXPECT_EQ(Edit(dialog, CTrackDlg::kMediaEdit)->text(), QStringLiteral("/music/a.mp3"));
    QTest::mouseClick(Control<QPushButton>(dialog, IDOK), Qt::LeftButton);
  });
  EXPECT_EQ(Run(), IDOK);
  EXPECT_EQ(dialog_.mediaFile, CString(u"/music/a.mp3"));
}

TEST(FileDialogFilters, PatternsMatchNamesInAnyCase) {
  const QStringList filters = FileDialogFilters(
      QStringLiteral("Audio Files (*.mp3, *.m4a)|*.mp3;*.m4a|All Files (*.*)|*.*||"));
  // The closing "||" yields empty parts, which end the list and add no third filter.
  ASSERT_EQ(filters.size(), 2);
  // The patterns are the last parenthesised group, as the file dialog reads it.
  const QString audio = filters[0].mid(filters[0].lastIndexOf(u'(') + 1).chopped(1);
  auto matches = [&](const QString& name) {
    for (const QString& pattern : audio.split(u' ')) {
      // The expression is anchored at both ends, which is why song.mp3.txt does not match.
      if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern))
              .match(name)
              .hasMatch()) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(matches(QStringLiteral("song.mp3")));
  EXPECT_TRUE(matches(QStringLiteral("SONG.MP3")));
  EXPECT_TRUE(matches(QStringLiteral("Song.M4a")));
  EXPECT_FALSE(matches(QStringLiteral("song.mp4")));
  EXPECT_FALSE(matches(QStringLiteral("song.mp3.txt")));
}

}  // namespace
