// An icon of the player as SVG path data, drawn from the Font Awesome font.
#include "extension/corvane_extension.h"
#include "icons/glyph_outline.h"
#include "icons/glyph_path.h"
#include "icons/icon_tables.h"

CString CCorvaneExtension::GetIconSVG(const char16_t* iconName) {
  // The player's icons always come from Font Awesome, whatever the library
  // setting says; an unknown name has no glyph and draws nothing.
  CString glyph = FindFontAwesomeGlyph(iconName);
  char32_t codePoint = glyph.IsEmpty() ? 0 : glyph[0];
  if (codePoint == 0) return CString();

  // The font file is read anew on every call, so a font replaced on disk is
  // picked up by the next page published.
  CGlyphOutline outline;
  if (!LoadGlyphOutline(GetFontAwesomeFileName(), codePoint, kGlyphBox, outline)) {
    return CString();
  }
  CGlyphPath path;
  if (!BuildGlyphPath(outline, path)) return CString();
  CentreGlyphPath(path);
  return WritePathData(path);
}
