/*
 * Checks the blending arithmetic at and beyond both ends of the weight range, then the palette
 * derived from a default-constructed extension, then the limits on the glass opacity. The expected
 * palette is written out as hex text, so a changed default colour, default opacity or blend weight
 * shows up here.
 */
#include "preview/preview_colors.h"

#include <gtest/gtest.h>

#include "extension/corvane_extension.h"
#include "platform/text_helpers.h"

namespace {

TEST(BlendColorTest, MixesEachChannelAndLimitsTheWeight) {
  const COLORREF a = RGB(10, 100, 250);
  const COLORREF b = RGB(250, 0, 11);
  EXPECT_EQ(BlendColor(a, b, 0), a);
  EXPECT_EQ(BlendColor(a, b, 255), b);
  EXPECT_EQ(BlendColor(a, b, -40), a);
  EXPECT_EQ(BlendColor(a, b, 4000), b);
  // (10 * 155 + 250 * 100) / 255 = 104.1, (100 * 155) / 255 = 60.7,
  // (250 * 155 + 11 * 100) / 255 = 156.2: truncated, never rounded.
  EXPECT_EQ(BlendColor(a, b, 100), RGB(104, 60, 156));
  // Both inputs carry 0xFF in the top byte; the shift isolates that byte of the result, which must
  // be 0 even at weight 0.
  EXPECT_EQ(BlendColor(0xFF000000 | a, 0xFF000000 | b, 0) >> 24, 0u);
}

TEST(PreviewColorsTest, DefaultSettings) {
  CCorvaneExtension ext;
  const PreviewColors c = DerivePreviewColors(ext);
  const struct {
    const char* name;
    COLORREF value;
    const char16_t* hex;
  } kCases[] = {
      {"panel", c.panel, u"#11121F"},
      {"strong", c.strong, u"#121421"},
      {"border", c.border, u"#3C3D49"},
      {"soft", c.soft, u"#262734"},
      {"shadow", c.shadow, u"#030409"},
      {"cover", c.cover, u"#95B6FC"},
      {"disc", c.disc, u"#04040A"},
      {"disc line", c.discLine, u"#B6BACD"},
      {"progress track", c.progressTrack, u"#3A3C48"},
  };
  for (const auto& k : kCases) EXPECT_EQ(ColorToHex(k.value), CString(k.hex)) << k.name;
}

TEST(PreviewColorsTest, OpacityIsLimitedBeforeItMixesThePanel) {
  CCorvaneExtension ext;
  // At opacity 0 and below, the panel must be exactly the shell colour; from 255 up, exactly the
  // glass colour.
  for (int opacity : {0, -1, -100000}) {
    ext.glassOpacity = opacity;
    EXPECT_EQ(DerivePreviewColors(ext).panel, ext.shellColor) << opacity;
  }
  for (int opacity : {255, 256, 100000}) {
    ext.glassOpacity = opacity;
    EXPECT_EQ(DerivePreviewColors(ext).panel, ext.glassColor) << opacity;
  }
}

}  // namespace
