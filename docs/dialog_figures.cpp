// Draws the manual's pictures of the property sheet from the live dialogs,
// offscreen, as the dialog tests drive them, so that the manual always shows
// the sheet as it is built:
//
//   lumora_figures OUTDIR
//
// writes OUTDIR/tracks_page.png (the five sample tracks, the first one
// selected), track_dialog.png (that track open), settings_page.png and
// color_popup.png (the palette with Antique White chosen and the pointer on
// Red). A dialog that does not come fails the build.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>

#include "dialogs/color_palette_wnd.h"
#include "dialogs/dialog_test_support.h"
#include "dialogs/font_name_combo.h"
#include "dialogs/property_sheet.h"
#include "dialogs/qt_text.h"
#include "dialogs/settings_choices.h"
#include "dialogs/track_dialog.h"
#include "dialogs/tracks_page.h"
#include "extension/corvane_extension.h"

namespace {

QString g_folder;
bool g_failed = false;
QtMessageHandler g_standard = nullptr;

// The offscreen platform says which window features it lacks (size hints,
// raising, grabbing the keyboard); nothing drawn here depends on them.
void SkipPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support"))) return;
  if (g_standard) g_standard(type, context, message);
}

void Save(QWidget* window, const char* name) {
  const QString path = g_folder + u'/' + QString::fromLatin1(name);
  if (!window->grab().save(path)) {
    std::fprintf(stderr, "lumora_figures: cannot write %s\n", qPrintable(path));
    g_failed = true;
  }
}

void Check(bool done, const char* what) {
  if (done) return;
  std::fprintf(stderr, "lumora_figures: the %s did not open as expected\n", what);
  g_failed = true;
}

// The Tracks page with its first row selected, then that row's Track dialog.
void TracksFigures() {
  CCorvaneExtension object;  // the five sample tracks
  ModalDriver driver;
  driver.When<CPropertySheet>([](CPropertySheet* sheet) {
    auto* list = Control<QTreeWidget>(sheet, CLumoraDlg::kList);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->topLevelItem(0)).center());
    Save(sheet, "tracks_page.png");
    Later([sheet] {
      QTest::mouseClick(Control<QPushButton>(sheet, CLumoraDlg::kEdit), Qt::LeftButton);
    });
  });
  driver.When<CTrackDlg>([](CTrackDlg* dialog) {
    Save(dialog, "track_dialog.png");
    PressKey(Qt::Key_Escape);
  });
  driver.When<CPropertySheet>([](CPropertySheet* sheet) { sheet->Button(IDCANCEL)->click(); });
  object.Properties(nullptr);
  Check(driver.Done(), "Tracks page or the Track dialog");
}

// The Settings page. The sample project's font is seldom installed; the
// picture shows a font the list holds, as a user's own choice would.
void SettingsFigure() {
  CCorvaneExtension object;
  const QStringList fonts = FontListNames(InstalledFontFamilies());
  const int font = FindPrefixEntry(fonts, QStringLiteral("DejaVu Sans"));
  if (font >= 0) object.fontName = FromQString(fonts[font]);
  ModalDriver driver;
  driver.When<CPropertySheet>([](CPropertySheet* sheet) {
    sheet->SetActivePage(1);
    QApplication::processEvents();
    Save(sheet, "settings_page.png");
    sheet->Button(IDCANCEL)->click();
  });
  object.Properties(nullptr);
  Check(driver.Done(), "Settings page");
}

// The colour palette below its button, Antique White chosen, the pointer
// on Red (cell 61).
void PaletteFigure() {
  QWidget owner;
  owner.setGeometry(40, 40, 120, 20);
  owner.show();
  Check(QTest::qWaitForWindowExposed(&owner), "colour button");
  QPointer<CColorPaletteWnd> popup =
      new CColorPaletteWnd(40, 60, 0x00D7EBFA, &owner, u"More Colors...");
  Check(QTest::qWaitForWindowExposed(popup), "colour palette");
  // Qt drops a move to where the mouse already is: start outside.
  QWidget* window = popup->window();
  QTest::mouseMove(window->windowHandle(), popup->mapTo(window, QPoint(-100, -100)));
  const RECT cell = PaletteCellRect(popup->Layout(), 61);
  const QPoint centre((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  QTest::mouseMove(window->windowHandle(), popup->mapTo(window, centre));
  Save(popup, "color_popup.png");
  delete popup.data();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lumora_figures OUTDIR\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The toolkit wants a private runtime folder and complains without one.
  QTemporaryDir runtime;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid()) {
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  }
  g_standard = qInstallMessageHandler(SkipPlatformNotes);
  QApplication app(argc, argv);
  // The style the dialog tests draw with, whatever the desktop's.
  QApplication::setStyle(QStringLiteral("Fusion"));
  g_folder = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(g_folder)) {
    std::fprintf(stderr, "lumora_figures: cannot make %s\n", argv[1]);
    return 1;
  }
  TracksFigures();
  SettingsFigure();
  PaletteFigure();
  return g_failed ? 1 : 0;
}
