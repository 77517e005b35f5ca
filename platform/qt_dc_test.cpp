/*
 * Draws through CQtDC onto a small in-memory image and reads the pixels back. For figures the
 * expected pixels come from the raster.h functions, so these tests check that painting follows
 * those rules, not that the rules themselves are right. Text is checked by relations, such as ink
 * inside the box, a larger extent or equal images, because glyph shapes depend on the fonts at
 * hand.
 */
#include "platform/qt_dc.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "platform/raster.h"

namespace {

// The top byte is FF because an RGB32 image reads back as opaque, and pixel() values are compared
// whole.
constexpr QRgb kWhite = 0xFFFFFFFF;

class QtDCTest : public ::testing::Test {
 protected:
  QtDCTest() : image_(40, 30, QImage::Format_RGB32) { image_.fill(kWhite); }

  // Runs a drawing on a fresh white image.
  template <typename F>
  const QImage& Paint(F draw) {
    // Starting from white lets one test draw several times. The returned reference is to the same
    // image, so a later call overwrites what an earlier one drew.
    image_.fill(kWhite);
    // Declared before the device context, so it is destroyed after it, as CQtDC requires.
    QPainter painter(&image_);
    CQtDC dc(painter);
    draw(dc);
    return image_;
  }

  // The pixels of the image that are not white, as spans, for comparison
  // with what the pixel rules predict.
  SpanList Painted(QRgb colour) const {
    // Matches one exact colour and gathers the longest runs in scan order, top to bottom and left
    // to right, with an exclusive end: pixels 2 to 6 of row 3 become {3, 2, 7}.
    SpanList spans;
    for (int y = 0; y < image_.height(); ++y) {
      for (int x = 0; x < image_.width();) {
        if (image_.pixel(x, y) != colour) {
          ++x;
          continue;
        }
        const int start = x;
        while (x < image_.width() && image_.pixel(x, y) == colour) ++x;
        spans.push_back({y, start, x});
      }
    }
    return spans;
  }

  QImage image_;
};

TEST_F(QtDCTest, FiguresPaintExactlyThePixelsOfTheRules) {
  CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
  CBrush brush(RGB(0, 0, 255));
  Paint([&](CDC& dc) {
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.Ellipse(3, 2, 31, 25);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
  });
  // The lists compare directly because a row's outline is either one whole run or a left and a
  // right run with fill between them, which is also how the scan finds them.
  const FigurePixels expected = EllipsePixels(RECT{3, 2, 31, 25}, 1, false);
  EXPECT_EQ(Painted(qRgb(255, 0, 0)), expected.outline);
  EXPECT_EQ(Painted(qRgb(0, 0, 255)), expected.fill);
}

TEST_F(QtDCTest, FillSolidRectCoversItsExclusiveRectangle) {
  // The arguments are left, top, width and height: columns 2 to 6 (2 + 5 = 7, exclusive) and rows
  // 3 to 6 (3 + 4 = 7, exclusive).
  Paint([](CDC& dc) { dc.FillSolidRect(2, 3, 5, 4, RGB(10, 20, 30)); });
  EXPECT_EQ(Painted(qRgb(10, 20, 30)), (SpanList{{3, 2, 7}, {4, 2, 7}, {5, 2, 7}, {6, 2, 7}}));
}

TEST_F(QtDCTest, NullPenAndNullBrushPaintNothingOfTheirOwn) {
  Paint([](CDC& dc) {
    dc.SelectStockObject(NULL_PEN);
    dc.SelectStockObject(BLACK_BRUSH);
    dc.Rectangle(0, 0, 4, 3);
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(10, 10, 14, 14);
    dc.SelectStockObject(NULL_PEN);
    dc.MoveTo(20, 20);
    dc.LineTo(30, 20);
  });
  // Without a pen the 4 by 3 box loses a column and a row, leaving columns 0 to 2 of rows 0 and 1.
  // Black pixels from the last line would add a span in row 20.
  SpanList expected{{0, 0, 3}, {1, 0, 3}};
  for (const PixelSpan& s : RectanglePixels(RECT{10, 10, 14, 14}, 1, false).outline)
    expected.push_back(s);
  EXPECT_EQ(Painted(qRgb(0, 0, 0)), expected);
}

TEST_F(QtDCTest, PolygonAndLinesFollowTheRules) {
  CPen pen(PS_SOLID, 1, RGB(0, 128, 0));
  CBrush brush(RGB(200, 0, 200));
  const POINT triangle[] = {{5, 5}, {25, 15}, {5, 25}};
  Paint([&](CDC& dc) {
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.Polygon(triangle, 3);
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
  });
  // Each edge leaves out its last point, which the next edge plots as its first, so no corner is
  // counted twice. Each edge here takes 20 steps, 60 pixels in all.
  SpanList outline;
  for (int i = 0; i < 3; ++i) {
    for (const PixelSpan& s : LinePixels(triangle[i], triangle[(i + 1) % 3], 1)) {
      outline.push_back(s);
    }
  }
  // Every outline pixel is green and nothing else is.
  const SpanList green = Painted(qRgb(0, 128, 0));
  int greenPixels = 0;
  for (const PixelSpan& s : green) greenPixels += s.x1 - s.x0;
  int outlinePixels = 0;
  for (const PixelSpan& s : outline) {
    for (int x = s.x0; x < s.x1; ++x) {
      EXPECT_EQ(image_.pixel(x, s.y), qRgb(0, 128, 0)) << x << "," << s.y;
      ++outlinePixels;
    }
  }
  // The loop above found every predicted pixel green, so equal totals leave no green pixel
  // elsewhere.
  EXPECT_EQ(greenPixels, outlinePixels);
  EXPECT_EQ(image_.pixel(10, 15), qRgb(200, 0, 200));
}

TEST_F(QtDCTest, TextStaysInItsBoxAndIsElided) {
  RECT box{2, 4, 30, 26};
  CString text(u"A title much too long for its box");
  SIZE full{};
  int height = 0;
  Paint([&](CDC& dc) {
    full = dc.GetTextExtent(text);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    height = dc.DrawText(text, &box, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  });
  // The box is only 28 pixels wide, so text this wide has to be shortened to fit.
  EXPECT_GT(full.cx, 30);
  EXPECT_GT(height, 0);
  // Keeps the test from passing on a blank image, where the box check below would never run.
  bool inked = false;
  for (int y = 0; y < image_.height(); ++y) {
    for (int x = 0; x < image_.width(); ++x) {
      if (image_.pixel(x, y) == kWhite) continue;
      inked = true;
      EXPECT_TRUE(x >= box.left && x < box.right && y >= box.top && y < box.bottom)
          << "ink at " << x << "," << y;
    }
  }
  EXPECT_TRUE(inked);
}

TEST_F(QtDCTest, OpaqueTextPaintsItsBackground) {
  RECT box{0, 0, 40, 30};
  Paint([&](CDC& dc) {
    // No background mode is set, so this relies on a new device context being opaque. Only the
    // text's own area is filled, which is why the far corner of the box stays white.
    dc.SetBkColor(RGB(0, 255, 0));
    dc.DrawText(u"x", &box, DT_SINGLELINE | DT_NOPREFIX);
  });
  EXPECT_EQ(image_.pixel(0, 0), qRgb(0, 255, 0));
  EXPECT_EQ(image_.pixel(39, 29), kWhite);
}

TEST_F(QtDCTest, AmpersandsMarkMnemonicsUnlessNoPrefix) {
  auto draw = [&](const char16_t* text, UINT format) {
    RECT box{0, 0, 40, 30};
    Paint([&](CDC& dc) {
      dc.SetBkMode(TRANSPARENT);
      dc.DrawText(text, &box, DT_SINGLELINE | format);
    });
    // A deep copy, since the next draw repaints image_.
    return image_.copy();
  };
  const QImage literal = draw(u"A&B", DT_NOPREFIX);
  EXPECT_EQ(draw(u"A&&B", 0), literal);
  // "&B" underlines the B: the same letters as "AB" plus a line.
  const QImage plain = draw(u"AB", DT_NOPREFIX);
  const QImage marked = draw(u"A&B", 0);
  EXPECT_NE(marked, plain);
  EXPECT_NE(marked, literal);
}

TEST_F(QtDCTest, SelectedFontChangesTheMetrics) {
  Paint([&](CDC& dc) {
    const SIZE base = dc.GetTextExtent(u"Wide text");
    LOGFONTW big{};
    big.lfHeight = -40;
    big.lfWeight = FW_BOLD;
    SetFaceName(big, u"DejaVu Sans");
    CFont font;
    // A failure here returns from the lambda only, not from the test body.
    ASSERT_TRUE(font.CreateFontIndirect(&big));
    CFont* old = dc.SelectObject(&font);
    const SIZE large = dc.GetTextExtent(u"Wide text");
    EXPECT_GT(large.cx, base.cx);
    EXPECT_GT(large.cy, base.cy);
    // The font is local to this lambda and is destroyed before the device context, so it must be
    // deselected first.
    dc.SelectObject(old);
    EXPECT_EQ(dc.GetTextExtent(u"Wide text").cx, base.cx);
  });
}

TEST_F(QtDCTest, DeviceCapsDescribeTheImage) {
  Paint([](CDC& dc) {
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 40);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 30);
    EXPECT_GT(dc.GetDeviceCaps(LOGPIXELSY), 0);
  });
}

}  // namespace

int main(int argc, char** argv) {
  // Discovery and plain runs alike work without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt picks its platform plugin when this object is built, so the variable must be set before it.
  // The object lives until the tests have run, as Qt's font handling needs it.
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
