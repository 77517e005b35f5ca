/*
 * Checks the icon list at two levels. The free drawing functions run against a recording device,
 * whose text log fixes the order of calls, the fonts and the rectangles. The fixture then fills a
 * real list from the Font Awesome table, paints single rows through the list's own delegate to
 * count pixels, and drives the list through its setters, keys and popup. Pixel checks on glyphs
 * first ask whether the face is installed.
 */
#include "dialogs/icon_combo.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <filesystem>

#include "dialogs/controls_test_util.h"
#include "icons/icon_tables.h"
#include "platform/qt_dc.h"
#include "platform/recording_dc.h"

namespace fs = std::filesystem;

namespace {

// Explicit colours keep the recorded lines predictable: RGB(0, 120, 215) is logged as #0078D7.
IconItemLook TestLook() {
  IconItemLook look;
  look.window = RGB(255, 255, 255);
  look.windowText = RGB(0, 0, 0);
  look.highlight = RGB(0, 120, 215);
  look.highlightText = RGB(255, 255, 255);
  return look;
}

bool FontAwesomeInstalled() { return QFontDatabase::families().contains("FontAwesome"); }

TEST(IconItemTest, GeometryAt96And120Dpi) {
  // The origin is away from zero, so an offset measured from the device instead of the item would
  // fail.
  const RECT item{10, 40, 110, 64};
  const struct {
    int dpi;
    int height;
    int glyphLeft;
    int glyphRight;
    int nameLeft;
  } kCases[] = {
      {96, 24, 2, 20, 24},
      {120, 30, 3, 26, 30},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.dpi);
    EXPECT_EQ(IconItemHeight(c.dpi), c.height);
    const RECT glyph = IconItemGlyphRect(item, c.dpi);
    EXPECT_EQ(glyph.left, item.left + c.glyphLeft);
    // At 120 dpi the right edge is the rounded left 3 plus a rounded width of 23 (18 * 1.25 =
    // 22.5), which makes 26; scaling the 96 dpi edge of 20 directly would give 25.
    EXPECT_EQ(glyph.right, item.left + c.glyphRight);
    EXPECT_EQ(glyph.top, item.top);
    EXPECT_EQ(glyph.bottom, item.bottom);
    const RECT name = IconItemNameRect(item, c.dpi);
    EXPECT_EQ(name.left, item.left + c.nameLeft);
    // The name's box is the item moved right, not narrowed: at 96 dpi it runs from 34 to 134
    // although the item ends at 110.
    EXPECT_EQ(name.right, item.right + c.nameLeft);
  }
}

TEST(IconItemTest, DrawsTheGlyphInTheFaceAt12PointsThenTheName) {
  CRecordingDC dc;
  // At 96 dpi 12 points are 12 * 96 / 72 = 16 pixels, logged as -16 because a negative font height
  // means character height. The device's own font must be selected again before the name is drawn,
  // or the name would come out in the icon face.
  PaintIconItem(dc, RECT{0, 0, 100, 24}, 431, true, u"play", u"FontAwesome", 96, TestLook());
  EXPECT_EQ(dc.Text(),
            "SetBkMode TRANSPARENT\n"
            "FillSolidRect (0,0,100,24) #0078D7\n"
            "SetTextColor #FFFFFF\n"
            "SelectObject font \"FontAwesome\" -16 400\n"
            "DrawText \"\uF04B\" (2,0,20,24) DT_LEFT|DT_VCENTER|DT_SINGLELINE\n"
            "SelectObject font \"Recorder\" -12 400\n"
            "DrawText \"play\" (24,0,124,24) DT_LEFT|DT_VCENTER|DT_SINGLELINE\n");
}

TEST(IconItemTest, FirstEntryHasNoGlyphAndAnEmptyFieldOnlyAFocusRectangle) {
  CRecordingDC dc;
  PaintIconItem(dc, RECT{0, 0, 100, 24}, 0, false, u"500px", u"FontAwesome", 96, TestLook());
  EXPECT_EQ(dc.Text(),
            "SetBkMode TRANSPARENT\n"
            "FillSolidRect (0,0,100,24) #FFFFFF\n"
            "SetTextColor #000000\n"
            "DrawText \"500px\" (24,0,124,24) DT_LEFT|DT_VCENTER|DT_SINGLELINE\n");

  // Clearing restarts the log, so the line indexes below count from this drawing alone.
  dc.Clear();
  PaintIconItem(dc, RECT{0, 0, 10, 4}, -1, false, u"", u"FontAwesome", 96, TestLook());
  const std::vector<std::string>& lines = dc.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "FillSolidRect (0,0,10,4) #FFFFFF");
  for (size_t i = 3; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].rfind("FillSolidRect", 0), 0u) << lines[i];
    EXPECT_NE(lines[i].find("#000000"), std::string::npos) << "dots in the text colour";
  }
}

// Each test gets a fresh list holding the whole icon table, so row i is table entry i. The page
// owns the list as its Qt parent.
class IconComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page_.resize(240, 80);
    combo_ = new CIconCombo(&page_, 9016);
    combo_->SetIconLibrary(u"Font Awesome");
    for (int i = 0; i < FontAwesomeIconCount(); ++i)
      combo_->addItem(QString::fromUtf16(fontAwesomeTable[i].name));
    // The height of 100 stands for a template's dropped-down height, which the list must not take
    // as its box height.
    combo_->setGeometry(10, 10, 200, 100);
  }

  // One entry painted by the list's own delegate on a white image.
  QImage PaintRow(int row, bool selected) {
    QImage image(200, IconItemHeight(combo_->GetDpi()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    // The delegate learns of the selection from this state alone; the list's current entry plays
    // no part.
    option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
    combo_->itemDelegate()->paint(&painter, option, combo_->model()->index(row, 0));
    return image;
  }

  // Pixels in the glyph box that are not the background.
  static int InkInGlyphBox(const QImage& image, QColor background) {
    // The box is computed for 96 dpi, so the count fits only rows painted at that dpi. Blended
    // edge pixels count as ink too.
    const RECT glyph = IconItemGlyphRect(RECT{0, 0, image.width(), image.height()}, 96);
    int ink = 0;
    for (int y = glyph.top; y < glyph.bottom; ++y)
      for (int x = glyph.left; x < glyph.right; ++x) ink += image.pixelColor(x, y) != background;
    return ink;
  }

  QWidget page_;
  CIconCombo* combo_ = nullptr;
};

TEST_F(IconComboTest, ItemsAndFieldTakeTheirHeightFromTheDpi) {
  EXPECT_EQ(combo_->GetSelectionFieldHeight(), 24);
  EXPECT_EQ(combo_->view()->sizeHintForRow(1), 24);
  const int height96 = combo_->height();
  EXPECT_LT(height96, 100) << "a template's list height is not the box's height";
  combo_->SetDpi(120);
  EXPECT_EQ(combo_->view()->sizeHintForRow(1), 30);
  EXPECT_EQ(combo_->GetSelectionFieldHeight(), 30);
  // The frame keeps its size, so the box grows by the field's 30 - 24 = 6 pixels.
  EXPECT_EQ(combo_->height(), height96 + 6);
  // The page evens out its lists' heights; nothing else changes them.
  combo_->SetSelectionFieldHeight(20);
  EXPECT_EQ(combo_->height(), height96 - 4);
  // A height of zero is ignored and the field stays at 20.
  combo_->SetSelectionFieldHeight(0);
  EXPECT_EQ(combo_->GetSelectionFieldHeight(), 20);
  // Or the box matches another list's whole height.
  combo_->SetBoxHeight(31);
  EXPECT_EQ(combo_->height(), 31);
  EXPECT_GT(combo_->GetSelectionFieldHeight(), 20);
  EXPECT_LT(combo_->GetSelectionFieldHeight(), 31);
}

TEST_F(IconComboTest, FaceNameComesFromTheLibraryAndTheFolder) {
  EXPECT_EQ(combo_->FaceName(), CString(u"FontAwesome"));
  // An unknown library falls back to its own name as the face. The earlier answer is kept by the
  // list, so the setter has to discard it.
  combo_->SetIconLibrary(u"No Such Library");
  EXPECT_EQ(combo_->FaceName(), CString(u"No Such Library"));

  if (std::string(LUMORA_FONT_AWESOME_FILE).empty()) GTEST_SKIP() << "no Font Awesome file";
  const fs::path folder = fs::temp_directory_path() / "lumora_icon_combo_test";
  // Leftovers of an interrupted run must go first, because copy_file fails when its target exists.
  fs::remove_all(folder);
  fs::create_directories(folder / "My Icons");
  fs::copy_file(LUMORA_FONT_AWESOME_FILE, folder / "My Icons" / "icons.ttf");
  combo_->SetIconLibrary(u"My Icons");
  // The font is looked for in a subfolder named after the library, and the face comes from the
  // font file, not from the folder's name.
  combo_->SetFontFolder(CString::FromUtf8(folder.string() + "/"));
  EXPECT_EQ(combo_->FaceName(), CString(u"FontAwesome"));
  fs::remove_all(folder);
}

TEST_F(IconComboTest, EveryEntryButTheFirstShowsItsGlyph) {
  if (!FontAwesomeInstalled()) GTEST_SKIP() << "the FontAwesome face is not installed";
  EXPECT_EQ(InkInGlyphBox(PaintRow(0, false), Qt::white), 0) << "500px";
  QElapsedTimer timer;
  timer.start();
  std::vector<std::string> blank;
  for (int row = 1; row < combo_->count(); ++row) {
    // Blank rows are collected so that one failure reports their number and the first name.
    if (InkInGlyphBox(PaintRow(row, false), Qt::white) == 0)
      blank.push_back(combo_->itemText(row).toStdString());
  }
  RecordProperty("paint_all_entries_ms", static_cast<int>(timer.elapsed()));
  // The message is evaluated only on failure, when the vector has a first element.
  EXPECT_TRUE(blank.empty()) << blank.size() << " blank, first " << blank.front();
}

TEST_F(IconComboTest, SelectedEntryIsDrawnInHighlightColours) {
  const int play = combo_->findText("play");
  const QImage picture = PaintRow(play, true);
  const QColor highlight =
      QColor(GetRValue(combo_->Look().highlight), GetGValue(combo_->Look().highlight),
             GetBValue(combo_->Look().highlight));
  // Pixel (1, 1) lies left of the glyph box, which starts at x = 2, so no ink can cover the
  // background there.
  EXPECT_EQ(picture.pixelColor(1, 1), highlight);
  if (FontAwesomeInstalled()) {
    EXPECT_GT(InkInGlyphBox(picture, highlight), 0);
  }
  // The name's ink is the highlight text colour: some pixel right of the
  // glyph box is exactly it.
  const COLORREF text = combo_->Look().highlightText;
  bool found = false;
  for (int x = 24; x < 60 && !found; ++x)
    for (int y = 0; y < picture.height() && !found; ++y)
      found = picture.pixelColor(x, y) == QColor(GetRValue(text), GetGValue(text), GetBValue(text));
  EXPECT_TRUE(found);
}

TEST_F(IconComboTest, ArrowKeysStepThroughTheFocusedList) {
  page_.show();
  page_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&page_));
  combo_->setCurrentIndex(combo_->findText("play"));
  combo_->setFocus();
  // The spy starts after the initial selection, so just the three key presses are counted.
  QSignalSpy changes(combo_, &QComboBox::currentIndexChanged);
  // Keys go to the window, and Qt passes them to the focus widget; this needs the active window
  // and the focus set above.
  QTest::keyClick(page_.windowHandle(), Qt::Key_Down);
  EXPECT_EQ(combo_->currentText(), "play-circle");
  QTest::keyClick(page_.windowHandle(), Qt::Key_Up);
  QTest::keyClick(page_.windowHandle(), Qt::Key_Up);
  EXPECT_EQ(combo_->currentIndex(), combo_->findText("play") - 1);
  EXPECT_EQ(changes.count(), 3);
}

TEST_F(IconComboTest, PictureOfTheOpenList) {
  page_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page_));
  combo_->setCurrentIndex(combo_->findText("play"));
  combo_->showPopup();
  QWidget* popup = combo_->view()->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
  // Scroll to the top so that the glyph-less first entry shows too, with
  // the mouse's highlight on the fourth.
  combo_->view()->scrollToTop();
  combo_->view()->setCurrentIndex(combo_->model()->index(3, 0));
  // Pending scroll and paint events must run before the popup is grabbed.
  QApplication::processEvents();
  SaveScreenshot(popup->grab().toImage(), "icon_list.png");
  combo_->hidePopup();
  SaveScreenshot(page_.grab().toImage(), "icon_field.png");
}

}  // namespace
