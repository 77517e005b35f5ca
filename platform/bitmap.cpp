#include "platform/bitmap.h"

#include <cstddef>
#include <new>

namespace {
// Larger than any bitmap the object makes; keeps width * height * 3 small.
constexpr int kMaxSide = 16384;
}  // namespace

HBITMAP CreateBitmap24(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  auto* bitmap = new (std::nothrow) BitmapData;
  if (!bitmap) return nullptr;
  std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
  bitmap->pixels = new (std::nothrow) std::uint8_t[size]();
  if (!bitmap->pixels) {
    delete bitmap;
    return nullptr;
  }
  bitmap->width = width;
  bitmap->height = height;
  bitmap->bitsPerPixel = 24;
  return bitmap;
}

void DeleteBitmap(HBITMAP bitmap) {
  if (!bitmap) return;
  delete[] bitmap->pixels;
  delete bitmap;
}
