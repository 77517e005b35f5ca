/*
 * Checks the colour picker button at three levels: pixels painted from a hand-built look, the
 * widget on a dialog driven by simulated input, and the same widget driven by real key presses and
 * pointer moves. The widget tests share one fixture, whose log records the picker's signals in the
 * order they are sent, so one comparison covers event, colour and control id. Log lines print
 * colours as red, green, blue while the code stores red in the lowest byte, so 0x00563412 is
 * logged as #123456. An ended popup is deleted only when posted events run, so tests that open
 * several popups flush those events between rounds.
 */
#include "dialogs/color_picker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "dialogs/color_palette_wnd.h"
#include "dialogs/controls_test_util.h"
#include "dialogs/system_metrics.h"

namespace {

// Goes channel by channel because the two byte orders differ: 0x00701919 has red 0x19 in its low
// byte and blue 0x70 in its third, which gives #191970.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// ---- Painting, as a plain function of the look.

class PickerPaintTest : public ::testing::Test {
 protected:
  // The size matches the rectangle in Look(), so the frame lands on the image's outermost pixels.
  PickerPaintTest() : image_(80, 20, QImage::Format_RGB32) {}

  // Returns a reference to the one shared image, so the next call overwrites the result; copy
  // whatever must outlive it. The null widget makes the arrow painters skip initFrom and work from
  // the style and the look alone.
  const QImage& Paint(const ColorPickerLook& look) {
    // White differs from the colours in Look(), so a pixel that is still white was not painted by
    // the frame or the swatch.
    image_.fill(Qt::white);
    QPainter painter(&image_);
    PaintColorPicker(painter, *QApplication::style(), nullptr, look);
    return image_;
  }

  static ColorPickerLook Look() {
    ColorPickerLook look;
    look.rect = QRect(0, 0, 80, 20);
    // The box ColorPickerArrowRect gives for an 80 by 20 picker with a side of 16 and edges of 2:
    // x runs from 80 - 16 - 2 = 62 to 77, y from 2 to 17.
    look.arrow = QRect(62, 2, 16, 16);
    look.color = RGB(200, 10, 10);
    look.shadow = RGB(100, 100, 100);
    look.face = RGB(220, 220, 220);
    return look;
  }

  QImage image_;
};

// A disabled picker must hide its colour just as "no colour" does; both rows therefore expect the
// face colour.
TEST_F(PickerPaintTest, FrameAndSwatch) {
  const struct {
    const char* name;
    COLORREF color;
    bool disabled;
    COLORREF swatch;
  } kCases[] = {
      {"a colour", RGB(200, 10, 10), false, RGB(200, 10, 10)},
      {"no colour", kNoColor, false, RGB(220, 220, 220)},
      {"disabled", RGB(200, 10, 10), true, RGB(220, 220, 220)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ColorPickerLook look = Look();
    look.color = c.color;
    look.disabled = c.disabled;
    const QImage& picture = Paint(look);
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(100, 100, 100));
    EXPECT_EQ(picture.pixelColor(79, 19), QColor(100, 100, 100));
    // The swatch: 3 pixels in, left of the arrow's width, to 3 pixels above
    // the bottom (its null outline takes the last row and column).
    EXPECT_EQ(picture.pixelColor(3, 3), ToQColor(c.swatch));
    // The swatch rectangle is (3,3,61,18). Its right and bottom are exclusive and the null pen
    // gives up one more pixel, so the fill covers x 3 to 59 and y 3 to 16. Column 60 and row 17
    // must stay white.
    EXPECT_EQ(picture.pixelColor(80 - 3 - 16 - 2, 16), ToQColor(c.swatch));
    EXPECT_EQ(picture.pixelColor(80 - 3 - 16 - 1, 10), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(10, 17), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(2, 10), QColor(Qt::white));
  }
}

// The focus rectangle is the swatch shrunk by one pixel, so its first dot is at (4,4), the next
// pixel (5,4) is a gap showing the swatch, and (3,3) lies outside it. The dots must be black on
// the light colour and white on the dark one.
TEST_F(PickerPaintTest, FocusDotsStandOutOnTheSwatch) {
  for (COLORREF color : {RGB(250, 240, 200), RGB(20, 20, 90)}) {
    ColorPickerLook look = Look();
    look.color = color;
    look.focus = true;
    const QImage& picture = Paint(look);
    const QColor dots = color == RGB(20, 20, 90) ? QColor(Qt::white) : QColor(Qt::black);
    EXPECT_EQ(picture.pixelColor(4, 4), dots);
    EXPECT_EQ(picture.pixelColor(5, 4), ToQColor(color));
    EXPECT_EQ(picture.pixelColor(3, 3), ToQColor(color));
  }
}

TEST_F(PickerPaintTest, ArrowShowsPressedAndDisabledStates) {
  // Each state of each arrow draws differently, and always inside the square.
  for (bool themed : {true, false}) {
    SCOPED_TRACE(themed ? "themed" : "classic");
    ColorPickerLook look = Look();
    look.themed = themed;
    // The copy is needed because the following Paint call draws over the same image.
    const QImage normal = Paint(look).copy(look.arrow);
    look.selected = true;
    const QImage pressed = Paint(look).copy(look.arrow);
    // Cleared first, so that the disabled picture differs from the normal one in a single state.
    look.selected = false;
    look.disabled = true;
    const QImage inactive = Paint(look).copy(look.arrow);
    EXPECT_NE(normal, pressed);
    EXPECT_NE(normal, inactive);
    EXPECT_NE(normal, QImage(normal.size(), normal.format()));
  }
}

// ---- The picker as a widget on a dialog.

// A picker whose popup cannot be made.
class NoPopupPicker : public CColorPicker {
 public:
  using CColorPicker::CColorPicker;

 protected:
  // Null sends OpenPopup down its early return, which clears the open state before any signal is
  // connected or sent.
  CColorPaletteWnd* CreatePopup(QPoint) override { return nullptr; }
};

// The dialog owns both buttons, so the raw pointers stay valid for the whole test and must not be
// deleted here.
class PickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog_.setGeometry(30, 30, 300, 120);
    picker_ = new CColorPicker(&dialog_, 9007);
    // The height of 40 is deliberately not the picker's own; the fixed height set in its
    // constructor has to win.
    picker_->setGeometry(10, 10, 120, 40);
    other_ = new QPushButton("OK", &dialog_);
    other_->setGeometry(150, 10, 60, 24);
    // As the default button it would be pressed by an Enter key that the picker or popup let
    // through, and the counter would show it.
    other_->setDefault(true);
    QObject::connect(other_, &QPushButton::clicked, [this]() { ++defaultPressed_; });
    // The five signals have the same signature, so the pairs have one type and can stand in one
    // braced list.
    for (auto [signal, name] : {std::pair{&CColorPicker::pickDropDown, "dropdown"},
                                std::pair{&CColorPicker::pickCloseUp, "closeup"},
                                std::pair{&CColorPicker::pickAccept, "accept"},
                                std::pair{&CColorPicker::pickCancel, "cancel"},
                                std::pair{&CColorPicker::pickHover, "hover"}})
      log_.Listen(picker_, signal, name);
    dialog_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
  }
  // Lets an ended popup carry out its delayed deletion while the dialog and the picker still
  // exist.
  void TearDown() override { ProcessPostedEvents(); }

  // Keys are sent to the dialog's window even while the popup is open, so these tests also cover
  // the popup taking them from there.
  void Key(Qt::Key key) { QTest::keyClick(dialog_.windowHandle(), key); }
  // Gives popup coordinates. It dereferences Popup(), so it may be called only while a popup
  // exists.
  QPoint CellCentre(int cell) const {
    const RECT r = PaletteCellRect(picker_->Popup()->Layout(), cell);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }

  QDialog dialog_;
  CColorPicker* picker_ = nullptr;
  QPushButton* other_ = nullptr;
  int defaultPressed_ = 0;
  PickLog log_;
};

TEST_F(PickerTest, SizeComesFromTheMetricsNotTheTemplate) {
  const PickerMetrics m = ColorPickerMetrics();
  EXPECT_EQ(picker_->geometry(), QRect(10, 10, 120, m.arrowSide + 2 * m.edgeY));
  EXPECT_EQ(picker_->ArrowRect(), QRect(120 - m.arrowSide - m.edge, m.edgeY, m.arrowSide,
                                        m.arrowSide + 2 * m.edgeY - 2 * m.edgeY));
  // A width of 4 is below the minimum of two arrow squares with their edges, so Qt raises it to
  // that minimum.
  picker_->setGeometry(10, 10, 4, 40);
  EXPECT_EQ(picker_->geometry(),
            QRect(10, 10, 2 * (m.arrowSide + m.edge), m.arrowSide + 2 * m.edgeY));
  // The arrow square takes the larger of the thumb and five edges.
  EXPECT_EQ(m.arrowSide, std::max(GetSystemMetrics(SM_CXHTHUMB), 5 * GetSystemMetrics(SM_CXEDGE)));
  // A new picker shows the button face until it is given a colour.
  EXPECT_EQ(picker_->GetColor(), GetSysColor(COLOR_BTNFACE));
}

TEST_F(PickerTest, ClickOpensThePopupAtTheBottomLeftCorner) {
  picker_->SetColor(0x00000000);
  ClickMouse(picker_);
  ASSERT_NE(picker_->Popup(), nullptr);
  EXPECT_TRUE(picker_->IsPopupOpen());
  EXPECT_EQ(picker_->Popup()->geometry().topLeft(),
            picker_->mapToGlobal(QPoint(0, picker_->height())));
  EXPECT_EQ(picker_->Popup()->ChosenEntry(), 0);
  // Opening sends the drop-down signal alone: SetColor is silent, and no hover is reported until
  // an entry becomes hot.
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"dropdown #000000 9007"}));
}

TEST_F(PickerTest, NearTheScreensCornerThePopupOpensAboveAndShiftsLeft) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Leaves roughly 140 pixels to the right of the picker's left edge and 50 below its top. The
  // grid alone, 14 by 10 cells of at least 18 pixels, needs 252 by 180, so the popup has to move
  // both ways.
  dialog_.move(screen.right() - 150, screen.bottom() - 60);
  QApplication::processEvents();
  ClickMouse(picker_);
  ASSERT_NE(picker_->Popup(), nullptr);
  const QRect popup = picker_->Popup()->geometry();
  const QRect picker(picker_->mapToGlobal(QPoint(0, 0)), picker_->size());
  EXPECT_EQ(popup.right(), screen.right());
  // QRect::bottom() is the last row inside the rectangle, so one is added to get the row where the
  // picker begins.
  EXPECT_EQ(popup.bottom() + 1, picker.top()) << "just above the picker";
  Key(Qt::Key_Escape);
}

TEST_F(PickerTest, HoverIsPassedOnAndAcceptSetsTheColour) {
  picker_->SetColor(0x00000000);
  ClickMouse(picker_);
  CColorPaletteWnd* popup = picker_->Popup();
  MoveMouse(popup, CellCentre(2));
  MoveMouse(popup, CellCentre(61));
  EXPECT_EQ(picker_->GetColor(), 0x00000000u) << "hovering changes nothing";
  ClickMouse(popup, CellCentre(61));
  EXPECT_EQ(picker_->GetColor(), 0x000000FFu);
  EXPECT_FALSE(picker_->IsPopupOpen());
  // Close-up comes before accept, and the picker stores the colour before either, so a listener to
  // close-up already reads the new colour. The click adds no hover line because cell 61 was
  // already hot.
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{
                              "dropdown #000000 9007",
                              "hover #4B0082 9007",
                              "hover #FF0000 9007",
                              "closeup #FF0000 9007",
                              "accept #FF0000 9007",
                          }));
}

// The first Down or Up goes to the custom entry, since nothing is hot yet. From there Down reaches
// cell 0 and Right cell 1, Midnight Blue, while Up reaches cell 139. Escape then answers with the
// colour the popup opened with, not the hot one.
TEST_F(PickerTest, SpaceAndEnterOpenThePopupWhoseKeysStayOutOfTheDialog) {
  const struct {
    Qt::Key open;
    std::vector<Qt::Key> keys;
    COLORREF color;
    std::string last;
  } kCases[] = {
      {Qt::Key_Space,
       {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return},
       0x00701919,
       "accept #191970 9007"},
      {Qt::Key_Return,
       {Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter},
       0x00000000,
       "accept #000000 9007"},
      {Qt::Key_Enter, {Qt::Key_Up, Qt::Key_Up, Qt::Key_Escape}, 0x00563412, "cancel #123456 9007"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.last);
    log_.Clear();
    picker_->SetColor(0x00563412);
    picker_->setFocus();
    Key(c.open);
    ASSERT_NE(picker_->Popup(), nullptr);
    for (Qt::Key key : c.keys) Key(key);
    EXPECT_EQ(picker_->GetColor(), c.color);
    ASSERT_GE(log_.Lines().size(), 2u);
    EXPECT_EQ(log_.Lines().front(), "dropdown #123456 9007");
    EXPECT_EQ(log_.Lines().back(), c.last);
    EXPECT_FALSE(picker_->IsPopupOpen());
    // The popup pointer turns null only here, after the deferred deletion; without this the next
    // round could find the old popup.
    ProcessPostedEvents();
    EXPECT_EQ(picker_->Popup(), nullptr);
  }
  EXPECT_EQ(defaultPressed_, 0) << "no key reached the dialog's default button";
  EXPECT_TRUE(dialog_.isVisible()) << "Esc closed the popup, not the dialog";
}

TEST_F(PickerTest, MoreColorsSetsTheDialogsColourOrKeepsTheOldOne) {
  for (bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accepted" : "cancelled");
    log_.Clear();
    picker_->SetColor(0x00123456);
    ClickMouse(picker_);
    // Passing over Black first makes a hovered colour differ from the opening one, which a cancel
    // has to bring back.
    MoveMouse(picker_->Popup(), CellCentre(0));
    const RECT& custom = picker_->Popup()->Layout().customRect;
    const QPoint entry((custom.left + custom.right) / 2, (custom.top + custom.bottom) / 2);
    MoveMouse(picker_->Popup(), entry);
    // Must be set up before the click: the colour dialog runs its own event loop inside that
    // click, so nothing after it executes until the dialog is answered.
    OnNextModalDialog([accept](QWidget* modal) {
      auto* dialog = qobject_cast<QColorDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      dialog->setCurrentColor(QColor(0x10, 0x20, 0x30));
      accept ? dialog->accept() : dialog->reject();
    });
    ClickMouse(picker_->Popup(), entry);
    EXPECT_EQ(picker_->GetColor(), accept ? RGB(0x10, 0x20, 0x30) : 0x00123456u);
    EXPECT_EQ(log_.Lines().back(), accept ? "accept #102030 9007" : "cancel #563412 9007");
    ProcessPostedEvents();
  }
}

TEST_F(PickerTest, APopupThatCannotBeMadeLeavesThePickerAsItWas) {
  auto* picker = new NoPopupPicker(&dialog_, 9008);
  picker->setGeometry(10, 60, 120, 20);
  // A child added after its dialog was shown stays hidden until it is shown itself.
  picker->show();
  // A separate log, as the fixture's one listens only to the first picker.
  PickLog log;
  log.Listen(picker, &CColorPicker::pickDropDown, "dropdown");
  picker->SetColor(0x00ABCDEF);
  ClickMouse(picker);
  EXPECT_FALSE(picker->IsPopupOpen());
  EXPECT_EQ(picker->GetColor(), 0x00ABCDEFu);
  EXPECT_TRUE(log.Lines().empty());
  // And it still opens nothing, but answers, the next time.
  ClickMouse(picker);
  EXPECT_FALSE(picker->IsPopupOpen());
}

TEST_F(PickerTest, ExchangeColorMovesTheColourEitherWay) {
  COLORREF value = 0x00112233;
  // False copies the variable into the picker, true copies the picker's colour into the variable.
  // An unknown id returns false and leaves the variable alone.
  EXPECT_TRUE(CColorPicker::ExchangeColor(&dialog_, false, 9007, value));
  EXPECT_EQ(picker_->GetColor(), 0x00112233u);
  picker_->SetColor(0x00445566);
  EXPECT_TRUE(CColorPicker::ExchangeColor(&dialog_, true, 9007, value));
  EXPECT_EQ(value, 0x00445566u);
  EXPECT_FALSE(CColorPicker::ExchangeColor(&dialog_, true, 1234, value));
  EXPECT_EQ(value, 0x00445566u);
}

// Saves a picture of a plain, a focused, a colourless and a disabled picker for viewing; the test
// itself only requires that the states can be set up and grabbed.
TEST(PickerPictureTest, PickersInTheirStates) {
  QWidget page;
  page.resize(200, 4 * 28 + 8);
  auto* layout = new QVBoxLayout(&page);
  const struct {
    COLORREF color;
    bool enabled;
    bool focus;
  } kPickers[] = {{0x00701919, true, false},
                  {0x0000A5FF, true, true},
                  {kNoColor, true, false},
                  {0x00701919, false, false}};
  CColorPicker* focused = nullptr;
  for (const auto& p : kPickers) {
    auto* picker = new CColorPicker(&page, 9007);
    picker->SetColor(p.color);
    picker->setEnabled(p.enabled);
    layout->addWidget(picker);
    if (p.focus) focused = picker;
  }
  page.show();
  page.activateWindow();
  // A widget has focus only in the active window, so activation must be complete before the focus
  // is set and checked.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
  focused->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(focused->hasFocus());
  const QImage picture = page.grab().toImage();
  SaveScreenshot(picture, "color_picker.png");
  EXPECT_FALSE(picture.isNull());
}

}  // namespace

// ---- Real key presses and pointer moves on a real X server. Skipped unless
// the tests run on one with xdotool at hand, as with
//   xvfb-run -a env QT_QPA_PLATFORM=xcb build/dialogs/controls_test
namespace {

// Polls every 10 ms while running the event loop, which is what lets outside input arrive. The
// limit counts nominal waits, 300 by default, not elapsed time. The condition is evaluated
// repeatedly, and once more at the end, so it must have no side effects.
bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
  for (int waited = 0; waited < ms && !done(); waited += 10) QTest::qWait(10);
  return done();
}

class RealDisplayTest : public PickerTest {
 protected:
  void SetUp() override {
    // The skip returns before the base SetUp, so no dialog is shown; TearDown still runs, and
    // needs none.
    if (QGuiApplication::platformName() != "xcb" ||
        QStandardPaths::findExecutable("xdotool").isEmpty())
      GTEST_SKIP() << "needs an X server and xdotool";
    PickerTest::SetUp();
    dialog_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog_));
  }
  // Blocks until the tool exits without running the event loop, so its input is handled only in a
  // later wait. A failed assertion here leaves this helper, not the calling test.
  static void XDoTool(const QStringList& arguments) {
    ASSERT_EQ(QProcess::execute("xdotool", arguments), 0) << arguments.join(' ').toStdString();
  }
  static QStringList At(QPoint global) {
    return {"mousemove", QString::number(global.x()), QString::number(global.y())};
  }
};

TEST_F(RealDisplayTest, KeysPressedOnTheKeyboardDriveThePopup) {
  picker_->SetColor(0x00000000);
  picker_->setFocus();
  XDoTool({"key", "space"});
  // Later keys must wait for the popup, or they could be handled by the dialog instead.
  ASSERT_TRUE(WaitFor([this] { return picker_->Popup() != nullptr; }));
  XDoTool({"key", "Down", "Down", "Right", "Return"});
  ASSERT_TRUE(WaitFor([this] { return !picker_->IsPopupOpen(); }));
  EXPECT_EQ(picker_->GetColor(), 0x00701919u);
  EXPECT_EQ(log_.Lines().back(), "accept #191970 9007");

  log_.Clear();
  XDoTool({"key", "Return"});
  ASSERT_TRUE(WaitFor([this] { return picker_->Popup() != nullptr; }));
  XDoTool({"key", "Up", "Escape"});
  ASSERT_TRUE(WaitFor([this] { return !picker_->IsPopupOpen(); }));
  EXPECT_EQ(log_.Lines().back(), "cancel #191970 9007");
  // Gives a stray key time to arrive before the test claims that none did.
  QTest::qWait(100);
  EXPECT_EQ(defaultPressed_, 0);
  EXPECT_TRUE(dialog_.isVisible());
}

TEST_F(RealDisplayTest, TheColourDialogGetsTheKeysWhileThePopupWaits) {
  picker_->SetColor(0x00123456);
  picker_->setFocus();
  XDoTool({"key", "space"});
  ASSERT_TRUE(WaitFor([this] { return picker_->Popup() != nullptr; }));
  // Cancelling the popup itself would log the same line, so this flag proves that the colour
  // dialog really ran.
  bool dialogShown = false;
  OnNextModalDialog([&dialogShown](QWidget* modal) {
    dialogShown = qobject_cast<QColorDialog*>(modal) != nullptr;
    // Real keys, typed while the dialog runs its own loop. A key sent before
    // the dialog has the keyboard is lost, so it is sent again until the
    // dialog is gone; the timer dies with the dialog.
    auto* retry = new QTimer(modal);
    QObject::connect(retry, &QTimer::timeout, modal, [modal] {
      if (modal->isVisible() && QApplication::activeModalWidget() == modal) {
        // Started detached so that the dialog's event loop is not held up; the check above limits
        // retries to the time this dialog is the active modal one.
        QProcess::startDetached("xdotool", {"key", "Escape"});
      }
    });
    retry->start(300);
    QProcess::startDetached("xdotool", {"key", "--delay", "50", "Escape"});
  });
  XDoTool({"key", "Down", "Return"});
  // The dialog opens and runs inside one of these waits, so the time it takes does not count
  // towards the limit.
  ASSERT_TRUE(WaitFor([this] { return !picker_->IsPopupOpen(); }));
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(log_.Lines().back(), "cancel #563412 9007");
  EXPECT_EQ(picker_->GetColor(), 0x00123456u);
  EXPECT_TRUE(dialog_.isVisible());
}

TEST_F(RealDisplayTest, ThePopupKeepsThePointerUntilTheNextClick) {
  picker_->SetColor(0x00000000);
  XDoTool(At(picker_->mapToGlobal(picker_->rect().center())) << "click"
                                                             << "1");
  ASSERT_TRUE(WaitFor([this] { return picker_->Popup() != nullptr; }));
  CColorPaletteWnd* popup = picker_->Popup();
  XDoTool(At(popup->mapToGlobal(CellCentre(61))));
  // Red must be hot before the outside click, so that the cancel below shows the opening black
  // replacing a hovered colour.
  ASSERT_TRUE(WaitFor(
      [this] { return !log_.Lines().empty() && log_.Lines().back() == "hover #FF0000 9007"; }));
  // A click on the dialog's default button goes to the popup, which cancels.
  XDoTool(At(other_->mapToGlobal(other_->rect().center())) << "click"
                                                           << "1");
  ASSERT_TRUE(WaitFor([this] { return !picker_->IsPopupOpen(); }));
  EXPECT_EQ(log_.Lines().back(), "cancel #000000 9007");
  EXPECT_EQ(picker_->GetColor(), 0x00000000u);
  QTest::qWait(100);
  EXPECT_EQ(defaultPressed_, 0) << "the click was the popup's, not the button's";
}

}  // namespace
