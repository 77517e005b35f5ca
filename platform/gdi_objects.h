// Pens, brushes and fonts: small value holders that a device context reads
// when they are selected into it. There are no system handles behind them;
// "created" only means the object holds a description a device context can
// use. Like their counterparts on the original platform they cannot be
// copied, and a device context keeps a copy of what it draws with, so an
// object destroyed while still selected leaves nothing dangling but the
// pointer that the next selection hands back.
#pragma once

#include "platform/cstring.h"
#include "platform/win_types.h"

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;

// Brush styles.
constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;

// Stock objects that every device context owns.
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int DEFAULT_GUI_FONT = 17;

// Font weights.
constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

class CGdiObject {
 public:
  enum class Kind { kPen, kBrush, kFont };

  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  Kind GetKind() const { return kind_; }
  // True once a Create call (or a constructor with a description) succeeded
  // and until DeleteObject.
  bool IsCreated() const { return created_; }
  BOOL DeleteObject();

 protected:
  explicit CGdiObject(Kind kind) : kind_(kind) {}
  ~CGdiObject() = default;
  void SetCreated(bool created) { created_ = created; }

 private:
  Kind kind_;
  bool created_ = false;
};

class CPen : public CGdiObject {
 public:
  CPen() : CGdiObject(Kind::kPen) {}
  CPen(int style, int width, COLORREF color);
  // A width below 1 draws as 1, as a cosmetic pen does.
  BOOL CreatePen(int style, int width, COLORREF color);

  int GetStyle() const { return style_; }
  int GetWidth() const { return width_; }
  COLORREF GetColor() const { return color_; }

 private:
  int style_ = PS_SOLID;
  int width_ = 1;
  COLORREF color_ = 0;
};

class CBrush : public CGdiObject {
 public:
  CBrush() : CGdiObject(Kind::kBrush) {}
  explicit CBrush(COLORREF color);
  BOOL CreateSolidBrush(COLORREF color);
  // A brush that paints nothing: closed figures keep only their outline.
  BOOL CreateNullBrush();

  int GetStyle() const { return style_; }
  COLORREF GetColor() const { return color_; }

 private:
  int style_ = BS_SOLID;
  COLORREF color_ = 0;
};

class CFont : public CGdiObject {
 public:
  CFont() : CGdiObject(Kind::kFont) {}
  // A negative height is the character height in pixels, a positive one the
  // cell height; 0 asks for the device's default size.
  BOOL CreateFontIndirect(const LOGFONTW* font);
  // The height is in tenths of a point, converted with the device's vertical
  // resolution (96 dots per inch without a device).
  BOOL CreatePointFont(int pointSizeTenths, const char16_t* faceName, class CDC* dc = nullptr);

  const LOGFONTW& GetLogFont() const { return font_; }
  CString GetFaceName() const;

 private:
  LOGFONTW font_{};
};

// Copies a face name into a LOGFONTW, cut to its 31 characters.
void SetFaceName(LOGFONTW& font, const char16_t* faceName);
