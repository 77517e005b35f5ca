#include "icons/glyph_outline.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include "icons/freetype_face.h"

namespace {

// The size of the layout box the glyph is centred in.
constexpr double kLayoutBox = 1000.0;

// Decomposition runs on the unscaled outline with coordinates doubled, so the
// on-curve points FreeType puts between two off-curve points land exactly;
// scaling to the em size happens afterwards in double precision.
constexpr int kShift = 1;

struct Builder {
  CGlyphOutline* outline;
  double scale;    // layout units per doubled font unit
  double originX;  // layout position of the glyph origin
  double baseline;
  FT_Vector start{};
  FT_Vector current{};
  size_t figureStart = 0;
  bool open = false;
  // A line back to the start point, held until it proves not to be the
  // contour's closing line.
  bool lineToStartPending = false;

  CPathPointF Map(const FT_Vector& v) const {
    return {originX + static_cast<double>(v.x) * scale,
            baseline - static_cast<double>(v.y) * scale};
  }
  void Push(CPathPointF p, std::uint8_t type) {
    outline->points.push_back(p);
    outline->types.push_back(type);
  }
  void Add(CPathPointF p, std::uint8_t type) {
    if (lineToStartPending) {
      lineToStartPending = false;
      Push(Map(start), kPathLine);
    }
    Push(p, type);
  }
  void CloseFigure() {
    lineToStartPending = false;
    if (!open) return;
    open = false;
    if (outline->points.size() - figureStart < 2) {
      // A lone start point draws nothing.
      outline->points.resize(figureStart);
      outline->types.resize(figureStart);
      return;
    }
    outline->types.back() |= kPathClose;
  }
};

Builder& Of(void* user) { return *static_cast<Builder*>(user); }

int MoveTo(const FT_Vector* to, void* user) {
  Builder& b = Of(user);
  b.CloseFigure();
  b.figureStart = b.outline->points.size();
  b.open = true;
  b.start = b.current = *to;
  b.Add(b.Map(*to), kPathStart);
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  Builder& b = Of(user);
  // FreeType closes every contour with a line back to its start; the close
  // mark stands for that line.
  if (to->x == b.start.x && to->y == b.start.y) {
    if (b.lineToStartPending) b.Push(b.Map(b.start), kPathLine);
    b.lineToStartPending = true;
  } else {
    b.Add(b.Map(*to), kPathLine);
  }
  b.current = *to;
  return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  Builder& b = Of(user);
  CPathPointF p0 = b.Map(b.current);
  CPathPointF q = b.Map(*control);
  CPathPointF p2 = b.Map(*to);
  // The cubic with the same curve: control points two thirds of the way
  // from each end towards the quadratic's control point.
  b.Add({p0.x + (q.x - p0.x) * (2.0 / 3.0), p0.y + (q.y - p0.y) * (2.0 / 3.0)}, kPathBezier);
  b.Add({p2.x + (q.x - p2.x) * (2.0 / 3.0), p2.y + (q.y - p2.y) * (2.0 / 3.0)}, kPathBezier);
  b.Add(p2, kPathBezier);
  b.current = *to;
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  Builder& b = Of(user);
  b.Add(b.Map(*c1), kPathBezier);
  b.Add(b.Map(*c2), kPathBezier);
  b.Add(b.Map(*to), kPathBezier);
  b.current = *to;
  return 0;
}

// The line's ascent and descent in font units: the Windows metrics of the
// OS/2 table when present, else the horizontal header's.
void LineMetrics(FT_Face face, double& ascent, double& descent) {
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
  } else {
    ascent = face->ascender;
    descent = -face->descender;
  }
}

}  // namespace

bool LoadGlyphOutline(const CString& fontFile, char32_t codePoint, double emSize,
                      CGlyphOutline& outline) {
  outline.points.clear();
  outline.types.clear();
  CFreeTypeFace font(fontFile);
  FT_Face face = font.get();
  if (face == nullptr || face->units_per_EM == 0) return false;
  FT_UInt index = FT_Get_Char_Index(face, codePoint);
  if (index == 0) return false;
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    return false;
  }

  double unitScale = emSize / face->units_per_EM;
  double ascent = 0, descent = 0;
  LineMetrics(face, ascent, descent);
  double advance = static_cast<double>(face->glyph->metrics.horiAdvance) * unitScale;

  Builder builder{&outline, unitScale / (1 << kShift), (kLayoutBox - advance) * 0.5,
                  (kLayoutBox - (ascent + descent) * unitScale) * 0.5 + ascent * unitScale};
  FT_Outline_Funcs funcs{};
  funcs.move_to = MoveTo;
  funcs.line_to = LineTo;
  funcs.conic_to = ConicTo;
  funcs.cubic_to = CubicTo;
  funcs.shift = kShift;
  funcs.delta = 0;
  if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &builder) != 0) {
    outline.points.clear();
    outline.types.clear();
    return false;
  }
  builder.CloseFigure();
  return true;
}
