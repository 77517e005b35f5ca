/*
 * Fills in and releases the descriptions held by pens, brushes and fonts. An object takes a
 * description only while it is not created, so DeleteObject must come before a second Create call.
 * CreatePointFont works out a LOGFONTW and passes it to CreateFontIndirect, which applies that
 * rule for both.
 */
#include "platform/gdi_objects.h"

#include <algorithm>

#include "platform/dc.h"

BOOL CGdiObject::DeleteObject() {
  if (!created_) return FALSE;
  created_ = false;
  return TRUE;
}

CPen::CPen(int style, int width, COLORREF color) : CPen() { CreatePen(style, width, color); }

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  // A refused call leaves the old description untouched; through the constructor, an unknown style
  // leaves the pen uncreated.
  if (IsCreated() || (style != PS_SOLID && style != PS_NULL)) return FALSE;
  style_ = style;
  width_ = std::max(width, 1);
  color_ = color & 0x00FFFFFF;
  SetCreated(true);
  return TRUE;
}

CBrush::CBrush(COLORREF color) : CBrush() { CreateSolidBrush(color); }

BOOL CBrush::CreateSolidBrush(COLORREF color) {
  if (IsCreated()) return FALSE;
  style_ = BS_SOLID;
  color_ = color & 0x00FFFFFF;
  SetCreated(true);
  return TRUE;
}

BOOL CBrush::CreateNullBrush() {
  if (IsCreated()) return FALSE;
  style_ = BS_NULL;
  color_ = 0;
  SetCreated(true);
  return TRUE;
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* font) {
  if (IsCreated() || font == nullptr) return FALSE;
  font_ = *font;
  // The caller's array may lack a terminator, and GetFaceName reads up to one.
  font_.lfFaceName[31] = 0;
  SetCreated(true);
  return TRUE;
}

BOOL CFont::CreatePointFont(int pointSizeTenths, const char16_t* faceName, CDC* dc) {
  // For example, 100 tenths at 96 dots per inch gives (9600 + 360) / 720 = 13, stored as -13.
  const int dpi = dc != nullptr ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
  LOGFONTW font{};
  // Rounded to the nearest pixel, as the original's point-to-pixel helper does.
  font.lfHeight = -((pointSizeTenths * dpi + 360) / 720);
  font.lfWeight = FW_NORMAL;
  SetFaceName(font, faceName);
  return CreateFontIndirect(&font);
}

CString CFont::GetFaceName() const { return CString(font_.lfFaceName); }

void SetFaceName(LOGFONTW& font, const char16_t* faceName) {
  int i = 0;
  for (; faceName != nullptr && faceName[i] != 0 && i < 31; ++i) font.lfFaceName[i] = faceName[i];
  std::fill(font.lfFaceName + i, font.lfFaceName + 32, u'\0');
}
