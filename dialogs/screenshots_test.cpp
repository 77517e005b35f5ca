// Pictures of the Tracks page with the five sample tracks and of the Track
// dialog, for the manual and for a reviewer's eye, written into the build
// folder's screenshots/. The checks beside them catch cut-off texts.
#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

#include "dialogs/dialog_test_support.h"
#include "dialogs/track_dialog.h"
#include "dialogs/tracks_page.h"
#include "extension/corvane_extension.h"

namespace {

QString Shown(QString text) {
  text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Every label and button of the window shows its whole text.
void ExpectNoTextCut(QWidget* window) {
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (!label->isVisible()) continue;
    EXPECT_LE(label->fontMetrics().horizontalAdvance(Shown(label->text())),
              label->contentsRect().width())
        << label->text().toStdString();
    EXPECT_LE(label->fontMetrics().height(), label->height()) << label->text().toStdString();
  }
  for (QPushButton* button : window->findChildren<QPushButton*>()) {
    if (!button->isVisible()) continue;
    // A little room for the button's frame on either side.
    EXPECT_LE(button->fontMetrics().horizontalAdvance(Shown(button->text())) + 8, button->width())
        << button->text().toStdString();
    EXPECT_LE(button->fontMetrics().height() + 4, button->height()) << button->text().toStdString();
  }
}

void Save(QWidget* window, const char* name) {
  const QString folder = QStringLiteral(LUMORA_SCREENSHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(window->grab().save(folder + u'/' + QString::fromLatin1(name)));
}

TEST(Screenshots, TracksPageWithTheSampleTracksAndTheTrackDialog) {
  CCorvaneExtension object;  // the five sample tracks
  ModalDriver driver;
  driver.When<CPropertySheet>([](CPropertySheet* sheet) {
    ExpectNoTextCut(sheet);
    auto* list = Control<QTreeWidget>(sheet, CLumoraDlg::kList);
    for (int column = 0; column < 4; ++column) {
      EXPECT_LE(list->fontMetrics().horizontalAdvance(list->headerItem()->text(column)),
                list->header()->sectionSize(column));
    }
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->topLevelItem(0)).center());
    Save(sheet, "tracks_page.png");
    Later([sheet] {
      QTest::mouseClick(Control<QPushButton>(sheet, CLumoraDlg::kEdit), Qt::LeftButton);
    });
  });
  driver.When<CTrackDlg>([](CTrackDlg* dialog) {
    ExpectNoTextCut(dialog);
    Save(dialog, "track_dialog.png");
    PressKey(Qt::Key_Escape);
  });
  driver.When<CPropertySheet>([](CPropertySheet*) { PressKey(Qt::Key_Escape); });
  object.Properties(nullptr);
  EXPECT_TRUE(driver.Done());
}

}  // namespace
