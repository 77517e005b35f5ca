// GetCSS and its root rule. The settings reach the stylesheet here alone (apart
// from the widths and icon sizes of the responsive blocks): every later rule
// reads them through these custom properties.
#include <string>

#include "extension/corvane_extension.h"
#include "extension/glass_contrast.h"
#include "output/breakpoint_css.h"
#include "output/stylesheet.h"
#include "platform/text_helpers.h"

namespace {

void Property(std::u16string& css, std::u16string_view name, const CString& value,
              std::u16string_view unit = u"") {
  css += u"  --";
  css += name;
  css += u": ";
  css += value.view();
  css += unit;
  css += u";\r\n";
}

}  // namespace

std::u16string CssString(const CString& text) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string out = u"\"";
  for (char16_t c : text.view()) {
    if (c == u'"' || c == u'\\') {
      out += u'\\';
      out += c;
    } else if (c == u'<' || c < 0x20 || c == 0x7F) {
      // A hex escape ends at its space, so the next character cannot be read
      // as one more hex digit.
      out += u'\\';
      if (c >= 0x10) out += kHex[c >> 4];
      out += kHex[c & 0xF];
      out += u' ';
    } else {
      out += c;
    }
  }
  out += u'"';
  return out;
}

void AppendRootRule(const CCorvaneExtension& p, std::u16string& css) {
  // The glass lies under the texts: never so thin that a light or a dark
  // page shows through enough to wash them out.
  const GlassColours colours = GlassColoursOf(p);
  css += u"#$ID$ {\r\n";
  Property(css, u"bg", ColorToHex(p.shellColor));
  Property(css, u"glass", ColorToRgba(p.glassColor, PublishedGlassOpacity(colours)));
  Property(css, u"glass-strong", ColorToRgba(p.glassColor, PublishedDrawerOpacity(colours)));
  Property(css, u"glass-blur", IntToString(Clamp(p.glassBlur, 0, 80)), u"px");
  Property(css, u"glass-saturation", IntToString(Clamp(p.glassSaturation, 0, 300)), u"%");
  Property(css, u"text", ColorToHex(p.textColor));
  Property(css, u"muted", ColorToHex(p.mutedColor));
  css += u"  --line: rgba(255,255,255,.13);\r\n";
  Property(css, u"accent", ColorToHex(p.accentColor));
  Property(css, u"accent-2", ColorToHex(p.accent2Color));
  css += u"  --hot: #fb7185;\r\n";
  css += u"  --shadow: 0 30px 80px rgba(0,0,0,.45);\r\n";
  Property(css, u"radius", IntToString(p.borderRadius), u"px");
  Property(css, u"player-offset", IntToString(p.dockPadding), u"px");
  Property(css, u"icon-size", IntToString(Clamp(p.iconSize, 28, 72)), u"px");
  css += u"  font-family: ";
  css += CssString(p.fontName);
  css += u", sans-serif;\r\n";
  // The player's own text size, as the breakpoint rules give it at each
  // breakpoint: never the page's.
  css += u"  font-size: ";
  css += PointSizeToPx(p.fontSize).view();
  css += u"px;\r\n";
  css += u"}\r\n";
}

CString CCorvaneExtension::GetCSS() {
  std::u16string css;
  css.reserve(12000);
  AppendRootRule(*this, css);
  AppendComponentRules(css);
  AppendResponsiveRules(*this, css);
  return CString(std::move(css));
}
