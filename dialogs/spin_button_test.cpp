/*
 * Drives the spin with simulated mouse and key events on a shown page and reads the outcome from
 * the edit's text. The fixture gives each test a fresh page with a 60-pixel edit, a 16-pixel spin
 * and the range 28 to 72; a test that needs other bounds sets them itself.
 */
#include "dialogs/spin_button.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "dialogs/controls_test_util.h"

namespace {

class SpinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page_.resize(200, 80);
    edit_ = new QLineEdit(&page_);
    edit_->setGeometry(10, 10, 60, 20);
    spin_ = new CSpinButtonCtrl(&page_, 10005);
    // Sized before SetBuddy, which takes the spin's current width as the strip to cut from the
    // edit.
    spin_->resize(16, 20);
    spin_->SetBuddy(edit_);
    spin_->SetRange(28, 72);
    page_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page_));
  }

  QWidget page_;
  // Both are children of page_, which deletes them.
  QLineEdit* edit_ = nullptr;
  CSpinButtonCtrl* spin_ = nullptr;
};

TEST_F(SpinTest, SitsAtTheBuddysRightEdge) {
  EXPECT_EQ(edit_->geometry(), QRect(10, 10, 44, 20));
  EXPECT_EQ(spin_->geometry(), QRect(54, 10, 16, 20));
  EXPECT_EQ(spin_->GetBuddy(), edit_);
}

TEST_F(SpinTest, ArrowsStepWithinTheRangeFromTheBuddysText) {
  const struct {
    const char* text;
    bool up;
    const char* expected;
  } kCases[] = {
      {"40", true, "41"},   {"40", false, "39"},
      {"72", true, "72"},   {"28", false, "28"},  // the bounds hold
      {"100", true, "72"},  {"-5", false, "28"},  // typed outside: into range first
      {" 50 ", true, "51"},
  };
  for (const auto& c : kCases) {
    edit_->setText(c.text);
    const QRect half = c.up ? QRect(0, 0, 16, 10) : QRect(0, 10, 16, 10);
    ClickMouse(spin_, half.center());
    EXPECT_EQ(edit_->text(), c.expected) << c.text << (c.up ? " up" : " down");
  }
  // Text that is no number steps from the last position.
  edit_->setText("40");
  // Leaves 41 as the last position, so the step over "abc" gives 42.
  spin_->Step(1);
  edit_->setText("abc");
  spin_->Step(1);
  EXPECT_EQ(edit_->text(), "42");
}

TEST_F(SpinTest, UpAndDownKeysInTheBuddyStep) {
  // Four digits, so that a group separator would show.
  spin_->SetRange(320, 1600);
  spin_->SetPos(1599);
  edit_->setFocus();
  QTest::keyClick(edit_, Qt::Key_Up);
  EXPECT_EQ(edit_->text(), "1600") << "no thousands separator";
  QTest::keyClick(edit_, Qt::Key_Up);
  EXPECT_EQ(edit_->text(), "1600");
  QTest::keyClick(edit_, Qt::Key_Down);
  EXPECT_EQ(edit_->text(), "1599");
  // Other keys still edit the text.
  QTest::keyClick(edit_, Qt::Key_Backspace);
  EXPECT_EQ(edit_->text(), "159");
}

TEST_F(SpinTest, HoldingAnArrowRepeats) {
  spin_->SetPos(30);
  PressMouse(spin_, QPoint(8, 4));
  // Covers the step of the press itself (31), the tick at 400 ms and some of the 60 ms repeats;
  // only the ticks can take the number past 31.
  QTest::qWait(700);
  ReleaseMouse(spin_, QPoint(8, 4));
  const int reached = edit_->text().toInt();
  EXPECT_GT(reached, 31);
  QTest::qWait(200);
  EXPECT_EQ(edit_->text().toInt(), reached) << "stops on release";
}

}  // namespace
