/*
 * Drives the real property sheet through its Settings page and checks what the page shows and what
 * reaches the object afterwards. A test sets fields on the object, queues steps for the windows it
 * expects, and then runs the sheet, which blocks until a step closes it; only then does the test
 * look at the object. The steps find controls by template id and act through keys, clicks and the
 * sheet's buttons. Two tests need no window and compare the dialog template with a fixed id list
 * and with the settings table.
 */
#include "dialogs/settings_page.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

#include "dialogs/color_palette_wnd.h"
#include "dialogs/color_picker.h"
#include "dialogs/controls_test_util.h"
#include "dialogs/dialog_test_support.h"
#include "dialogs/font_name_combo.h"
#include "dialogs/help.h"
#include "dialogs/icon_combo.h"
#include "dialogs/qt_text.h"
#include "dialogs/settings_choices.h"
#include "dialogs/spin_button.h"
#include "extension/corvane_extension.h"
#include "extension/settings_fields.h"

namespace {

using P = CSettingsPage;

// The ids in template order, and the tab stops among them in tab order.
const std::vector<int> kTemplateIds = {
    9001, 9002, 9003, 9004, 9005,  9006,  10004, 10005, 9007,  9008,  9009,  9010, 9011,
    9012, 9013, 9014, 9016, 9018,  9017,  9019,  10000, 10001, 10002, 10003, 9020, 9021,
    9022, 9023, 9024, 9025, 10012, 10013, 10010, 10011, 10006, 10007, 10008, 10009};
// This is kTemplateIds without the seven spins (9004, 9006, 10005, 9014, 10011, 10007, 10009),
// which Tab passes over: 38 ids there, 31 here. A control added to the template needs an entry in
// both lists unless it is no tab stop.
const std::vector<int> kTabOrder = {9001,  9002,  9003,  9005,  10004, 9007,  9008, 9009,
                                    9010,  9011,  9012,  9013,  9016,  9018,  9017, 9019,
                                    10000, 10001, 10002, 10003, 9020,  9021,  9022, 9023,
                                    9024,  9025,  10012, 10013, 10010, 10006, 10008};

// Page 0 holds the tracks and page 1 the settings. The result is null if the page at that index is
// of another class.
CSettingsPage* SettingsPage(CPropertySheet* sheet) {
  return dynamic_cast<CSettingsPage*>(sheet->GetPage(1));
}

// Looks on the Settings page alone. The caller names the widget class it expects, and TypeInto and
// the spin checks test the result for null before using it.
template <typename T>
T* Item(CPropertySheet* sheet, int id) {
  return Control<T>(SettingsPage(sheet), id);
}

// The offscreen platform has no window manager to give the sheet back its
// activation when a popup closes; a desktop does.
void Reactivate(CPropertySheet* sheet) {
  // Handles what the closing popup has posted first, so that none of it comes after the activation
  // asked for next.
  ProcessPostedEvents();
  sheet->activateWindow();
  // A failed ASSERT leaves just this helper; the step that called it goes on.
  ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
}

// Replaces the edit's text: everything is selected first, so the first key typed overwrites it. An
// empty text types no key and so leaves the old text standing.
void TypeInto(CPropertySheet* sheet, int id, const QString& text) {
  QLineEdit* edit = Item<QLineEdit>(sheet, id);
  ASSERT_NE(edit, nullptr) << id;
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// Each test queues its steps with OnSettingsPage, Then or the driver itself, and calls RunSheet
// last. One of the steps has to close the sheet with OK or Cancel, or RunSheet does not return.
class SettingsPageTest : public testing::Test {
 protected:
  // Opens the sheet, shows the Settings tab and runs the step there.
  void OnSettingsPage(std::function<void(CPropertySheet*)> step) {
    // The step is captured by value because it runs later, inside RunSheet, when this function's
    // parameter no longer exists.
    driver_.When<CPropertySheet>([step](CPropertySheet* sheet) {
      ASSERT_TRUE(sheet->SetActivePage(1));
      // Handles the events of the tab change before the step looks at focus, geometry or texts.
      QApplication::processEvents();
      step(sheet);
    });
  }
  // For a later turn of the same sheet, after a message box has closed. Unlike OnSettingsPage it
  // selects no tab, so a test can check that the Settings page is still the active one.
  void Then(std::function<void(CPropertySheet*)> step) { driver_.When<CPropertySheet>(step); }
  void RunSheet() {
    // Properties fills the page's working copies before the sheet opens and writes them back after
    // OK, so fields must be set before this call and checked after it.
    object_.Properties(nullptr);
    EXPECT_TRUE(driver_.Done()) << "a queued step did not run";
  }
  // Static, so that step lambdas that capture nothing can call it.
  static void PressOK(CPropertySheet* sheet) { sheet->Button(IDOK)->click(); }

  // Starts with the sample settings its constructor gives it; the texts and numbers the tests
  // expect without setting them come from there.
  CCorvaneExtension object_;
  ModalDriver driver_;
};

TEST(SettingsTemplateTest, ControlsStandInTemplateOrder) {
  const DialogTemplate* page = FindDialogTemplate(P::kTemplateId);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->caption, QStringLiteral("Settings"));
  EXPECT_EQ(page->cx, 350);
  EXPECT_EQ(page->cy, 351);
  std::vector<int> ids;
  for (std::size_t i = 0; i < page->controls.size(); ++i) {
    const DialogControl& c = page->controls[i];
    // Labels and group boxes are left out of the id list but still count as neighbours in the
    // check below.
    if (c.kind == ControlKind::kStatic || c.kind == ControlKind::kGroupBox) continue;
    ids.push_back(c.id);
    // Each control has its label just before it, each spin its edit.
    ASSERT_GT(i, 0u);
    const ControlKind before = page->controls[i - 1].kind;
    // For example, edit 9003 follows its label, while spin 9004 follows edit 9003.
    EXPECT_EQ(before, c.kind == ControlKind::kUpDown ? ControlKind::kEdit : ControlKind::kStatic)
        << c.id;
  }
  EXPECT_EQ(ids, kTemplateIds);
}

TEST(SettingsTemplateTest, EachControlOfTheSettingsTableStandsInTheTemplate) {
  const DialogTemplate* page = FindDialogTemplate(P::kTemplateId);
  ASSERT_NE(page, nullptr);
  for (const SettingsField& field : SettingsFields()) {
    // Settings without a control on this page have nothing to find in the template.
    if (field.control == SettingControl::kNone) continue;
    const auto at = std::find_if(page->controls.begin(), page->controls.end(),
                                 [&](const DialogControl& c) { return c.id == field.controlId; });
    // Must be an ASSERT, since the iterator is dereferenced below.
    ASSERT_NE(at, page->controls.end()) << field.name;
    // Whatever is neither an edit nor a picker counts as a drop-down list, so a new kind of
    // setting control needs its own case here.
    const ControlKind kind = field.control == SettingControl::kEdit     ? ControlKind::kEdit
                             : field.control == SettingControl::kPicker ? ControlKind::kPushButton
                                                                        : ControlKind::kComboBox;
    EXPECT_EQ(at->kind, kind) << field.name;
    // A ranged number has its spin right after its edit, and only it.
    const bool spin = at + 1 != page->controls.end() && (at + 1)->kind == ControlKind::kUpDown;
    EXPECT_EQ(spin, field.spin) << field.name;
  }
}

TEST_F(SettingsPageTest, FirstShownWithTheFocusInTheFontListAndTabInTemplateOrder) {
  OnSettingsPage([](CPropertySheet* sheet) {
    CSettingsPage* page = SettingsPage(sheet);
    EXPECT_EQ(QApplication::focusWidget(), Item<QWidget>(sheet, 9001));
    std::vector<int> order;
    // The focus is noted before each Tab, so the first entry is the control that had the focus
    // when the page was shown.
    for (std::size_t i = 0; i < kTabOrder.size(); ++i) {
      order.push_back(QApplication::focusWidget()->objectName().toInt());
      PressKey(Qt::Key_Tab);
    }
    EXPECT_EQ(order, kTabOrder);
    // Spins stand at their buddies' right edges.
    for (int spin : {9004, 9006, 10005, 9014, 10007, 10009, 10011}) {
      auto* control = Item<CSpinButtonCtrl>(sheet, spin);
      ASSERT_NE(control, nullptr) << spin;
      ASSERT_NE(control->GetBuddy(), nullptr) << spin;
      // The template numbers each of these spins one above its edit: 9004 belongs to 9003, 10011
      // to 10010. The object name of a control is its id in decimal.
      EXPECT_EQ(control->GetBuddy()->objectName().toInt(), spin - 1);
      // QRect's right() is the last column inside the edit, so one more is the first column beyond
      // it: the two touch without overlapping.
      EXPECT_EQ(control->geometry().left(), control->GetBuddy()->geometry().right() + 1);
    }
    // The open icon lists are as tall as the template makes them (100
    // dialog units with the box): a handful of their tall entries.
    for (int id : {9016, 10003}) {
      EXPECT_GE(Item<QComboBox>(sheet, id)->maxVisibleItems(), 3) << id;
      EXPECT_LT(Item<QComboBox>(sheet, id)->maxVisibleItems(), 10) << id;
    }
    // Every drop-down list is as tall as the size list.
    const int height = Item<QComboBox>(sheet, 9002)->height();
    for (int id : {9001, 9016, 9017, 9018, 9019, 10000, 10001, 10002, 10003})
      EXPECT_EQ(Item<QWidget>(sheet, id)->height(), height) << id;
    EXPECT_NE(page, nullptr);
    sheet->Button(IDCANCEL)->click();
  });
  RunSheet();
}

TEST_F(SettingsPageTest, ControlsShowTheWorkingCopies) {
  // 17 lies between the offered sizes 16 and 18, and the icon name begins no entry, so neither
  // list can show its stored value.
  object_.fontSize = 17;
  object_.pauseIcon = u"no such icon";
  OnSettingsPage([](CPropertySheet* sheet) {
    const struct {
      int id;
      const char* text;
    } kEdits[] = {{9003, "30"},
                  {9005, "24"},
                  {10004, "42"},
                  {9013, "173"},
                  {10006, "28"},
                  {10008, "135"},
                  {10010, "820"},
                  {9020, "Up next"},
                  {9021, "Now playing"},
                  {10012, "All"},
                  {10013, "No tracks configured"},
                  {9022, "Show Playlist"},
                  {9023, "Hide Playlist"},
                  {9024, "Shuffle"},
                  {9025, "Loop"}};
    for (const auto& e : kEdits) EXPECT_EQ(Item<QLineEdit>(sheet, e.id)->text(), e.text) << e.id;
    // Colours hold blue in the high byte and red in the low one: 0x00120807 is red 07, green 08,
    // blue 12.
    EXPECT_EQ(Item<CColorPicker>(sheet, 9007)->GetColor(), 0x00120807u);
    EXPECT_EQ(Item<CColorPicker>(sheet, 9012)->GetColor(), 0x00FC84C0u);
    EXPECT_EQ(Item<QComboBox>(sheet, 9002)->count(), 26);
    EXPECT_EQ(Item<QComboBox>(sheet, 9002)->currentIndex(), -1) << "17 is not offered";
    const struct {
      int id;
      const char* shown;
    } kIcons[] = {{9016, "play"}, {9017, "500px"}, {9018, "step-backward"}, {10003, "volume-off"}};
    // List 9017 belongs to the pause icon. With no entry matching the stored name it falls back to
    // the first one, 500px.
    for (const auto& icon : kIcons) {
      auto* list = Item<CIconCombo>(sheet, icon.id);
      EXPECT_EQ(list->count(), 636);
      EXPECT_EQ(list->currentText(), icon.shown) << icon.id;
      EXPECT_EQ(list->FaceName(), CString(u"FontAwesome"));
    }
    PressOK(sheet);
  });
  RunSheet();
  // What the lists could not show is kept as it was.
  EXPECT_EQ(object_.fontSize, 17);
  EXPECT_EQ(object_.pauseIcon, CString(u"no such icon"));
  EXPECT_EQ(object_.fontName, CString(u"Inter"));
}

// Serialises the object into bytes, so that two objects can be compared over all they store rather
// than field by field.
std::vector<std::uint8_t> Record(CCorvaneExtension& object) {
  std::vector<std::uint8_t> bytes;
  CArchive ar(bytes, CArchive::store);
  object.Serialize(ar);
  return bytes;
}

TEST_F(SettingsPageTest, OpeningThePageAndPressingOkChangesNothing) {
  // Values that a careless round trip through the controls would alter.
  object_.queueTitle = u"  Up & next  ";
  // An empty label has to come back empty, not replaced by the sample text.
  object_.loopLabel = u"";
  object_.shellColor = 0x00ABCDEF;
  object_.accent2Color = 0x00000000;
  // Spins bring a number into range only when they step, so merely showing and storing these two
  // must not change them.
  object_.borderRadius = -12;
  object_.dockPadding = 5000;
  object_.fontName = u"No Such Font";
  object_.fontSize = 17;
  object_.muteIcon = u"VOLUME-OFF";
  OnSettingsPage([](CPropertySheet* sheet) { PressOK(sheet); });
  // The copy is taken before RunSheet, while the object still holds the values set above;
  // afterwards it would only repeat whatever the sheet had left there.
  CCorvaneExtension expected;
  expected.queueTitle = object_.queueTitle;
  expected.loopLabel = object_.loopLabel;
  expected.shellColor = object_.shellColor;
  expected.accent2Color = object_.accent2Color;
  expected.borderRadius = object_.borderRadius;
  expected.dockPadding = object_.dockPadding;
  expected.fontName = object_.fontName;
  expected.fontSize = object_.fontSize;
  expected.muteIcon = object_.muteIcon;
  // The reference object never goes through the sheet, so its breakpoint data is stored by hand,
  // after its fields are set, for the two records to agree.
  expected.StoreBreakpointData();
  RunSheet();
  EXPECT_EQ(Record(object_), Record(expected));
  EXPECT_EQ(object_.muteIcon, CString(u"VOLUME-OFF")) << "shown as volume-off, kept as stored";
}

TEST_F(SettingsPageTest, TypedNumbersReachTheObjectThroughTheLimits) {
  OnSettingsPage([](CPropertySheet* sheet) {
    TypeInto(sheet, 9013, "999");   // glass opacity, limited on OK
    TypeInto(sheet, 9003, "-7");    // border radius, stored as typed
    TypeInto(sheet, 9020, "Next");  // a label
    PressOK(sheet);
  });
  RunSheet();
  // The typed 999 is cut to 255 on the way into the object, while the -7 below passes unchanged.
  EXPECT_EQ(object_.glassOpacity, 255);
  EXPECT_EQ(object_.borderRadius, -7);
  EXPECT_EQ(object_.queueTitle, CString(u"Next"));
}

TEST_F(SettingsPageTest, AnEditWithoutAnIntegerKeepsTheSheetOpen) {
  QString message;
  OnSettingsPage([](CPropertySheet* sheet) {
    TypeInto(sheet, 10006, "lots");  // glass blur
    TypeInto(sheet, 9013, "abc");    // glass opacity, read first
    // The click does not return while the message box is open, so it is put off until this step
    // has ended and the driver can serve the box.
    Later([sheet] { PressOK(sheet); });
  });
  driver_.When<QMessageBox>([&message](QMessageBox* box) {
    message = box->text();
    box->accept();
  });
  Then([](CPropertySheet* sheet) {
    EXPECT_EQ(sheet->GetActiveIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), Item<QWidget>(sheet, 9013));
    // Both edits need a number before the next OK: the exchange stops at the first bad one, and a
    // second message would find no step queued for it.
    TypeInto(sheet, 9013, "120");
    TypeInto(sheet, 10006, "12");
    PressOK(sheet);
  });
  RunSheet();
  EXPECT_EQ(message, QStringLiteral("Enter a whole number for Glass opacity."));
  EXPECT_EQ(object_.glassOpacity, 120);
  EXPECT_EQ(object_.glassBlur, 12);
}

// A click on the Tracks tab with a bad number in the page: the message
// stands in front of the Settings page, which is not left.
TEST_F(SettingsPageTest, ClickingAnotherTabWithABadNumberKeepsThePageBehindTheMessage) {
  // These start at values the checks reject, so the test fails if the message box never appears.
  int shownIndex = -1;
  bool settingsShown = false;
  OnSettingsPage([](CPropertySheet* sheet) {
    TypeInto(sheet, 9013, "abc");  // glass opacity
    Later([sheet] {
      QTabBar* bar = sheet->findChild<QTabWidget*>()->tabBar();
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    });
  });
  driver_.When<QMessageBox>([&](QMessageBox* box) {
    // This step is given only the box, so it reaches the sheet through the box's parent and that
    // widget's window.
    auto* tabs = box->parentWidget()->window()->findChild<QTabWidget*>();
    shownIndex = tabs->currentIndex();
    settingsShown = Item<QWidget>(static_cast<CPropertySheet*>(tabs->window()), 9013)->isVisible();
    box->accept();
  });
  Then([](CPropertySheet* sheet) {
    EXPECT_EQ(sheet->GetActiveIndex(), 1);
    EXPECT_EQ(sheet->findChild<QTabWidget*>()->currentIndex(), 1);
    TypeInto(sheet, 9013, "120");
    PressOK(sheet);
  });
  RunSheet();
  EXPECT_EQ(shownIndex, 1);
  EXPECT_TRUE(settingsShown);
  EXPECT_EQ(object_.glassOpacity, 120);
}

TEST_F(SettingsPageTest, SpinsStepWithinTheirRanges) {
  // 72 is the top of the icon size range, so Up must leave it; 321 is one above the lowest
  // breakpoint.
  object_.iconSize = 72;
  object_.mobileBreakpoint = 321;
  OnSettingsPage([](CPropertySheet* sheet) {
    Item<QLineEdit>(sheet, 10004)->setFocus();
    PressKey(Qt::Key_Up);
    EXPECT_EQ(Item<QLineEdit>(sheet, 10004)->text(), "72");
    Item<QLineEdit>(sheet, 10010)->setFocus();
    // The first press goes from 321 to 320 and the other two stay at that limit.
    for (int i = 0; i < 3; ++i) PressKey(Qt::Key_Down);
    EXPECT_EQ(Item<QLineEdit>(sheet, 10010)->text(), "320");
    auto* spin = Item<CSpinButtonCtrl>(sheet, 10011);
    EXPECT_EQ(spin->GetLower(), 320);
    EXPECT_EQ(spin->GetUpper(), 1600);
    ClickMouse(spin, QPoint(spin->width() / 2, 2));  // the up arrow
    EXPECT_EQ(Item<QLineEdit>(sheet, 10010)->text(), "321");
    PressOK(sheet);
  });
  RunSheet();
  EXPECT_EQ(object_.iconSize, 72);
  EXPECT_EQ(object_.mobileBreakpoint, 321);
}

TEST_F(SettingsPageTest, KeysPickAColourAnIconAndASize) {
  OnSettingsPage([](CPropertySheet* sheet) {
    // Space on a picker opens its popup; its keys stay out of the sheet.
    auto* picker = Item<CColorPicker>(sheet, 9008);
    picker->setFocus();
    PressKey(Qt::Key_Space);
    ASSERT_NE(picker->Popup(), nullptr);
    // Sent to the window rather than to a widget, so that Qt passes the key to the open popup, as
    // it does with a real key press.
    QTest::keyClick(sheet->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(sheet->isVisible()) << "Esc closed the popup only";
    Reactivate(sheet);
    PressKey(Qt::Key_Return);
    ASSERT_NE(picker->Popup(), nullptr);
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return})
      QTest::keyClick(sheet->windowHandle(), key);
    // In blue-green-red order this is red 19, green 19, blue 70.
    EXPECT_EQ(picker->GetColor(), 0x00701919u);  // Midnight Blue
    Reactivate(sheet);
    // The arrow keys step through a focused drop-down list.
    Item<QWidget>(sheet, 9016)->setFocus();
    PressKey(Qt::Key_Down);
    Item<QWidget>(sheet, 9002)->setFocus();
    // One entry down in the size list, from the sample's 10 to 11.
    PressKey(Qt::Key_Down);
    ProcessPostedEvents();
    PressOK(sheet);
  });
  RunSheet();
  EXPECT_EQ(object_.glassColor, 0x00701919u);
  EXPECT_EQ(object_.playIcon, CString(u"play-circle"));
  EXPECT_EQ(object_.fontSize, 11);
}

TEST_F(SettingsPageTest, PickingAFontStoresItsName) {
  OnSettingsPage([](CPropertySheet* sheet) {
    auto* fonts = Item<QComboBox>(sheet, 9001);
    // A machine without fonts gives an empty list with nothing to pick; the check after the sheet
    // is skipped in that case too.
    if (fonts->count() == 0) {
      sheet->Button(IDCANCEL)->click();
      return;
    }
    fonts->setFocus();
    // End selects the last entry, which is why the stored name is compared with the last of the
    // font names.
    PressKey(Qt::Key_End);
    PressOK(sheet);
  });
  RunSheet();
  QStringList fonts = FontListNames(InstalledFontFamilies());
  if (!fonts.isEmpty()) {
    EXPECT_EQ(object_.fontName, FromQString(fonts.back()));
  }
}

TEST_F(SettingsPageTest, HelpOpensTheManual) {
  QString opened;
  // The first function stands in for the path of the extension's own file, the second for opening
  // a document. The manual is expected beside that file, under the same base name with the ending
  // pdf.
  SetHelpSeam({[] { return QStringLiteral("/opt/x/Lumora.cvx64"); },
               [&opened](const QString& path) { opened = path; }});
  OnSettingsPage([](CPropertySheet* sheet) {
    sheet->Button(IDHELP)->click();
    sheet->Button(IDCANCEL)->click();
  });
  RunSheet();
  // The second function refers to this test's local string and must not outlive it.
  SetHelpSeam({});
  EXPECT_EQ(opened, QStringLiteral("/opt/x/Lumora.pdf"));
}

TEST_F(SettingsPageTest, PictureOfThePage) {
  // The sample project's font is seldom installed; the picture shows a font
  // the list holds, as a user's own choice would.
  const QStringList fonts = FontListNames(InstalledFontFamilies());
  const int font = FindPrefixEntry(fonts, "DejaVu Sans");
  // Without such a font the index is -1 and the object keeps its sample font name.
  if (font >= 0) object_.fontName = FromQString(fonts[font]);
  OnSettingsPage([](CPropertySheet* sheet) {
    SaveScreenshot(sheet->grab().toImage(), "settings_page.png");
    // Every label and group title shows whole.
    CSettingsPage* page = SettingsPage(sheet);
    for (QLabel* label : page->findChildren<QLabel*>()) {
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()),
                label->contentsRect().width())
          << label->text().toStdString();
      EXPECT_LE(label->fontMetrics().height(), label->height()) << label->text().toStdString();
    }
    for (QGroupBox* group : page->findChildren<QGroupBox*>()) {
      EXPECT_LT(group->fontMetrics().horizontalAdvance(group->title()), group->width() / 2)
          << group->title().toStdString();
    }
    // The edits show their numbers whole beside their spins.
    for (int id : {9003, 9005, 10004, 9013, 10006, 10008, 10010}) {
      QLineEdit* edit = Item<QLineEdit>(sheet, id);
      // 1600 is the upper limit of the breakpoint spin and serves as the sample width for all
      // seven edits.
      EXPECT_LE(edit->fontMetrics().horizontalAdvance("1600"), edit->contentsRect().width() - 4)
          << id;
    }
    sheet->Button(IDCANCEL)->click();
  });
  RunSheet();
}

}  // namespace
