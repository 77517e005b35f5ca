/*
 * Keeps the selection and text state that drawing code reads, handing back each replaced value
 * through std::exchange. Selecting copies the object's attributes as well as its pointer. Stock
 * objects pass through the same virtual SelectObject overloads, so an override sees them too.
 */
#include "platform/dc.h"

#include <utility>

// The pointers may name members not yet constructed because only their addresses are taken here.
// The pen and brush states are not set, so their default initialisers must match blackPen_ and
// whiteBrush_.
CDC::CDC(const LOGFONTW& defaultFont)
    : pen_(&blackPen_), brush_(&whiteBrush_), font_(&defaultFont_), fontState_(defaultFont) {
  blackPen_.CreatePen(PS_SOLID, 1, 0);
  whitePen_.CreatePen(PS_SOLID, 1, 0x00FFFFFF);
  nullPen_.CreatePen(PS_NULL, 1, 0);
  whiteBrush_.CreateSolidBrush(0x00FFFFFF);
  blackBrush_.CreateSolidBrush(0);
  nullBrush_.CreateNullBrush();
  defaultFont_.CreateFontIndirect(&defaultFont);
}

CDC::~CDC() = default;

CPen* CDC::SelectObject(CPen* pen) {
  if (pen == nullptr || !pen->IsCreated()) return nullptr;
  penState_ = PenState{pen->GetStyle(), pen->GetWidth(), pen->GetColor()};
  return std::exchange(pen_, pen);
}

CBrush* CDC::SelectObject(CBrush* brush) {
  if (brush == nullptr || !brush->IsCreated()) return nullptr;
  brushState_ = BrushState{brush->GetStyle(), brush->GetColor()};
  return std::exchange(brush_, brush);
}

CFont* CDC::SelectObject(CFont* font) {
  if (font == nullptr || !font->IsCreated()) return nullptr;
  fontState_ = font->GetLogFont();
  return std::exchange(font_, font);
}

CGdiObject* CDC::SelectStockObject(int index) {
  switch (index) {
    case WHITE_BRUSH:
      return SelectObject(&whiteBrush_);
    case BLACK_BRUSH:
      return SelectObject(&blackBrush_);
    case NULL_BRUSH:
      return SelectObject(&nullBrush_);
    case WHITE_PEN:
      return SelectObject(&whitePen_);
    case BLACK_PEN:
      return SelectObject(&blackPen_);
    case NULL_PEN:
      return SelectObject(&nullPen_);
    case DEFAULT_GUI_FONT:
      return SelectObject(&defaultFont_);
    default:
      return nullptr;
  }
}

// The mask clears the top byte, so 0xFF123456 is stored as 0x00123456.
COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(textColor_, color & 0x00FFFFFF); }

COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(bkColor_, color & 0x00FFFFFF); }

int CDC::SetBkMode(int mode) {
  // Zero is neither mode, so callers can tell a refusal from a previous value.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(bkMode_, mode);
}

POINT CDC::MoveTo(int x, int y) { return std::exchange(position_, POINT{x, y}); }

RECT NormalizedRect(RECT rect) {
  // Edges 10 and 4 become 4 and 10.
  if (rect.left > rect.right) std::swap(rect.left, rect.right);
  if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
  return rect;
}
