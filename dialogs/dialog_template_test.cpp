/*
 * Checks the template code from text to working dialog. The parser tests feed it literal
 * templates, good and damaged, and the lookup test reads the plug-in's own resources. The unit and
 * font tests cover the conversions that layout rests on. The BuildDialogTest cases build one
 * sample template into a real QDialog and look at geometry, labels and keyboard focus. Expected
 * pixels are computed from the font actually in use, so those results do not depend on which fonts
 * are installed.
 */
#include "dialogs/dialog_template.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/dialog_test_support.h"

namespace {

// The input mixes a comment, a blank line, one CRLF line end and a last line without a line feed,
// so each of these has to be tolerated for the three controls to come out.
TEST(ParseDialogTemplate, ReadsTheHeaderAndEveryControlInOrder) {
  DialogTemplate parsed;
  std::string error;
  ASSERT_TRUE(
      ParseDialogTemplate("# a comment\n"
                          "\n"
                          "DIALOG 500 \"A \\\"quoted\\\" caption\" 120 60 \"Some Face\" 9\r\n"
                          "STATIC -1 \"&Name:\" 4 6 40 12 CENTERVERTICALLY\n"
                          "EDIT 600 \"\" 48 6 60 12 BORDER AUTOHSCROLL TABSTOP\n"
                          "PUSHBUTTON 1 \"OK\" 48 40 50 14 DEFAULT TABSTOP",
                          parsed, error))
      << error;
  EXPECT_EQ(parsed.id, 500);
  EXPECT_EQ(parsed.caption, QStringLiteral("A \"quoted\" caption"));
  EXPECT_EQ(parsed.cx, 120);
  EXPECT_EQ(parsed.cy, 60);
  EXPECT_EQ(parsed.fontFace, QStringLiteral("Some Face"));
  EXPECT_EQ(parsed.pointSize, 9);
  ASSERT_EQ(parsed.controls.size(), 3u);
  const DialogControl& edit = parsed.controls[1];
  EXPECT_EQ(edit.id, 600);
  EXPECT_EQ(edit.kind, ControlKind::kEdit);
  // Flags combine by OR, so their order in the line does not matter.
  EXPECT_EQ(edit.style, kBorder | kAutoHScroll | kTabStop);
  EXPECT_EQ(QRect(edit.x, edit.y, edit.cx, edit.cy), QRect(48, 6, 60, 12));
  EXPECT_EQ(parsed.controls[0].id, -1);
  EXPECT_EQ(parsed.controls[0].text, QStringLiteral("&Name:"));
  EXPECT_TRUE(parsed.controls[2].Has(kDefaultButton));
}

TEST(ParseDialogTemplate, RefusesDamagedTemplatesNamingTheLine) {
  const char* header = "DIALOG 1 \"C\" 10 10 \"F\" 8\n";
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"", "no DIALOG line"},
      {"DIALOG 1 \"C\" 10 10 \"F\"\n", "line 1: expected DIALOG"},
      {"DIALOG 1 \"C\" 0 10 \"F\" 8\n", "line 1: sizes must be positive"},
      {std::string(header) + "SLIDER 5 \"\" 1 1 1 1\n", "line 2: expected KIND"},
      {std::string(header) + "EDIT 5 \"\" 1 1 1\n", "line 2: expected KIND"},
      {std::string(header) + "EDIT x5 \"\" 1 1 1 1\n", "line 2: expected KIND"},
      {std::string(header) + "EDIT 5 \"\" 1 1 -1 1\n", "line 2: sizes must not be negative"},
      {std::string(header) + "EDIT 5 \"\" 1 1 1 1 SHINY\n", "line 2: unknown flag SHINY"},
      {std::string(header) + "EDIT 5 \"open 1 1 1 1\n", "line 2: a text is not closed"},
      {std::string(header) + "EDIT 5 \"a\\b\" 1 1 1 1\n", "line 2: a backslash"},
      {std::string(header) + "EDIT 5 \"\" 1 1 1 1\nEDIT 5 \"\" 1 1 1 1\n", "line 3: id 5 twice"},
  };
  for (const auto& c : cases) {
    DialogTemplate parsed;
    std::string error;
    EXPECT_FALSE(ParseDialogTemplate(c.text, parsed, error)) << c.text;
    // A result of 0 from rfind with start position 0 means that error begins with the expected
    // text, so the cases need not spell out whole messages.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
  }
}

// Goes through the real resource lookup, so a template that is absent or does not parse shows up
// here as null. When a template's caption or size changes, this table has to change with it.
TEST(FindDialogTemplate, EveryTemplateOfThePlugInParses) {
  const struct {
    int id;
    const char* caption;
    int cx, cy;
  } cases[] = {
      {31929, "Tracks", 350, 334}, {31930, "Settings", 350, 351}, {31931, "Track", 360, 125}};
  for (const auto& c : cases) {
    const DialogTemplate* found = FindDialogTemplate(c.id);
    ASSERT_NE(found, nullptr) << c.id;
    EXPECT_EQ(found->caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(QSize(found->cx, found->cy), QSize(c.cx, c.cy));
    EXPECT_EQ(found->fontFace, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(found->pointSize, 8);
  }
  // An id without a resource gives null rather than an empty template.
  EXPECT_EQ(FindDialogTemplate(1234), nullptr);
}

TEST(DialogUnits, ConvertAsThePlatformRoundsThem) {
  // Horizontal units are quarters of the average width, vertical ones
  // eighths of the height, each rounded to the nearest pixel.
  const DialogUnits units{6, 13};
  // Worked through: 66 * 6 / 4 = 99, 8 * 13 / 8 = 13, 230 * 6 / 4 = 345, and 12 * 13 / 8 = 19.5,
  // which rounds up to 20.
  EXPECT_EQ(units.Rect(66, 8, 230, 12), QRect(99, 13, 345, 20));
  EXPECT_EQ(units.X(1), 2);  // 1.5
  EXPECT_EQ(units.X(2), 3);
  EXPECT_EQ(units.Y(3), 5);  // 4.875
  EXPECT_EQ(units.Y(0), 0);
}

TEST(DialogFont, AMissingFaceBecomesTheDesktopSansSerifAtThatSize) {
  const QFont missing = DialogFont(QStringLiteral("MS Sans Serif"), 8);
  EXPECT_EQ(missing.pointSize(), 8);
  // Where the face is installed, DialogFont rightly returns it, so the fallback is compared only
  // where it is missing.
  if (!QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))) {
    EXPECT_EQ(QFontInfo(missing).family(),
              QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family());
  }
  const QString installed =
      QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
  // The desktop's own family is certain to exist, which makes it a portable example of an
  // installed face.
  EXPECT_EQ(QFontInfo(DialogFont(installed, 11)).family(), installed);
  EXPECT_EQ(DialogFont(installed, 11).pointSize(), 11);
}

// A small dialog whose second control comes from the caller's factory.
constexpr char kSample[] =
    "DIALOG 77 \"Sample\" 200 80 \"MS Sans Serif\" 8\n"
    "STATIC -1 \"&Name:\" 4 4 40 12 CENTERVERTICALLY\n"
    "EDIT 10 \"\" 50 4 100 12 BORDER AUTOHSCROLL TABSTOP\n"
    "STATIC -1 \"Fish && chips\" 4 20 60 12\n"
    "COMBOBOX 11 \"\" 50 20 100 90 DROPDOWNLIST VSCROLL TABSTOP\n"
    "UPDOWN 12 \"\" 150 20 11 14 AUTOBUDDY\n"
    "PUSHBUTTON 13 \"&Go\" 50 40 50 14 TABSTOP\n"
    "PUSHBUTTON 14 \"Later\" 104 40 50 14\n"
    "PUSHBUTTON 1 \"OK\" 146 60 50 14 DEFAULT TABSTOP\n";

// Parses the sample afresh for each test. A failed ASSERT in SetUp keeps the test body from
// running on a half-read template.
class BuildDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(ParseDialogTemplate(kSample, sample_, error)) << error;
  }
  DialogTemplate sample_;
};

TEST_F(BuildDialogTest, PlacesEveryControlInDialogUnitsOfTheDialogFont) {
  QDialog dialog;
  const DialogItems items = BuildDialog(&dialog, sample_);
  // Reading the units back from the dialog's font makes the expected rectangles valid for whatever
  // face DialogFont settled on.
  const DialogUnits units = DialogUnitsOf(dialog.font());
  EXPECT_EQ(dialog.font(), DialogFont(QStringLiteral("MS Sans Serif"), 8));
  EXPECT_EQ(dialog.size(), QSize(units.X(200), units.Y(80)));
  // The loop below pairs both lists by index, so equal lengths must be established first.
  ASSERT_EQ(items.controls.size(), sample_.controls.size());
  for (std::size_t i = 0; i < sample_.controls.size(); ++i) {
    const DialogControl& c = sample_.controls[i];
    EXPECT_EQ(items.controls[i].first, c.id);
    QRect expected = units.Rect(c.x, c.y, c.cx, c.cy);
    // A drop-down list's height is its open list's; the field is as tall as
    // the widget asks.
    if (c.kind == ControlKind::kComboBox) {
      expected.setHeight(items.controls[i].second->sizeHint().height());
    }
    EXPECT_EQ(items.controls[i].second->geometry(), expected) << "control " << i;
  }
  EXPECT_TRUE(Control<QPushButton>(&dialog, 1)->isDefault());
  EXPECT_EQ(Control<QLineEdit>(&dialog, 10), items.Item(10));
  // The sample holds two labels with id -1, and asking for that id must return neither.
  EXPECT_EQ(items.Item(-1), nullptr);
  // The label comes first in the template but takes no Tab focus, so the edit is the first stop.
  EXPECT_EQ(items.FirstTabStop(), items.Item(10));
}

TEST_F(BuildDialogTest, LabelsShowTheirTextAndPassTheirMnemonicOn) {
  QDialog dialog;
  const DialogItems items = BuildDialog(&dialog, sample_);
  auto* name = qobject_cast<QLabel*>(items.controls[0].second);
  auto* plain = qobject_cast<QLabel*>(items.controls[2].second);
  ASSERT_TRUE(name && plain);
  // The label at index 0 leads to the next tab stop after it, the edit with id 10.
  EXPECT_EQ(name->buddy(), items.Item(10));
  EXPECT_EQ(plain->text(), QStringLiteral("Fish & chips"));
  // A doubled ampersand is a literal character, not a mnemonic, so this label gets no buddy
  // although a tab stop follows it.
  EXPECT_EQ(plain->buddy(), nullptr);
  EXPECT_TRUE(name->alignment() & Qt::AlignVCenter);
  EXPECT_TRUE(plain->alignment() & Qt::AlignTop);
}

TEST_F(BuildDialogTest, TabVisitsTheTabStopsInTemplateOrderWithFactoryControls) {
  QDialog dialog;
  // The factory supplies the drop-down list, as pages do for their own
  // control classes; it keeps its place in the tab order.
  QComboBox* supplied = nullptr;
  const DialogItems items =
      BuildDialog(&dialog, sample_, [&](const DialogControl& control, QWidget* parent) -> QWidget* {
        // Returning null hands the control back to the builder, so only the drop-down list is
        // supplied here.
        if (control.id != 11) return nullptr;
        supplied = new QComboBox(parent);
        return supplied;
      });
  ASSERT_EQ(items.Item(11), supplied);
  dialog.show();
  // Focus and key events need an active window, so nothing may be pressed before this succeeds.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  items.FirstTabStop()->setFocus();
  std::vector<QString> visited;
  // Four tab stops and five rounds: the fifth name shows that Tab wraps from the last stop to the
  // first.
  for (int i = 0; i < 5; ++i) {
    // The names are the template ids, because BuildDialog stores each id as the object name.
    visited.push_back(QApplication::focusWidget()->objectName());
    PressKey(Qt::Key_Tab);
  }
  // The spin (12) and the button without a tab stop (14) are passed over.
  EXPECT_EQ(visited, (std::vector<QString>{"10", "11", "13", "1", "10"}));
  // Alt and the label's letter go to the edit after the label.
  Control<QPushButton>(&dialog, 13)->setFocus();
  // Focus was moved to the button with id 13 beforehand, so finding it on the edit proves that the
  // key moved it.
  PressKey(Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), items.Item(10));
}

}  // namespace
