/*
 * Creates, decodes and frees 24-bit bitmaps whose pixels sit in one block, row after row from the
 * top with no padding. DecodeBitmap24 checks the file bytes first, then gets its buffer from
 * CreateBitmap24; the caller releases either result through DeleteBitmap.
 */
#include "platform/bitmap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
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
  // The trailing parentheses zero the bytes, which makes the picture black.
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

namespace {

// The casts come before the shifts, because a byte of 0x80 or more shifted by 24 would not fit in
// an int.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

HBITMAP DecodeBitmap24(std::span<const std::uint8_t> file) {
  constexpr std::size_t kFileHeader = 14;
  // 54 bytes cover the fixed header fields read below.
  if (file.size() < kFileHeader + 40 || file[0] != 'B' || file[1] != 'M') return nullptr;
  const std::uint8_t* info = file.data() + kFileHeader;
  std::uint32_t offset = U32(file.data() + 10);
  std::uint32_t info_size = U32(info);
  auto width = static_cast<std::int32_t>(U32(info + 4));
  auto height = static_cast<std::int32_t>(U32(info + 8));
  if (info_size < 40 || U16(info + 12) != 1 || U16(info + 14) != 24 || U32(info + 16) != 0) {
    return nullptr;
  }
  bool top_down = height < 0;
  // INT32_MIN has no positive counterpart, so it is refused before the negation.
  if (height == INT32_MIN || width <= 0 || width > kMaxSide) return nullptr;
  if (top_down) height = -height;
  if (height == 0 || height > kMaxSide) return nullptr;
  // Rounds up to a multiple of four: width 2 gives 6 bytes, stored as 8.
  std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3);
  // The offset is compared with the file size before the subtraction, which would otherwise wrap.
  if (offset < kFileHeader + info_size || offset > file.size() ||
      stride * static_cast<std::size_t>(height) > file.size() - offset) {
    return nullptr;
  }
  HBITMAP bitmap = CreateBitmap24(width, height);
  if (!bitmap) return nullptr;
  std::size_t row_bytes = static_cast<std::size_t>(width) * 3;
  for (int y = 0; y < height; ++y) {
    // With height 2 and bottom-up storage, output row 0 comes from stored row 1.
    int source_row = top_down ? y : height - 1 - y;
    const std::uint8_t* src = file.data() + offset + stride * static_cast<std::size_t>(source_row);
    std::copy(src, src + row_bytes, bitmap->pixels + row_bytes * static_cast<std::size_t>(y));
  }
  return bitmap;
}

void DeleteBitmap(HBITMAP bitmap) {
  if (!bitmap) return;
  delete[] bitmap->pixels;
  delete bitmap;
}
