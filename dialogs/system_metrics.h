// System metrics and system colours for the custom controls, answered from
// the application's QStyle and QPalette. This is the only place that decides
// which style metric or palette role stands for which metric or colour, so a
// control that draws "the window colour" or sizes itself by "the edge width"
// asks here and nowhere else.
//
// The mapping:
//   SM_CXEDGE, SM_CYEDGE       QStyle::PM_DefaultFrameWidth (the 3-D frame)
//   SM_CXHTHUMB, SM_CYVTHUMB   QStyle::PM_ScrollBarExtent (a scroll bar's
//                              arrow and thumb box are as wide as the bar)
//   SM_CXSCREEN, SM_CYSCREEN   the primary screen's size in pixels
//   SM_CXBORDER, SM_CYBORDER   1 (a flat border line; no style metric
//                              names it, and every style draws it thin)
//   COLOR_WINDOW               QPalette::Base
//   COLOR_WINDOWTEXT           QPalette::Text
//   COLOR_HIGHLIGHT            QPalette::Highlight
//   COLOR_HIGHLIGHTTEXT        QPalette::HighlightedText
//   COLOR_BTNFACE              QPalette::Button
//   COLOR_BTNTEXT              QPalette::ButtonText
//   COLOR_BTNSHADOW            QPalette::Dark
//   COLOR_BTNHIGHLIGHT         QPalette::Light
//   COLOR_GRAYTEXT             QPalette::Text of the disabled group
// The screen's dots per inch is the primary screen's logical dpi.
#pragma once

#include "platform/win_types.h"

class QFont;
class QPoint;
class QRect;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;

constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;

// 0 for an index outside the mapping.
int GetSystemMetrics(int index);
// Black for an index outside the mapping.
COLORREF GetSysColor(int index);

// The screen's horizontal pixels per logical inch (96 without a screen).
int ScreenDpi();

// A pixel length scaled by dpi / 96, where factors below 1.1 count as 1, so
// screens up to 105 dpi draw at the 96-dpi size and 120 dpi scales by 1.25.
int ScaleForDpi(int length, int dpi);

// The font that popups and messages use.
QFont MessageFont();

// The screen rectangle (global pixels) that holds the point, else the
// primary screen's; empty without any screen.
QRect ScreenRectAt(const QPoint& point);
