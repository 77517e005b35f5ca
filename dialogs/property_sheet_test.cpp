#include "dialogs/property_sheet.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "dialogs/dialog_test_support.h"
#include "dialogs/help.h"
#include "dialogs/settings_page.h"
#include "dialogs/tracks_page.h"
#include "extension/corvane_extension.h"
#include "extension/settings_fields.h"

namespace {

std::vector<std::uint8_t> Record(CCorvaneExtension& object) {
  std::vector<std::uint8_t> bytes;
  CArchive ar(bytes, CArchive::store);
  object.Serialize(ar);
  return bytes;
}

CSettingsPage* SettingsPageOf(CPropertySheet* sheet) {
  return dynamic_cast<CSettingsPage*>(sheet->GetPage(1));
}

class PropertiesTest : public testing::Test {
 protected:
  // Runs the sheet; every queued step must have run before it closed.
  void RunSheet() {
    object_.Properties(nullptr);
    EXPECT_TRUE(driver_.Done()) << "a queued step did not run";
  }

  CCorvaneExtension object_;
  ModalDriver driver_;
};

TEST_F(PropertiesTest, TheSheetHasItsCaptionPagesAndButtons) {
  driver_.When<CPropertySheet>([](CPropertySheet* sheet) {
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Lumora"));
    auto* tabs = sheet->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Tracks"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Settings"));
    EXPECT_EQ(sheet->GetActiveIndex(), 0);
    EXPECT_NE(dynamic_cast<CLumoraDlg*>(sheet->GetPage(0)), nullptr);
    EXPECT_NE(SettingsPageOf(sheet), nullptr);
    EXPECT_TRUE(sheet->Button(IDOK)->isDefault());
    EXPECT_EQ(sheet->Button(IDCANCEL)->text(), QStringLiteral("Cancel"));
    ASSERT_NE(sheet->Button(IDHELP), nullptr);
    EXPECT_TRUE(sheet->Button(IDHELP)->isEnabled());
    EXPECT_EQ(sheet->Button(ID_APPLY_NOW), nullptr);
    // The Settings page's controls wait until its tab is first shown.
    EXPECT_TRUE(sheet->GetPage(0)->IsCreated());
    EXPECT_FALSE(sheet->GetPage(1)->IsCreated());
    // The focus starts in the list, so that the arrows select rows at once.
    EXPECT_EQ(QApplication::focusWidget(), Control<QTreeWidget>(sheet, CLumoraDlg::kList));
    sheet->Button(IDCANCEL)->click();
  });
  RunSheet();
}

TEST_F(PropertiesTest, CancelEscAndClosingLeaveTheObjectUntouched) {
  const struct {
    const char* how;
    std::function<void(CPropertySheet*)> end;
  } cases[] = {
      {"Cancel",
       [](CPropertySheet* sheet) { QTest::mouseClick(sheet->Button(IDCANCEL), Qt::LeftButton); }},
      {"Esc", [](CPropertySheet*) { PressKey(Qt::Key_Escape); }},
      {"close", [](CPropertySheet* sheet) { sheet->close(); }},
  };
  for (const auto& c : cases) {
    CCorvaneExtension object;
    object.glassOpacity = 300;  // OK would clamp it
    object.iconLibrary = u"Other";
    const auto before = Record(object);
    ModalDriver driver;
    driver.When<CPropertySheet>([&](CPropertySheet* sheet) {
      // Changes on both pages, which must not reach the object.
      QTest::mouseClick(Control<QPushButton>(sheet, CLumoraDlg::kRemoveAll), Qt::LeftButton);
      SettingsPageOf(sheet)->values.fontName = u"Changed";
      c.end(sheet);
    });
    object.Properties(nullptr);
    EXPECT_TRUE(driver.Done()) << c.how;
    EXPECT_EQ(Record(object), before) << c.how;
    EXPECT_EQ(object.iconLibrary, CString(u"Other")) << c.how;
  }
}

TEST_F(PropertiesTest, OkWithoutChangesClampsTheRangedNumbersOnly) {
  object_.glassOpacity = 300;
  object_.glassBlur = -4;
  object_.glassSaturation = 500;
  object_.mobileBreakpoint = 100;
  object_.iconSize = 100;
  object_.borderRadius = 500;
  object_.dockPadding = -3;
  object_.fontSize = 17;
  object_.iconLibrary = u"Other";
  const CStringArray tracks = object_.tracks;
  driver_.When<CPropertySheet>(
      [](CPropertySheet* sheet) { QTest::mouseClick(sheet->Button(IDOK), Qt::LeftButton); });
  RunSheet();
  EXPECT_EQ(object_.glassOpacity, 255);
  EXPECT_EQ(object_.glassBlur, 0);
  EXPECT_EQ(object_.glassSaturation, 300);
  EXPECT_EQ(object_.mobileBreakpoint, 320);
  EXPECT_EQ(object_.iconSize, 72);
  EXPECT_EQ(object_.borderRadius, 500);
  EXPECT_EQ(object_.dockPadding, -3);
  EXPECT_EQ(object_.fontSize, 17);
  EXPECT_EQ(object_.iconLibrary, CString(u"Font Awesome"));
  EXPECT_EQ(object_.tracks, tracks);
  // The confirmed values are recorded again for the current breakpoint.
  CString entry;
  ASSERT_TRUE(object_.breakpointData.Lookup(u"-1", entry));
  EXPECT_EQ(entry.ToUtf8().rfind("17|-3|", 0), 0u) << entry.ToUtf8();
  EXPECT_NE(entry.ToUtf8().find("|72|"), std::string::npos) << entry.ToUtf8();
}

// A value for row i that no default has and no limit changes: "in" for the
// object before the sheet opens, "out" for the page to give back.
void PutProbe(CPlayerSettings& values, const SettingsField& field, int i, bool out) {
  switch (field.kind) {
    case FieldKind::kInteger:
      values.*field.integer =
          field.clamped ? (out ? field.upper - 1 - i : field.lower + 1 + i) : (out ? 200 : 100) + i;
      break;
    case FieldKind::kColor:
      values.*field.color = (out ? 0x00405060u : 0x00102030u) + static_cast<COLORREF>(i);
      break;
    case FieldKind::kText:
      values.*field.text = CString(out ? u"out " : u"in ") + CString::FromUtf8(field.name);
      break;
  }
}

std::string Shown(const CPlayerSettings& values, const SettingsField& field) {
  switch (field.kind) {
    case FieldKind::kInteger:
      return std::to_string(values.*field.integer);
    case FieldKind::kColor:
      return std::to_string(values.*field.color);
    case FieldKind::kText:
      return (values.*field.text).ToUtf8();
  }
  return {};
}

TEST_F(PropertiesTest, EverySettingWithAControlTravelsToTheSettingsPageAndBackOnOk) {
  const std::span<const SettingsField> fields = SettingsFields();
  CPlayerSettings in, out;
  for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
    PutProbe(in, fields[i], i, false);
    PutProbe(out, fields[i], i, true);
  }
  // OK sets the icon library back whatever it held.
  in.iconLibrary = u"Font Awesome";
  static_cast<CPlayerSettings&>(object_) = in;
  object_.fontLibraryFolder = u"/icons/";

  driver_.When<CPropertySheet>([&](CPropertySheet* sheet) {
    CSettingsPage* page = SettingsPageOf(sheet);
    for (const SettingsField& field : fields) {
      if (field.control == SettingControl::kNone) continue;
      EXPECT_EQ(Shown(page->values, field), Shown(in, field)) << field.name;
    }
    EXPECT_EQ(page->fontLibraryFolder, CString(u"/icons/"));
    page->values = out;
    page->fontLibraryFolder = u"/elsewhere/";
    QTest::mouseClick(sheet->Button(IDOK), Qt::LeftButton);
  });
  RunSheet();
  for (const SettingsField& field : fields) {
    // A field without a control is neither shown nor changed.
    const CPlayerSettings& expected = field.control == SettingControl::kNone ? in : out;
    EXPECT_EQ(Shown(object_, field), Shown(expected, field)) << field.name;
  }
  // The folder is not written back.
  EXPECT_EQ(object_.fontLibraryFolder, CString(u"/icons/"));
}

TEST_F(PropertiesTest, KeysSwitchPagesAndCtrlEnterPressesOkFromAButton) {
  driver_.When<CPropertySheet>([](CPropertySheet* sheet) {
    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      int page;
    } steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_PageUp, Qt::ControlModifier, 0},
        {Qt::Key_PageDown, Qt::ControlModifier, 1},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
    };
    for (const auto& step : steps) {
      PressKey(step.key, step.modifiers);
      EXPECT_EQ(sheet->GetActiveIndex(), step.page) << step.key;
    }
    EXPECT_TRUE(sheet->GetPage(1)->IsCreated());
    // Back on the Tracks page the focus is in the list again.
    EXPECT_EQ(QApplication::focusWidget(), Control<QTreeWidget>(sheet, CLumoraDlg::kList));
    // Enter on a focused push button would press it; Ctrl+Enter is OK.
    Control<QPushButton>(sheet, CLumoraDlg::kRemoveAll)->setFocus();
    PressKey(Qt::Key_Return, Qt::ControlModifier);
  });
  RunSheet();
  EXPECT_EQ(object_.tracks.GetSize(), 5);  // Remove All was not pressed
  EXPECT_EQ(object_.iconLibrary, CString(u"Font Awesome"));
}

TEST_F(PropertiesTest, TabRunsThroughThePageThenTheButtonsThenTheTabs) {
  std::vector<QWidget*> visited;
  std::vector<QWidget*> expected;
  driver_.When<CPropertySheet>([&](CPropertySheet* sheet) {
    for (int id = CLumoraDlg::kList; id <= CLumoraDlg::kMoveDown; ++id) {
      expected.push_back(Control<QWidget>(sheet, id));
    }
    expected.push_back(sheet->Button(IDOK));
    expected.push_back(sheet->Button(IDCANCEL));
    expected.push_back(sheet->Button(IDHELP));
    expected.push_back(sheet->findChild<QTabBar*>());
    expected.push_back(expected.front());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      visited.push_back(QApplication::focusWidget());
      PressKey(Qt::Key_Tab);
    }
    PressKey(Qt::Key_Escape);
  });
  RunSheet();
  EXPECT_EQ(visited, expected);
}

TEST_F(PropertiesTest, EnterInTheListPressesOk) {
  object_.iconSize = 100;
  driver_.When<CPropertySheet>([](CPropertySheet*) { PressKey(Qt::Key_Return); });
  RunSheet();
  EXPECT_EQ(object_.iconSize, 72);
}

TEST_F(PropertiesTest, HelpAndF1OnEitherPageOpenTheManualBesideThePlugIn) {
  QStringList opened;
  SetHelpSeam({[] { return QStringLiteral("/plugins/Lumora.cvx64"); },
               [&](const QString& path) { opened << path; }});
  driver_.When<CPropertySheet>([&](CPropertySheet* sheet) {
    for (int page = 0; page < 2; ++page) {
      sheet->SetActivePage(page);
      QTest::mouseClick(sheet->Button(IDHELP), Qt::LeftButton);
      EXPECT_EQ(opened.size(), 2 * page + 1) << "Help on page " << page;
      // F1 from the control that has the focus, the page's first.
      QWidget* focused = QApplication::focusWidget();
      PressKey(Qt::Key_F1);
      EXPECT_EQ(opened.size(), 2 * page + 2) << "F1 on page " << page;
      EXPECT_EQ(QApplication::focusWidget(), focused);
    }
    EXPECT_TRUE(sheet->isVisible());  // Help leaves the sheet as it was
    sheet->Button(IDCANCEL)->click();
  });
  RunSheet();
  SetHelpSeam({});
  EXPECT_EQ(opened, QStringList(4, QStringLiteral("/plugins/Lumora.pdf")));
}

// A page that refuses to be left, as a page with a bad entry does.
class RefusingPage : public CPropertyPage {
 public:
  RefusingPage() : CPropertyPage(CSettingsPage::kTemplateId) {}
  bool OnKillActive() override {
    ++asked;
    return !refuse;
  }
  void OnOK() override { ++oks; }
  bool refuse = true;
  int asked = 0;
  int oks = 0;
};

TEST(PropertySheet, APageThatRefusesToBeLeftKeepsTheSheetOpen) {
  RefusingPage first;
  CSettingsPage second;
  CPropertySheet sheet(QStringLiteral("Test"), nullptr);
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  ModalDriver driver;
  driver.When<CPropertySheet>([&](CPropertySheet* shown) {
    auto* tabs = shown->findChild<QTabWidget*>();
    tabs->setCurrentIndex(1);  // as a click on the tab does
    EXPECT_EQ(tabs->currentIndex(), 0);
    PressKey(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(shown->GetActiveIndex(), 0);
    QTest::mouseClick(shown->Button(IDOK), Qt::LeftButton);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(first.oks, 0);
    first.refuse = false;
    QTest::mouseClick(shown->Button(IDOK), Qt::LeftButton);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(first.asked, 4);
  EXPECT_EQ(first.oks, 1);
  // The page never shown got no OK; it has no controls to read.
  EXPECT_FALSE(second.IsCreated());
}

// Pages shown in a sheet sit in its tab widget; whichever of the two goes
// first, nothing reaches the other after it is gone (the sanitizer build
// sees a read of a freed page), and the sheet never takes a page with it.
TEST(PropertySheet, EitherTheSheetOrItsPagesMayGoFirst) {
  for (const bool pagesFirst : {true, false}) {
    SCOPED_TRACE(pagesFirst ? "pages first" : "sheet first");
    auto page = std::make_unique<CSettingsPage>();
    auto sheet = std::make_unique<CPropertySheet>(QStringLiteral("Test"), nullptr);
    sheet->AddPage(page.get());
    ModalDriver driver;
    driver.When<CPropertySheet>(
        [](CPropertySheet* shown) { QTest::mouseClick(shown->Button(IDCANCEL), Qt::LeftButton); });
    EXPECT_EQ(sheet->DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
    ASSERT_NE(page->parent(), nullptr);
    if (pagesFirst) {
      page.reset();
      EXPECT_EQ(sheet->GetPage(0), nullptr);
      sheet.reset();
    } else {
      const QPointer<CSettingsPage> watch(page.get());
      sheet.reset();
      ASSERT_TRUE(watch);
      EXPECT_EQ(page->parent(), nullptr);
      page.reset();
    }
  }
}

}  // namespace
