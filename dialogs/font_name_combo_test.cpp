#include "dialogs/font_name_combo.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QTest>

#include "dialogs/controls_test_util.h"

namespace {

TEST(FontNameComboTest, ListsOutlineFontsThatAreNotSymbolsSortedWithoutCase) {
  const std::vector<FontFamilyInfo> families = {
      {"Zeta Sans", true, false, false},
      {"alpha Serif", true, false, false},
      {"Beta", true, false, false},
      {"Beta", true, false, false},           // reported twice: listed once
      {"Wingbats", true, true, false},        // symbol character set
      {"Fixed Bitmap", false, false, false},  // not an outline font
      {"Sans Serif", true, false, true},      // a name for another family
  };
  EXPECT_EQ(FontListNames(families), (QStringList{"alpha Serif", "Beta", "Zeta Sans"}));
  EXPECT_TRUE(FontListNames({}).isEmpty());
}

TEST(FontNameComboTest, FamilyNamesLoseTheFoundryAsTheFontDatabaseReadsIt) {
  const struct {
    const char* listed;
    const char* family;
  } cases[] = {
      {"Nimbus Sans [URW ]", "Nimbus Sans"}, {"C059 [UKWN]", "C059"},
      {"Nimbus Sans", "Nimbus Sans"},        {"Odd[x]", "Odd"},
      {"Half [open", "Half [open"},          {"Closed] first [", "Closed] first ["},
  };
  for (const auto& c : cases) EXPECT_EQ(FamilyWithoutFoundry(c.listed), c.family) << c.listed;
}

TEST(FontNameComboTest, FillsItselfFromTheInstalledFonts) {
  CFontNameCombo combo(nullptr, 9001);
  EXPECT_EQ(combo.GetDlgCtrlID(), 9001);
  QStringList shown;
  for (int i = 0; i < combo.count(); ++i) shown.push_back(combo.itemText(i));
  EXPECT_EQ(shown, FontListNames(InstalledFontFamilies()));
  const QStringList installed = QFontDatabase::families();
  if (installed.contains("DejaVu Sans")) {
    EXPECT_TRUE(shown.contains("DejaVu Sans"));
  }
  // The icon font is a symbol font; the generic names are not families.
  EXPECT_FALSE(shown.contains("FontAwesome"));
  EXPECT_FALSE(shown.contains("Sans Serif"));
}

// A family that comes from two foundries is named "Family [Foundry]" by the
// font database, which no browser knows. font_foundries_test.sh runs this
// with a font configuration of one family in two foundries and names it in
// LUMORA_TWO_FOUNDRY_FAMILY.
TEST(FontNameComboTest, ListsAFamilyOfTwoFoundriesOnceByItsOwnName) {
  const QString family = qEnvironmentVariable("LUMORA_TWO_FOUNDRY_FAMILY");
  if (family.isEmpty()) GTEST_SKIP() << "needs the fonts of font_foundries_test.sh";
  const QStringList installed = QFontDatabase::families();
  ASSERT_EQ(installed.filter(family + " [").size(), 2) << installed.join(", ").toStdString();
  CFontNameCombo combo(nullptr, 9001);
  QStringList shown;
  for (int i = 0; i < combo.count(); ++i) shown.push_back(combo.itemText(i));
  EXPECT_EQ(shown.join(", ").toStdString(), family.toStdString());
}

TEST(FontNameComboTest, PictureOfTheOpenList) {
  QWidget page;
  page.resize(220, 60);
  CFontNameCombo combo(&page, 9001);
  combo.setGeometry(10, 10, 200, combo.sizeHint().height());
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  if (combo.count() == 0) GTEST_SKIP() << "no fonts installed";
  combo.setCurrentIndex(0);
  combo.showPopup();
  QWidget* popup = combo.view()->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
  SaveScreenshot(popup->grab().toImage(), "font_list.png");
  combo.hidePopup();
}

}  // namespace
