// Bitmaps handed across the plug-in boundary (platform/win_types.h BitmapData).
#pragma once

#include <cstdint>
#include <span>

#include "platform/win_types.h"

// A new 24-bit bitmap of the given size, every pixel black; null for a
// non-positive or absurd size.
HBITMAP CreateBitmap24(int width, int height);
// Decodes a Windows bitmap file held in memory (as a bitmap resource is
// stored): "BM" file header, an info header of at least 40 bytes, 24 bits
// per pixel, no compression, rows bottom-up (or top-down for a negative
// height) padded to four bytes. Returns a new bitmap with rows top to
// bottom, or null when the bytes are not such a bitmap or are cut short.
HBITMAP DecodeBitmap24(std::span<const std::uint8_t> file);
// Frees a bitmap made by CreateBitmap24 (or returned by GetToolbarBitmap);
// null is ignored.
void DeleteBitmap(HBITMAP bitmap);
