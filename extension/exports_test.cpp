/*
 * Calls the exported functions as the host would: the two texts with buffers of various sizes,
 * creation and deletion of an object, and the toolbar bitmap. The bitmap tests also fix ownership,
 * since each bitmap returned is the caller's to delete.
 */
#include "extension/exports.h"

#include <gtest/gtest.h>

#include "extension/toolbar_bitmap.h"
#include "platform/bitmap.h"

namespace {

struct CopyCase {
  GetTextFn fn;
  unsigned int max_length;
  const char16_t* written;
  unsigned int result;
};

// The result alone does not tell whether the text was cut: Lumora needs 7 characters with its
// terminator, yet lengths 6 and 7 both return 6, and only the latter writes the whole word.
TEST(ExportsTest, TextExportsCopyAsLstrcpynDoes) {
  const CopyCase cases[] = {
      {GetToolbarText, 4, u"Lum", 4},
      {GetToolbarText, 64, u"Lumora", 6},
      {GetToolbarText, 7, u"Lumora", 6},
      {GetToolbarText, 6, u"Lumor", 6},
      {GetToolbarText, 1, u"", 1},
      {GetDescription, 100, u"Bottom player is an audio player with playlist.", 47},
      {GetDescription, 47, u"Bottom player is an audio player with playlist", 47},
      {GetDescription, 10, u"Bottom pl", 10},
  };
  for (const CopyCase& c : cases) {
    char16_t buffer[128];
    // The filler makes a write past the limit visible. The buffer is larger than the longest
    // limit, 100, so the element just after the limit can be read.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(c.fn(buffer, c.max_length), c.result) << c.max_length;
    EXPECT_EQ(CString(buffer), c.written) << c.max_length;
    // Nothing is written past the buffer's end.
    EXPECT_EQ(buffer[c.max_length], u'#') << c.max_length;
  }
}

// With length 0 there is no room even for a terminator, so nothing may be written.
TEST(ExportsTest, AZeroLengthBufferIsLeftAlone) {
  char16_t buffer[2] = {u'#', u'#'};
  EXPECT_EQ(GetToolbarText(buffer, 0), 0u);
  EXPECT_EQ(buffer[0], u'#');
}

TEST(ExportsTest, CreateAndDeleteObjects) {
  CCorvaneExtension* object = CreateExtensionObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetVersion(), 11);
  DeleteExtensionObject(object);
  DeleteExtensionObject(nullptr);  // ignored
}

TEST(ExportsTest, ToolbarBitmapIsSixteenSquareWithABlueBadgeOnWhite) {
  HBITMAP bitmap = GetToolbarBitmap();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->width, 16);
  EXPECT_EQ(bitmap->height, 16);
  EXPECT_EQ(bitmap->bitsPerPixel, 24);
  // Three bytes per pixel and no padding between rows, as a row takes 48 bytes; pixel (13, 13)
  // starts at byte 3 * (13 * 16 + 13) = 663.
  auto pixel = [&](int x, int y) { return bitmap->pixels + 3 * (y * 16 + x); };
  // Rows run top to bottom, pixels blue, green, red. The top right corner
  // between the waves is white; the badge at the lower right is mostly blue.
  const std::uint8_t* corner = pixel(0, 15);
  EXPECT_GT(corner[0] + corner[1] + corner[2], 3 * 230);
  const std::uint8_t* badge = pixel(13, 13);
  EXPECT_GT(badge[0], 150);
  EXPECT_LT(badge[2], 100);
  // The play triangle inside the badge is white.
  const std::uint8_t* triangle = pixel(11, 11);
  EXPECT_GT(triangle[0] + triangle[1] + triangle[2], 3 * 200);
  DeleteBitmap(bitmap);
}

TEST(ExportsTest, EveryCallGivesTheHostItsOwnBitmap) {
  HBITMAP a = GetToolbarBitmap();
  HBITMAP b = GetToolbarBitmap();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  // Separate pixel memory matters as well as separate handles, because each bitmap is deleted on
  // its own.
  EXPECT_NE(a->pixels, b->pixels);
  DeleteBitmap(a);
  DeleteBitmap(b);
}

}  // namespace
