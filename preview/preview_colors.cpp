/*
 * Blends pairs of colours channel by channel and builds the preview palette from the extension's
 * settings with fixed weights out of 255. The panel colour is mixed first, because strong, border
 * and soft start from it, and progressTrack starts from strong.
 */
#include "preview/preview_colors.h"

#include <algorithm>

#include "extension/corvane_extension.h"

COLORREF BlendColor(COLORREF a, COLORREF b, int t) {
  t = std::clamp(t, 0, 255);
  // The two weights add up to 255, so mixing a colour with itself returns it unchanged.
  auto mix = [t](int x, int y) { return (x * (255 - t) + y * t) / 255; };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
             mix(GetBValue(a), GetBValue(b)));
}

PreviewColors DerivePreviewColors(const CCorvaneExtension& s) {
  constexpr COLORREF kBlack = 0x00000000;
  PreviewColors c;
  c.panel = BlendColor(s.shellColor, s.glassColor, std::clamp(s.glassOpacity, 0, 255));
  c.strong = BlendColor(c.panel, s.glassColor, 95);
  c.border = BlendColor(c.panel, s.textColor, 48);
  c.soft = BlendColor(c.panel, s.textColor, 24);
  c.shadow = BlendColor(s.shellColor, kBlack, 125);
  c.cover = BlendColor(s.accentColor, s.accent2Color, 92);
  c.disc = BlendColor(s.shellColor, kBlack, 100);
  c.discLine = BlendColor(s.mutedColor, s.textColor, 45);
  c.progressTrack = BlendColor(c.strong, s.textColor, 45);
  return c;
}
