// CDC: a device context with the drawing rules of the original platform, so
// that code written against it paints the same pixels here.
//
// Coordinates are integer device pixels, y downward. A rectangle (left, top,
// right, bottom) covers the pixels left..right-1 and top..bottom-1: its right
// and bottom edges are exclusive. Closed figures (Rectangle, RoundRect,
// Ellipse, Polygon) are outlined with the selected pen and filled with the
// selected brush; lines (LineTo, Polyline) draw with the pen and leave out
// their last point. SelectObject returns what was selected before, and the
// state setters return the previous value, so callers can put back exactly
// what they found.
//
// The base class keeps the selection and text state; an implementation draws.
// A device context copies the description of each object it selects, so the
// drawing never reads an object after its owner freed it.
#pragma once

#include "platform/cstring.h"
#include "platform/gdi_objects.h"
#include "platform/win_types.h"

// DrawText formats.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_END_ELLIPSIS = 0x8000;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// GetDeviceCaps indices.
constexpr int BITSPIXEL = 12;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// The pen and brush attributes a device context draws with.
struct PenState {
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
  bool IsNull() const { return style == PS_NULL; }
};
struct BrushState {
  int style = BS_SOLID;
  COLORREF color = 0x00FFFFFF;
  bool IsNull() const { return style == BS_NULL; }
};

class CDC {
 public:
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  virtual ~CDC();

  // Selection. Selecting an object that was never created, or a null
  // pointer, changes nothing and returns nullptr.
  virtual CPen* SelectObject(CPen* pen);
  virtual CBrush* SelectObject(CBrush* brush);
  virtual CFont* SelectObject(CFont* font);
  // One of the stock objects (WHITE_BRUSH, BLACK_PEN, NULL_PEN, ...);
  // returns the object of the same kind selected before.
  virtual CGdiObject* SelectStockObject(int index);
  CPen* GetCurrentPen() const { return pen_; }
  CBrush* GetCurrentBrush() const { return brush_; }
  CFont* GetCurrentFont() const { return font_; }

  // Text state: black text on an opaque white background to start with.
  virtual COLORREF SetTextColor(COLORREF color);
  virtual COLORREF SetBkColor(COLORREF color);
  virtual int SetBkMode(int mode);
  COLORREF GetTextColor() const { return textColor_; }
  COLORREF GetBkColor() const { return bkColor_; }
  int GetBkMode() const { return bkMode_; }

  // Lines. LineTo draws from the current position up to, not including, the
  // point and moves there.
  virtual POINT MoveTo(int x, int y);
  virtual BOOL LineTo(int x, int y) = 0;
  virtual BOOL Polyline(const POINT* points, int count) = 0;
  POINT GetCurrentPosition() const { return position_; }

  // Closed figures inside their exclusive rectangle. With a null pen the
  // figure is one pixel narrower and shorter, as there is no outline to
  // cover the last column and row.
  virtual BOOL Rectangle(int left, int top, int right, int bottom) = 0;
  virtual BOOL RoundRect(int left, int top, int right, int bottom, int ellipseWidth,
                         int ellipseHeight) = 0;
  virtual BOOL Ellipse(int left, int top, int right, int bottom) = 0;
  // Filled with the alternate (even-odd) rule and outlined, closed.
  virtual BOOL Polygon(const POINT* points, int count) = 0;

  // Fills the rectangle with a colour; no pen or brush takes part. Like the
  // original it leaves the background colour set to that colour.
  virtual void FillSolidRect(const RECT* rect, COLORREF color) = 0;

  // Draws text in the current font and text colour, clipped to the rectangle
  // unless DT_NOCLIP. Without DT_NOPREFIX an ampersand marks the next
  // character as a mnemonic and "&&" stands for one ampersand. Returns the
  // height of the drawn text; with DT_CALCRECT measures instead and sets the
  // rectangle's right and bottom.
  virtual int DrawText(const CString& text, RECT* rect, UINT format) = 0;
  virtual SIZE GetTextExtent(const CString& text) = 0;

  virtual int GetDeviceCaps(int index) const = 0;

  // Conveniences with the original's argument forms.
  BOOL Rectangle(const RECT* rect) {
    return Rectangle(rect->left, rect->top, rect->right, rect->bottom);
  }
  BOOL RoundRect(const RECT* rect, POINT ellipse) {
    return RoundRect(rect->left, rect->top, rect->right, rect->bottom, ellipse.x, ellipse.y);
  }
  BOOL Ellipse(const RECT* rect) {
    return Ellipse(rect->left, rect->top, rect->right, rect->bottom);
  }
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    RECT rect{x, y, x + cx, y + cy};
    FillSolidRect(&rect, color);
  }

 protected:
  // defaultFont describes the device's own font, selected to start with.
  explicit CDC(const LOGFONTW& defaultFont);

  const PenState& Pen() const { return penState_; }
  const BrushState& Brush() const { return brushState_; }
  // The description of the selected font; IsDefaultFont tells whether it is
  // still the device's own, which an implementation may draw natively.
  const LOGFONTW& Font() const { return fontState_; }
  bool IsDefaultFont() const { return font_ == &defaultFont_; }
  void SetPosition(int x, int y) { position_ = POINT{x, y}; }
  void SetBkColorQuietly(COLORREF color) { bkColor_ = color; }

 private:
  CPen* pen_;
  CBrush* brush_;
  CFont* font_;
  PenState penState_;
  BrushState brushState_;
  LOGFONTW fontState_;
  COLORREF textColor_ = 0;
  COLORREF bkColor_ = 0x00FFFFFF;
  int bkMode_ = OPAQUE;
  POINT position_{};

  CPen blackPen_;
  CPen whitePen_;
  CPen nullPen_;
  CBrush whiteBrush_;
  CBrush blackBrush_;
  CBrush nullBrush_;
  CFont defaultFont_;
};

// The rectangle with left <= right and top <= bottom.
RECT NormalizedRect(RECT rect);
