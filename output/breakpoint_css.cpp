// GetBreakPointCSS: the extra rules of one of the host's breakpoints. The host
// wraps the text in a media query of its own; the text carries none.
#include "output/breakpoint_css.h"

#include <string>

#include "extension/corvane_extension.h"
#include "output/stylesheet.h"
#include "platform/text_helpers.h"

namespace {

struct PointSize {
  int atMost;
  const char16_t* px;
};

const PointSize kPointSizes[] = {
    {6, u"8"},   {7, u"9.3"}, {8, u"11"},  {9, u"12"},  {10, u"13"}, {11, u"15"},
    {12, u"16"}, {14, u"19"}, {16, u"21"}, {18, u"24"}, {20, u"27"}, {22, u"29"},
    {24, u"32"}, {26, u"35"}, {28, u"37"}, {36, u"48"}, {48, u"64"}, {72, u"96"},
};

// 32-bit arithmetic that wraps instead of overflowing, so that a damaged
// record cannot make the sums undefined.
int Wrap(long long value) { return static_cast<int>(static_cast<unsigned int>(value)); }

}  // namespace

CString PointSizeToPx(int points) {
  for (const PointSize& row : kPointSizes) {
    if (points <= row.atMost) return row.px;
  }
  return u"12";
}

int BreakpointIconSize(int iconSize, int width, int mobileBreakpoint) {
  // The same narrow limits as the stylesheet's responsive blocks.
  const int small = Clamp(mobileBreakpoint, 320, 560);
  const int tiny = Clamp(mobileBreakpoint, 320, 360);
  if (width <= 0) return iconSize;
  if (width <= tiny) return Clamp(iconSize, 28, 36);
  if (width <= small) return Clamp(iconSize, 28, 42);
  return iconSize;
}

CString CCorvaneExtension::GetBreakPointCSS(int, int, int width, int) {
  int font = fontSize, dock = dockPadding, a = trackPaddingX, b = trackPaddingY;
  int icon = iconSize, c = coverSize;
  const CString* value = breakpointData.PLookup(IntToString(width));
  if (value && !value->IsEmpty()) ReadBreakpointValues(*value, font, dock, a, b, icon, c);
  const int r = borderRadius;
  const int n = BreakpointIconSize(icon, width, mobileBreakpoint);

  CString css;
  auto px = [&css](int v) {
    AppendInt(css, v);
    css += u"px";
  };
  css += u"#$ID$\r\n{\r\n   font-size: ";
  css += PointSizeToPx(font);
  css += u"px;\r\n}\r\n#$ID$ .track\r\n{\r\n   padding: ";
  px(b);
  css += u' ';
  px(a);
  css += u' ';
  px(b);
  css += u' ';
  px(Wrap(c + 2LL * a + 4));
  css += u";\r\n}\r\n#$ID$ .content\r\n{\r\n   padding: ";
  px(dock);
  css += u" 0 ";
  px(dock);
  css += u' ';
  px(dock);
  css += u";\r\n}\r\n#$ID$ .cover-art \r\n{\r\n   height: ";
  px(c);
  css += u";\r\n   margin-left: ";
  px(Wrap(static_cast<long long>(a) + r));
  css += u";\r\n   top: -";
  px(Wrap(2 * Wrap(c * 17LL / 100)));
  css += u";\r\n   width: ";
  px(c);
  css += u";\r\n}\r\n#$ID$ .controls \r\n{\r\n   padding: 0 ";
  px(Wrap(static_cast<long long>(a) + r));
  css += u" 0 ";
  px(Wrap(2LL * a + 4 + c + r - dock));
  css += u";\r\n}\r\n#$ID$ .icon-btn\r\n{\r\n   width: ";
  px(n);
  css += u"; height: ";
  px(n);
  css += u";\r\n}\r\n#$ID$ .play-btn { width: ";
  px(Wrap(n + 16LL));
  css += u"; height: ";
  px(Wrap(n + 16LL));
  css += u"; }\r\n";
  return css;
}
