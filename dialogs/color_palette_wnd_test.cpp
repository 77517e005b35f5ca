#include "dialogs/color_palette_wnd.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QHelpEvent>
#include <QPointer>
#include <QTest>
#include <QToolTip>

#include "dialogs/controls_test_util.h"
#include "dialogs/system_metrics.h"
#include "extension/named_colors.h"
#include "platform/recording_dc.h"

namespace {

const RECT kScreen{0, 0, 1024, 768};

// ---- Layout, hit test and key table, without a window.

TEST(PaletteLayoutTest, CellsMarginAndCustomEntryFollowDpiAndEdge) {
  const struct {
    int dpi;
    int edge;
    SIZE text;
    int cell;
    int margin;
    RECT window;
    RECT custom;
  } kCases[] = {
      // 96 dpi, edge 2: 18-pixel cells, a 256 by 184 grid.
      {96, 2, {80, 16}, 18, 2, {100, 100, 356, 316}, {2, 184, 254, 212}},
      // A custom text wider than the grid widens the popup.
      {96, 2, {300, 16}, 18, 2, {100, 100, 404, 316}, {2, 184, 302, 212}},
      // 120 dpi scales cells, margin and the text box's extra 2 pixels.
      {120, 2, {100, 20}, 23, 3, {100, 100, 428, 380}, {3, 236, 325, 274}},
      // Edges so wide that the swatch would shrink below 5 pixels.
      {96, 6, {80, 16}, 19, 6, {100, 100, 378, 362}, {6, 202, 272, 250}},
  };
  for (const auto& c : kCases) {
    const PaletteLayout layout = LayOutPalette(POINT{100, 100}, c.dpi, c.edge, c.text, kScreen, 20);
    SCOPED_TRACE(testing::Message() << c.dpi << " dpi, edge " << c.edge);
    EXPECT_EQ(layout.cellSize, c.cell);
    EXPECT_EQ(layout.margin, c.margin);
    EXPECT_EQ(layout.windowRect.left, c.window.left);
    EXPECT_EQ(layout.windowRect.top, c.window.top);
    EXPECT_EQ(layout.windowRect.right, c.window.right);
    EXPECT_EQ(layout.windowRect.bottom, c.window.bottom);
    EXPECT_EQ(layout.customRect.left, c.custom.left);
    EXPECT_EQ(layout.customRect.top, c.custom.top);
    EXPECT_EQ(layout.customRect.right, c.custom.right);
    EXPECT_EQ(layout.customRect.bottom, c.custom.bottom);
  }
}

TEST(PaletteLayoutTest, PopupStaysOnTheScreen) {
  // The popup is 256 by 216 here; the owner is 20 pixels tall.
  const struct {
    POINT at;
    POINT expected;
  } kCases[] = {
      {{100, 100}, {100, 100}},  // fits
      {{900, 100}, {768, 100}},  // right edge: shifted left
      {{-50, 100}, {0, 100}},    // left edge: shifted right
      {{100, 700}, {100, 464}},  // bottom edge: above the owner
      {{900, 700}, {768, 464}},  // corner: both
  };
  for (const auto& c : kCases) {
    const PaletteLayout layout = LayOutPalette(c.at, 96, 2, SIZE{80, 16}, kScreen, 20);
    EXPECT_EQ(layout.windowRect.left, c.expected.x) << c.at.x << "," << c.at.y;
    EXPECT_EQ(layout.windowRect.top, c.expected.y) << c.at.x << "," << c.at.y;
    EXPECT_EQ(layout.windowRect.right - layout.windowRect.left, 256);
  }
  // A screen that does not start at 0 (a second monitor) keeps its own edges.
  const PaletteLayout layout =
      LayOutPalette(POINT{1000, 10}, 96, 2, SIZE{80, 16}, RECT{1024, 0, 2048, 768}, 20);
  EXPECT_EQ(layout.windowRect.left, 1024);
}

TEST(PaletteLayoutTest, MouseFindsCellsAndTheCustomEntry) {
  const PaletteLayout layout = LayOutPalette(POINT{0, 0}, 96, 2, SIZE{80, 16}, kScreen, 20);
  const struct {
    POINT client;
    int entry;
  } kCases[] = {
      {{2, 2}, 0},
      {{0, 0}, 0},  // the margin belongs to the first cell
      {{19, 2}, 0},
      {{20, 2}, 1},  //
      {{240, 170}, 139},
      {{255, 2}, kNoEntry},   // right of the grid
      {{10, 185}, kNoEntry},  // between grid and entry
      {{10, 186}, kCustomEntry},
      {{255, 215}, kNoEntry},  // the border
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(PaletteEntryAt(layout, c.client), c.entry) << c.client.x << "," << c.client.y;
  }
}

TEST(PaletteLayoutTest, ArrowKeysWalkTheGridAndTheCustomEntry) {
  using A = PaletteArrow;
  const struct {
    int hot;
    A arrow;
    int target;
  } kCases[] = {
      {kNoEntry, A::kDown, kCustomEntry},
      {kNoEntry, A::kUp, kCustomEntry},
      {kNoEntry, A::kRight, kCustomEntry},
      {kNoEntry, A::kLeft, kCustomEntry},
      {kCustomEntry, A::kDown, 0},
      {kCustomEntry, A::kRight, 0},
      {kCustomEntry, A::kUp, 139},
      {kCustomEntry, A::kLeft, 139},
      {5, A::kDown, 19},
      {130, A::kDown, kCustomEntry},
      {20, A::kUp, 6},
      {6, A::kUp, kCustomEntry},
      {0, A::kRight, 1},
      {13, A::kRight, 14},
      {139, A::kRight, kCustomEntry},
      {14, A::kLeft, 13},
      {1, A::kLeft, 0},
      {0, A::kLeft, kCustomEntry},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(PaletteArrowTarget(c.hot, c.arrow), c.target)
        << "from " << c.hot << " arrow " << static_cast<int>(c.arrow);
  }
}

TEST(PaletteLayoutTest, ChosenEntryIsTheFirstRowWithTheColour) {
  EXPECT_EQ(PaletteChosenEntry(0x00000000), 0);
  EXPECT_EQ(PaletteChosenEntry(0x00FE00FE), 40);
  EXPECT_EQ(PaletteChosenEntry(0x00FF00FF), 54);
  EXPECT_EQ(PaletteChosenEntry(0x00123456), kCustomEntry);
}

TEST(PalettePaintTest, HotAndChosenEntriesAreLitAndFramed) {
  const PaletteLayout layout = LayOutPalette(POINT{0, 0}, 96, 2, SIZE{80, 16}, kScreen, 20);
  PaletteLook look;
  look.hot = 1;
  look.chosen = kCustomEntry;
  look.window = 0x00FFFFFF;
  look.windowText = 0x00000000;
  look.shadow = 0x00808080;
  look.highlight = 0x00F0F0F0;
  look.customText = u"More Colors...";
  CRecordingDC dc;
  PaintPaletteEntry(dc, layout, look, 0);
  PaintPaletteEntry(dc, layout, look, 1);
  PaintPaletteEntry(dc, layout, look, kCustomEntry);
  const std::string expected =
      // Cell 0: plain, Black swatch inside margin + 1.
      "FillSolidRect (2,2,20,20) #FFFFFF\n"
      "SelectObject pen solid 1 #808080\n"
      "SelectObject brush solid #000000\n"
      "Rectangle (5,5,17,17)\n"
      "SelectObject pen solid 1 #000000\n"
      "SelectObject brush solid #FFFFFF\n"
      // Cell 1, hot: lit fill and frame, Midnight Blue swatch.
      "FillSolidRect (20,2,38,20) #FCF1C2\n"
      "SelectObject pen solid 1 #F29536\n"
      "SelectObject brush null\n"
      "Rectangle (20,2,38,20)\n"
      "SelectObject pen solid 1 #000000\n"
      "SelectObject brush solid #FFFFFF\n"
      "SelectObject pen solid 1 #808080\n"
      "SelectObject brush solid #191970\n"
      "Rectangle (23,5,35,17)\n"
      "SelectObject pen solid 1 #000000\n"
      "SelectObject brush solid #FFFFFF\n"
      // The custom entry, chosen: etched line, lit box, centred text.
      "FillSolidRect (2,188,254,212) #FFFFFF\n"
      "SelectObject pen solid 1 #808080\n"
      "MoveTo (6,184)\n"
      "LineTo (250,184)\n"
      "SelectObject pen solid 1 #000000\n"
      "SelectObject pen solid 1 #F0F0F0\n"
      "MoveTo (6,185)\n"
      "LineTo (250,185)\n"
      "SelectObject pen solid 1 #000000\n"
      "FillSolidRect (3,189,253,211) #FCF1C2\n"
      "SelectObject pen solid 1 #F29536\n"
      "SelectObject brush null\n"
      "Rectangle (3,189,253,211)\n"
      "SelectObject pen solid 1 #000000\n"
      "SelectObject brush solid #FFFFFF\n"
      "SetBkMode TRANSPARENT\n"
      "SetTextColor #000000\n"
      "DrawText \"More Colors...\" (3,189,253,211) DT_CENTER|DT_VCENTER|DT_SINGLELINE|DT_NOPREFIX\n"
      "SetTextColor #000000\n"
      "SetBkMode OPAQUE\n";
  EXPECT_EQ(dc.Text(), expected);
}

// ---- The popup as a window, driven with the mouse and the keyboard.

class PaletteWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner_.setGeometry(40, 40, 120, 20);
    owner_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner_));
  }

  void TearDown() override {
    delete popup_.data();
    ProcessPostedEvents();
  }

  CColorPaletteWnd* Open(COLORREF color) {
    popup_ = new CColorPaletteWnd(40, 60, color, &owner_, u"More Colors...");
    log_.Listen(popup_.data(), &CColorPaletteWnd::pickHover, "hover");
    log_.Listen(popup_.data(), &CColorPaletteWnd::pickAccept, "accept");
    log_.Listen(popup_.data(), &CColorPaletteWnd::pickCancel, "cancel");
    EXPECT_TRUE(QTest::qWaitForWindowExposed(popup_));
    // Qt drops a move to where the mouse already is; start each popup with
    // the mouse well outside it (within a cell's width of the grid's left or
    // top edge the divisions still give row or column 0), so that the first
    // move into a cell counts.
    MoveMouse(popup_, QPoint(-100, -100));
    return popup_;
  }

  QPoint CellCentre(int cell) const {
    const RECT r = PaletteCellRect(popup_->Layout(), cell);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  QPoint CustomCentre() const {
    const RECT& r = popup_->Layout().customRect;
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // Keys go to the window behind, as a user's keyboard would: the popup
  // has to take them from there.
  void Key(Qt::Key key) { QTest::keyClick(owner_.windowHandle(), key); }

  QWidget owner_;
  PickLog log_;
  QPointer<CColorPaletteWnd> popup_;
};

TEST_F(PaletteWndTest, OpensBelowThePointAndMarksTheInitialColour) {
  Open(0x00000000);
  EXPECT_EQ(popup_->geometry().topLeft(), QPoint(40, 60));
  EXPECT_EQ(QApplication::activePopupWidget(), popup_.data());
  EXPECT_EQ(popup_->ChosenEntry(), 0);
  EXPECT_EQ(popup_->HotEntry(), kNoEntry);
  const QImage picture = popup_->grab().toImage();
  const RECT cell0 = PaletteCellRect(popup_->Layout(), 0);
  const RECT cell1 = PaletteCellRect(popup_->Layout(), 1);
  EXPECT_EQ(picture.pixelColor(cell0.left, cell0.top), QColor(0xF2, 0x95, 0x36));
  EXPECT_EQ(picture.pixelColor(cell0.left + 1, cell0.top + 1), QColor(0xFC, 0xF1, 0xC2));
  EXPECT_NE(picture.pixelColor(cell1.left, cell1.top), QColor(0xF2, 0x95, 0x36));
  delete popup_.data();

  // A colour that no row holds marks "More Colors..." instead.
  Open(0x00123456);
  EXPECT_EQ(popup_->ChosenEntry(), kCustomEntry);
}

TEST_F(PaletteWndTest, HoveringReportsEachNewCellAndReleaseInsideAccepts) {
  Open(0x00FFFFFF);
  MoveMouse(popup_, CellCentre(5));
  MoveMouse(popup_, CellCentre(5) + QPoint(1, 1));  // same cell: no report
  MoveMouse(popup_, CellCentre(20));
  MoveMouse(popup_, CustomCentre());
  MoveMouse(popup_, CellCentre(61));
  ReleaseMouse(popup_, CellCentre(61));
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{
                              "hover #A52A2A 0",  // Brown
                              "hover #DEB887 0",  // Burly Wood
                              "hover #FFFFFF 0",  // More Colors... reports the initial colour
                              "hover #FF0000 0",  // Red
                              "accept #FF0000 0",
                          }));
  ProcessPostedEvents();
  EXPECT_TRUE(popup_.isNull()) << "an ended popup deletes itself";
}

TEST_F(PaletteWndTest, ReleaseDecidesByWhereTheMouseIs) {
  struct Case {
    const char* name;
    bool hover;
    QPoint release;  // relative to the popup's far corner when negative
    std::string last;
  };
  const Case kCases[] = {
      {"outside after hovering", true, QPoint(-30, -30), "cancel #00FF00 0"},
      {"on the edge after hovering", true, QPoint(-1, -1), "accept #FF0000 0"},
      {"inside without hovering", false, QPoint(-1, -1), "accept #00FF00 0"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    Open(0x0000FF00);  // Lime
    if (c.hover) MoveMouse(popup_, CellCentre(61));
    QPoint at = c.release;
    if (at.x() == -1) at = QPoint(popup_->width() - 1, popup_->height() - 1);
    // A press first, as a click has one; it must decide nothing.
    PressMouse(popup_, at);
    EXPECT_TRUE(popup_->isVisible());
    ReleaseMouse(popup_, at);
    ASSERT_FALSE(log_.Lines().empty());
    EXPECT_EQ(log_.Lines().back(), c.last);
    ProcessPostedEvents();
    EXPECT_TRUE(popup_.isNull());
  }
}

TEST_F(PaletteWndTest, KeysFromTheWindowBehindDriveThePopup) {
  const struct {
    std::vector<Qt::Key> keys;
    int hot;  // before the last key
    std::string last;
  } kCases[] = {
      {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 0, "accept #000000 0"},
      {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up, Qt::Key_Enter},
       139,
       "accept #FFF5EE 0"},
      {{Qt::Key_Up, Qt::Key_Up, Qt::Key_Left, Qt::Key_Space}, 138, "accept #FFFFF0 0"},
      {{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Escape}, 1, "cancel #4B0082 0"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.last);
    log_.Clear();
    Open(0x0082004B);  // Indigo
    for (size_t i = 0; i + 1 < c.keys.size(); ++i) Key(c.keys[i]);
    EXPECT_EQ(popup_->HotEntry(), c.hot);
    Key(c.keys.back());
    ASSERT_FALSE(log_.Lines().empty());
    EXPECT_EQ(log_.Lines().back(), c.last);
    ProcessPostedEvents();
    EXPECT_TRUE(popup_.isNull());
  }
}

TEST_F(PaletteWndTest, OtherKeysStayInThePopup) {
  Open(0x00000000);
  Key(Qt::Key_A);
  Key(Qt::Key_Tab);
  EXPECT_TRUE(popup_->isVisible());
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(PaletteWndTest, MoreColorsRunsTheColourDialog) {
  const struct {
    bool accept;
    std::string last;
  } kCases[] = {
      {true, "accept #336699 0"},
      {false, "cancel #123456 0"},  // cancelled: the colour the popup opened with
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.last);
    log_.Clear();
    Open(0x00563412);
    Key(Qt::Key_Down);
    ASSERT_EQ(popup_->HotEntry(), kCustomEntry);
    bool popupShown = false;
    OnNextModalDialog([&](QWidget* modal) {
      auto* dialog = qobject_cast<QColorDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      popupShown = popup_ != nullptr && popup_->isVisible() && popup_->IsDialogOpen();
      dialog->setCurrentColor(QColor(0x33, 0x66, 0x99));
      if (c.accept)
        dialog->accept();
      else
        dialog->reject();
    });
    Key(Qt::Key_Return);
    EXPECT_TRUE(popupShown) << "the popup stays on screen while the dialog runs";
    EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"hover #123456 0", c.last}));
    ProcessPostedEvents();
    EXPECT_TRUE(popup_.isNull());
  }
}

TEST_F(PaletteWndTest, ClosedFromOutsideCountsAsOneCancel) {
  Open(0x00000000);
  MoveMouse(popup_, CellCentre(3));
  popup_->close();
  popup_->close();
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"hover #800080 0", "cancel #000000 0"}));
}

TEST_F(PaletteWndTest, AnotherApplicationTakingTheScreenCancels) {
  Open(0x00000000);
  MoveMouse(popup_, CellCentre(3));
  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"hover #800080 0", "cancel #000000 0"}));
  ProcessPostedEvents();
  EXPECT_TRUE(popup_.isNull());

  // While the colour dialog runs, the popup waits for the dialog's answer:
  // no second ending comes before it.
  log_.Clear();
  Open(0x00000000);
  Key(Qt::Key_Down);
  OnNextModalDialog([](QWidget* modal) {
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    auto* dialog = static_cast<QColorDialog*>(modal);
    dialog->setCurrentColor(QColor(1, 2, 3));
    dialog->accept();
  });
  Key(Qt::Key_Return);
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"hover #000000 0", "accept #010203 0"}));
}

TEST_F(PaletteWndTest, TooltipsNameTheCells) {
  Open(0x00000000);
  for (int cell : {5, 123}) {
    QHelpEvent help(QEvent::ToolTip, CellCentre(cell), popup_->mapToGlobal(CellCentre(cell)));
    QApplication::sendEvent(popup_, &help);
    EXPECT_EQ(QToolTip::text(), QString::fromUtf16(namedColorTable[cell].name));
  }
  QToolTip::hideText();
}

TEST_F(PaletteWndTest, PictureOfTheOpenPopup) {
  Open(0x00D7EBFA);  // Antique White, chosen
  MoveMouse(popup_, CellCentre(61));
  const QImage picture = popup_->grab().toImage();
  SaveScreenshot(picture, "color_popup.png");
  const RECT hot = PaletteCellRect(popup_->Layout(), 61);
  EXPECT_EQ(picture.pixelColor(hot.left, hot.top), QColor(0xF2, 0x95, 0x36));
  EXPECT_EQ(picture.pixelColor((hot.left + hot.right) / 2, (hot.top + hot.bottom) / 2),
            QColor(0xFF, 0x00, 0x00));
}

}  // namespace
