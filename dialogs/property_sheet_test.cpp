#include "dialogs/property_sheet.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <memory>
#include <vector>

#include "dialogs/dialog_test_support.h"
#include "dialogs/help.h"
#include "dialogs/settings_page.h"
#include "dialogs/tracks_page.h"
#include "extension/corvane_extension.h"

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
      SettingsPageOf(sheet)->fontName = u"Changed";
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

TEST_F(PropertiesTest, EverySettingTravelsToTheSettingsPageAndBackOnOk) {
  object_.shellColor = 0x010203;
  object_.glassColor = 0x040506;
  object_.textColor = 0x070809;
  object_.mutedColor = 0x0A0B0C;
  object_.accentColor = 0x0D0E0F;
  object_.accent2Color = 0x101112;
  object_.borderRadius = 11;
  object_.glassOpacity = 12;
  object_.glassBlur = 13;
  object_.glassSaturation = 14;
  object_.mobileBreakpoint = 1500;
  object_.dockPadding = 16;
  object_.iconSize = 30;
  object_.fontSize = 18;
  object_.fontName = u"Face";
  CString CCorvaneExtension::*const texts[] = {
      &CCorvaneExtension::playIcon,          &CCorvaneExtension::pauseIcon,
      &CCorvaneExtension::prevIcon,          &CCorvaneExtension::nextIcon,
      &CCorvaneExtension::shuffleIcon,       &CCorvaneExtension::loopIcon,
      &CCorvaneExtension::volumeIcon,        &CCorvaneExtension::muteIcon,
      &CCorvaneExtension::queueTitle,        &CCorvaneExtension::nowPlayingLabel,
      &CCorvaneExtension::allFilterLabel,    &CCorvaneExtension::emptyStateLabel,
      &CCorvaneExtension::showPlaylistLabel, &CCorvaneExtension::hidePlaylistLabel,
      &CCorvaneExtension::shuffleLabel,      &CCorvaneExtension::loopLabel};
  CString CSettingsPage::*const pageTexts[] = {
      &CSettingsPage::playIcon,          &CSettingsPage::pauseIcon,
      &CSettingsPage::prevIcon,          &CSettingsPage::nextIcon,
      &CSettingsPage::shuffleIcon,       &CSettingsPage::loopIcon,
      &CSettingsPage::volumeIcon,        &CSettingsPage::muteIcon,
      &CSettingsPage::queueTitle,        &CSettingsPage::nowPlayingLabel,
      &CSettingsPage::allFilterLabel,    &CSettingsPage::emptyStateLabel,
      &CSettingsPage::showPlaylistLabel, &CSettingsPage::hidePlaylistLabel,
      &CSettingsPage::shuffleLabel,      &CSettingsPage::loopLabel};
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    object_.*texts[i] = CString(u"in") + CString(static_cast<char16_t>(u'a' + i));
  }
  object_.fontLibraryFolder = u"/icons/";
  object_.searchLabel = u"Find";
  object_.displayMode = 7;

  driver_.When<CPropertySheet>([&](CPropertySheet* sheet) {
    CSettingsPage* page = SettingsPageOf(sheet);
    EXPECT_EQ(page->shellColor, 0x010203u);
    EXPECT_EQ(page->glassColor, 0x040506u);
    EXPECT_EQ(page->textColor, 0x070809u);
    EXPECT_EQ(page->mutedColor, 0x0A0B0Cu);
    EXPECT_EQ(page->accentColor, 0x0D0E0Fu);
    EXPECT_EQ(page->accent2Color, 0x101112u);
    EXPECT_EQ(page->borderRadius, 11);
    EXPECT_EQ(page->glassOpacity, 12);
    EXPECT_EQ(page->glassBlur, 13);
    EXPECT_EQ(page->glassSaturation, 14);
    EXPECT_EQ(page->mobileBreakpoint, 1500);
    EXPECT_EQ(page->dockPadding, 16);
    EXPECT_EQ(page->iconSize, 30);
    EXPECT_EQ(page->fontSize, 18);
    EXPECT_EQ(page->fontName, CString(u"Face"));
    EXPECT_EQ(page->fontLibraryFolder, CString(u"/icons/"));
    for (std::size_t i = 0; i < std::size(pageTexts); ++i) {
      EXPECT_EQ(page->*pageTexts[i], object_.*texts[i]) << i;
      page->*pageTexts[i] = CString(u"out") + CString(static_cast<char16_t>(u'a' + i));
    }
    page->shellColor = 0x111111;
    page->glassColor = 0x222222;
    page->textColor = 0x333333;
    page->mutedColor = 0x444444;
    page->accentColor = 0x555555;
    page->accent2Color = 0x666666;
    page->borderRadius = 21;
    page->glassOpacity = 22;
    page->glassBlur = 23;
    page->glassSaturation = 24;
    page->mobileBreakpoint = 1000;
    page->dockPadding = 26;
    page->iconSize = 40;
    page->fontSize = 28;
    page->fontName = u"Other face";
    page->fontLibraryFolder = u"/elsewhere/";
    QTest::mouseClick(sheet->Button(IDOK), Qt::LeftButton);
  });
  RunSheet();
  EXPECT_EQ(object_.shellColor, 0x111111u);
  EXPECT_EQ(object_.glassColor, 0x222222u);
  EXPECT_EQ(object_.textColor, 0x333333u);
  EXPECT_EQ(object_.mutedColor, 0x444444u);
  EXPECT_EQ(object_.accentColor, 0x555555u);
  EXPECT_EQ(object_.accent2Color, 0x666666u);
  EXPECT_EQ(object_.borderRadius, 21);
  EXPECT_EQ(object_.glassOpacity, 22);
  EXPECT_EQ(object_.glassBlur, 23);
  EXPECT_EQ(object_.glassSaturation, 24);
  EXPECT_EQ(object_.mobileBreakpoint, 1000);
  EXPECT_EQ(object_.dockPadding, 26);
  EXPECT_EQ(object_.iconSize, 40);
  EXPECT_EQ(object_.fontSize, 28);
  EXPECT_EQ(object_.fontName, CString(u"Other face"));
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    EXPECT_EQ(object_.*texts[i], CString(u"out") + CString(static_cast<char16_t>(u'a' + i))) << i;
  }
  // Neither shown nor changed, and the folder is not written back.
  EXPECT_EQ(object_.fontLibraryFolder, CString(u"/icons/"));
  EXPECT_EQ(object_.searchLabel, CString(u"Find"));
  EXPECT_EQ(object_.displayMode, 7);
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

TEST_F(PropertiesTest, HelpOnEitherPageOpensTheManualBesideThePlugIn) {
  QStringList opened;
  SetHelpSeam({[] { return QStringLiteral("/plugins/Lumora.cvx64"); },
               [&](const QString& path) { opened << path; }});
  driver_.When<CPropertySheet>([](CPropertySheet* sheet) {
    QTest::mouseClick(sheet->Button(IDHELP), Qt::LeftButton);
    sheet->SetActivePage(1);
    QTest::mouseClick(sheet->Button(IDHELP), Qt::LeftButton);
    EXPECT_TRUE(sheet->isVisible());  // Help leaves the sheet as it was
    sheet->Button(IDCANCEL)->click();
  });
  RunSheet();
  SetHelpSeam({});
  EXPECT_EQ(opened, QStringList({"/plugins/Lumora.pdf", "/plugins/Lumora.pdf"}));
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
