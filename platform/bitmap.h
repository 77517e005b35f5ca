// Bitmaps handed across the plug-in boundary (platform/win_types.h BitmapData).
#pragma once

#include "platform/win_types.h"

// A new 24-bit bitmap of the given size, every pixel black; null for a
// non-positive or absurd size.
HBITMAP CreateBitmap24(int width, int height);
// Frees a bitmap made by CreateBitmap24 (or returned by GetToolbarBitmap);
// null is ignored.
void DeleteBitmap(HBITMAP bitmap);
