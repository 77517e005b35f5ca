#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A 2 x 2 bitmap file: the bottom row blue, green; the top row red, white.
std::vector<std::uint8_t> TwoByTwo(int height_sign) {
  std::vector<std::uint8_t> file(54 + 16, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<std::uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, 2);
  put32(22, static_cast<std::uint32_t>(2 * height_sign));
  file[26] = 1;
  file[28] = 24;
  // Rows of 6 bytes padded to 8, as stored: first the bottom row.
  const std::uint8_t rows[16] = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
  std::memcpy(file.data() + 54, rows, sizeof rows);
  return file;
}

TEST(BitmapTest, DecodesBottomUpRowsTopFirst) {
  HBITMAP bitmap = DecodeBitmap24(TwoByTwo(1));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->width, 2);
  EXPECT_EQ(bitmap->height, 2);
  EXPECT_EQ(bitmap->bitsPerPixel, 24);
  const std::uint8_t expected[12] = {0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0};
  EXPECT_EQ(std::memcmp(bitmap->pixels, expected, sizeof expected), 0);
  DeleteBitmap(bitmap);
}

TEST(BitmapTest, NegativeHeightMeansTopDown) {
  HBITMAP bitmap = DecodeBitmap24(TwoByTwo(-1));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->height, 2);
  EXPECT_EQ(bitmap->pixels[0], 255);  // the first stored row, blue, comes first
  EXPECT_EQ(bitmap->pixels[2], 0);
  DeleteBitmap(bitmap);
}

TEST(BitmapTest, RefusesForeignOrShortBytes) {
  std::vector<std::uint8_t> good = TwoByTwo(1);
  for (std::size_t length = 0; length < good.size(); ++length) {
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_EQ(DecodeBitmap24(cut), nullptr) << length;
  }
  std::vector<std::uint8_t> eight_bit = good;
  eight_bit[28] = 8;
  EXPECT_EQ(DecodeBitmap24(eight_bit), nullptr);
  std::vector<std::uint8_t> huge = good;
  huge[21] = 0x7F;  // a width of two billion pixels
  EXPECT_EQ(DecodeBitmap24(huge), nullptr);
  DeleteBitmap(nullptr);
}

}  // namespace
