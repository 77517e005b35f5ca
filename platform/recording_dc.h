// CRecordingDC: a device context that draws nothing and writes one line of
// text per call instead, so that tests can compare what was drawn exactly.
//
// Lines name the call and its arguments: rectangles as (left,top,right,bottom),
// points as (x,y), colours as #RRGGBB, text in double quotes (UTF-8, with \"
// and \\ escaped), formats by their flag names. Selections describe the
// object selected: "SelectObject pen solid 1 #B6BACD", "SelectObject brush
// null", "SelectObject font "Inter" -13 400". Queries (GetDeviceCaps,
// GetTextExtent) are not logged.
//
// Text is measured as if every character were 8 pixels wide and every line
// 16 pixels high.
#pragma once

#include <string>
#include <vector>

#include "platform/dc.h"

class CRecordingDC : public CDC {
 public:
  static constexpr int kCharWidth = 8;
  static constexpr int kLineHeight = 16;

  explicit CRecordingDC(int width = 800, int height = 600);

  const std::vector<std::string>& Lines() const { return lines_; }
  // All lines, each ending in a line feed.
  std::string Text() const;
  void Clear() { lines_.clear(); }

  using CDC::Ellipse;
  using CDC::FillSolidRect;
  using CDC::Rectangle;
  using CDC::RoundRect;

  CPen* SelectObject(CPen* pen) override;
  CBrush* SelectObject(CBrush* brush) override;
  CFont* SelectObject(CFont* font) override;
  COLORREF SetTextColor(COLORREF color) override;
  COLORREF SetBkColor(COLORREF color) override;
  int SetBkMode(int mode) override;
  POINT MoveTo(int x, int y) override;
  BOOL LineTo(int x, int y) override;
  BOOL Polyline(const POINT* points, int count) override;
  BOOL Rectangle(int left, int top, int right, int bottom) override;
  BOOL RoundRect(int left, int top, int right, int bottom, int ellipseWidth,
                 int ellipseHeight) override;
  BOOL Ellipse(int left, int top, int right, int bottom) override;
  BOOL Polygon(const POINT* points, int count) override;
  void FillSolidRect(const RECT* rect, COLORREF color) override;
  int DrawText(const CString& text, RECT* rect, UINT format) override;
  SIZE GetTextExtent(const CString& text) override;
  int GetDeviceCaps(int index) const override;

 private:
  void Log(std::string line) { lines_.push_back(std::move(line)); }

  int width_;
  int height_;
  std::vector<std::string> lines_;
};

// The flag names of a DrawText format, joined by "|"; the horizontal
// alignment is always named (DT_LEFT when neither centre nor right).
std::string DrawTextFormatName(UINT format);
