// Plain stand-ins for the handful of platform types that cross the plug-in
// interface. They carry data only; behaviour lives in the classes that use them.
#pragma once

#include <cstdint>

using COLORREF = std::uint32_t;  // 0x00BBGGRR: red in the low byte
using BOOL = int;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

struct RECT {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct POINT {
  int x = 0;
  int y = 0;
};

struct SIZE {
  int cx = 0;
  int cy = 0;
};

struct LOGFONTW {
  int lfHeight = 0;
  int lfWidth = 0;
  int lfEscapement = 0;
  int lfOrientation = 0;
  int lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char16_t lfFaceName[32] = {};
};

// A device context is our own drawing interface (platform/dc.h); a window is a
// Qt widget. Both are opaque to the code that only passes them along.
class CDC;
using HDC = CDC*;
class QWidget;
using HWND = QWidget*;

// A bitmap handle the host owns: 24-bit pixels, rows top to bottom, each pixel
// blue, green, red as in a device-independent bitmap. Freed with DeleteBitmap.
struct BitmapData {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 24;
  std::uint8_t* pixels = nullptr;  // width * height * 3 bytes, no row padding
};
using HBITMAP = BitmapData*;
