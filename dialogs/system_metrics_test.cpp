/*
 * Checks the scaling arithmetic on a table of lengths, and the metrics and colours against the
 * live application style and a palette swapped in for the test.
 */
#include "dialogs/system_metrics.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QStyle>

namespace {

TEST(SystemMetricsTest, ScaleForDpiCountsSmallFactorsAsOne) {
  const struct {
    int length;
    int dpi;
    int expected;
  } kCases[] = {
      {18, 96, 18},  {18, 72, 18}, {18, 100, 18}, {18, 105, 18}, {18, 106, 20}, {18, 120, 23},
      {24, 120, 30}, {2, 120, 3},  {5, 120, 6},   {18, 144, 27}, {0, 120, 0},   {24, 192, 48},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ScaleForDpi(c.length, c.dpi), c.expected) << c.length << " at " << c.dpi;
  }
}

TEST(SystemMetricsTest, MetricsAndColoursFollowTheApplicationStyleAndPalette) {
  const QStyle* style = QApplication::style();
  EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), style->pixelMetric(QStyle::PM_DefaultFrameWidth));
  EXPECT_EQ(GetSystemMetrics(SM_CYVTHUMB), style->pixelMetric(QStyle::PM_ScrollBarExtent));
  EXPECT_EQ(GetSystemMetrics(12345), 0);

  // A changed palette shows at once: nothing is cached.
  const QPalette saved = QApplication::palette();
  // A copy, so the roles not set below keep their colours.
  QPalette palette = saved;
  palette.setColor(QPalette::Base, QColor(1, 2, 3));
  palette.setColor(QPalette::Highlight, QColor(10, 20, 30));
  palette.setColor(QPalette::Dark, QColor(40, 50, 60));
  QApplication::setPalette(palette);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(1, 2, 3));
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(10, 20, 30));
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(40, 50, 60));
  EXPECT_EQ(GetSysColor(999), 0u);
  // The palette belongs to the whole application, so later tests would otherwise see the changed
  // colours.
  QApplication::setPalette(saved);
}

}  // namespace
