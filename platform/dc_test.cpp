/*
 * Exercises the device context through CRecordingDC, which turns calls into lines of text that can
 * be compared exactly. The first tests cover state: selections and setters hand back the previous
 * value, refused input changes nothing, and point sizes become pixel heights. The later ones check
 * the log, the names of the text flags and the measured text size. Each test that needs a context
 * builds its own, so no state carries over.
 */
#include "platform/dc.h"

#include <gtest/gtest.h>

#include "platform/recording_dc.h"

namespace {

TEST(DeviceContextTest, SelectObjectReturnsWhatWasSelectedBefore) {
  CRecordingDC dc;
  // Kept so that later checks can name the very object handed back, not just one that looks the
  // same.
  CPen* stockPen = dc.GetCurrentPen();
  CBrush* stockBrush = dc.GetCurrentBrush();
  ASSERT_NE(stockPen, nullptr);
  ASSERT_NE(stockBrush, nullptr);

  CPen red(PS_SOLID, 3, RGB(255, 0, 0));
  CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
  EXPECT_EQ(dc.SelectObject(&red), stockPen);
  EXPECT_EQ(dc.SelectObject(&blue), &red);
  EXPECT_EQ(dc.SelectObject(stockPen), &blue);

  CBrush green(RGB(0, 255, 0));
  EXPECT_EQ(dc.SelectObject(&green), stockBrush);
  EXPECT_EQ(dc.SelectStockObject(NULL_BRUSH), &green);
  EXPECT_NE(dc.SelectObject(stockBrush), nullptr);  // the stock null brush
  EXPECT_EQ(dc.GetCurrentBrush(), stockBrush);
}

TEST(DeviceContextTest, ObjectsNeverCreatedAreRefused) {
  CRecordingDC dc;
  CPen* before = dc.GetCurrentPen();
  CPen unmade;
  EXPECT_EQ(dc.SelectObject(&unmade), nullptr);
  EXPECT_EQ(dc.GetCurrentPen(), before);
  CPen deleted(PS_SOLID, 1, 0);
  EXPECT_TRUE(deleted.DeleteObject());
  EXPECT_FALSE(deleted.DeleteObject());
  EXPECT_EQ(dc.SelectObject(&deleted), nullptr);
  // The cast picks the brush overload; a bare nullptr would fit the pen version as well.
  EXPECT_EQ(dc.SelectObject(static_cast<CBrush*>(nullptr)), nullptr);
}

TEST(DeviceContextTest, StateSettersReturnThePreviousValue) {
  CRecordingDC dc;
  EXPECT_EQ(dc.SetTextColor(0x00123456), 0u);
  EXPECT_EQ(dc.SetTextColor(0x00ABCDEF), 0x00123456u);
  EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
  EXPECT_EQ(dc.SetBkMode(OPAQUE), TRANSPARENT);
  EXPECT_EQ(dc.SetBkMode(7), 0);  // Not a mode: refused, nothing changes.
  EXPECT_EQ(dc.GetBkMode(), OPAQUE);
  EXPECT_EQ(dc.SetBkColor(0x00000000), 0x00FFFFFFu);
  const POINT old = dc.MoveTo(5, 6);
  EXPECT_EQ(old.x, 0);
  EXPECT_EQ(dc.MoveTo(1, 1).y, 6);
}

TEST(DeviceContextTest, FillSolidRectLeavesTheBackgroundColourSet) {
  CRecordingDC dc;
  RECT r{0, 0, 4, 4};
  dc.FillSolidRect(&r, 0x00102030);
  EXPECT_EQ(dc.GetBkColor(), 0x00102030u);
}

TEST(DeviceContextTest, PointFontUsesTheDeviceResolution) {
  CRecordingDC dc;
  CFont font;
  // At 96 dots per inch, 9 points gives (90 * 96 + 360) / 720 = 12 pixels, stored negative because
  // it is a character height.
  ASSERT_TRUE(font.CreatePointFont(90, u"Inter", &dc));
  EXPECT_EQ(font.GetLogFont().lfHeight, -12);
  EXPECT_EQ(font.GetFaceName(), CString(u"Inter"));
  CFont longName;
  // The name is cut to 31 characters because the 32nd place in the LOGFONTW array holds the
  // terminator.
  longName.CreatePointFont(100, u"A face name that is much longer than thirty-one characters");
  EXPECT_EQ(longName.GetFaceName().GetLength(), 31);
}

TEST(RecordingDCTest, LogsEachCallWithItsArguments) {
  CRecordingDC dc;
  CPen pen(PS_SOLID, 2, RGB(0x11, 0x22, 0x33));
  CBrush brush(RGB(0xAA, 0xBB, 0xCC));
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  dc.RoundRect(1, 2, 30, 40, 8, 6);
  dc.Ellipse(3, 4, 5, 6);
  RECT box{7, 8, 9, 10};
  dc.Rectangle(&box);
  const POINT tri[] = {{1, 1}, {5, 3}, {1, 5}};
  dc.Polygon(tri, 3);
  // A count of 2 logs just the first two of the three points.
  dc.Polyline(tri, 2);
  dc.MoveTo(2, 3);
  dc.LineTo(4, 5);
  dc.FillSolidRect(0, 0, 10, 2, RGB(1, 2, 3));
  dc.SetTextColor(RGB(0xFF, 0, 0));
  dc.SetBkMode(TRANSPARENT);
  RECT text{10, 20, 110, 36};
  // The log escapes the quotes and the backslash, writes the accented letter as UTF-8 and lists
  // the flags in its own order, not the order given here.
  dc.DrawText(u"Say \"hi\" \\ \u00e9", &text,
              DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  dc.SelectStockObject(NULL_PEN);
  // Putting the first objects back logs their descriptions: a black pen of width 1, then a white
  // brush.
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
  EXPECT_EQ(dc.Text(),
            "SelectObject pen solid 2 #112233\n"
            "SelectObject brush solid #AABBCC\n"
            "RoundRect (1,2,30,40) 8,6\n"
            "Ellipse (3,4,5,6)\n"
            "Rectangle (7,8,9,10)\n"
            "Polygon (1,1) (5,3) (1,5)\n"
            "Polyline (1,1) (5,3)\n"
            "MoveTo (2,3)\n"
            "LineTo (4,5)\n"
            "FillSolidRect (0,0,10,2) #010203\n"
            "SetTextColor #FF0000\n"
            "SetBkMode TRANSPARENT\n"
            "DrawText \"Say \\\"hi\\\" \\\\ \xc3\xa9\" (10,20,110,36) "
            "DT_LEFT|DT_VCENTER|DT_SINGLELINE|DT_END_ELLIPSIS\n"
            "SelectObject pen null\n"
            "SelectObject pen solid 1 #000000\n"
            "SelectObject brush solid #FFFFFF\n");
  // The position is still where LineTo ended; the fill and text calls after it have not moved it.
  EXPECT_EQ(dc.GetCurrentPosition().x, 4);
}

TEST(RecordingDCTest, FormatNames) {
  EXPECT_EQ(DrawTextFormatName(0), "DT_LEFT");
  EXPECT_EQ(DrawTextFormatName(DT_CENTER | DT_NOPREFIX), "DT_CENTER|DT_NOPREFIX");
  // A bit without a name is added as a decimal number: 0x10000 appears as 65536.
  EXPECT_EQ(DrawTextFormatName(DT_RIGHT | DT_BOTTOM | 0x10000), "DT_RIGHT|DT_BOTTOM|65536");
}

TEST(RecordingDCTest, CalcRectMeasuresWithFixedMetrics) {
  CRecordingDC dc;
  RECT r{5, 5, 0, 0};
  EXPECT_EQ(dc.DrawText(u"abc", &r, DT_SINGLELINE | DT_CALCRECT), CRecordingDC::kLineHeight);
  EXPECT_EQ(r.right, 5 + 3 * CRecordingDC::kCharWidth);
  EXPECT_EQ(r.bottom, 5 + CRecordingDC::kLineHeight);
}

}  // namespace
