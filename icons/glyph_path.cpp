/*
 * Takes a laid-out outline to SVG path text in three steps: round and move to the origin, centre,
 * write. The order matters because centring adds half the free space without subtracting the
 * smallest coordinates, so it centres truly only a path that already starts at 0. Point and type
 * lists are paired by index, and the shorter one sets the length.
 */
#include "icons/glyph_path.h"

#include <algorithm>
#include <cmath>

#include "platform/text_helpers.h"

namespace {

// Far beyond any glyph, and safe to add the box to without overflow.
constexpr double kCoordinateLimit = 1 << 28;

// The layout box of the outline engine; smallest coordinates are searched
// from its far side.
constexpr int kLayoutBox = 1000;

void AppendPoint(CString& text, const CPathPoint& p) {
  AppendInt(text, p.x);
  text.AppendChar(u' ');
  AppendInt(text, p.y);
}

}  // namespace

int RoundCoordinate(double value) {
  double rounded = std::floor(value + 0.5);
  // The negated test also catches NaN, which fails any ordered comparison; converting it to int
  // would be undefined.
  if (!(rounded > -kCoordinateLimit)) return static_cast<int>(-kCoordinateLimit);
  if (rounded > kCoordinateLimit) return static_cast<int>(kCoordinateLimit);
  return static_cast<int>(rounded);
}

bool BuildGlyphPath(const CGlyphOutline& outline, CGlyphPath& path) {
  path.points.clear();
  path.types.clear();
  size_t count = std::min(outline.points.size(), outline.types.size());
  if (count == 0) return false;
  path.points.reserve(count);
  int minX = kLayoutBox, minY = kLayoutBox;
  for (size_t i = 0; i < count; ++i) {
    CPathPoint p{RoundCoordinate(outline.points[i].x), RoundCoordinate(outline.points[i].y)};
    // The minimum is taken after rounding, so the smallest coordinate ends at exactly 0: 100.4 and
    // 99.5 both round to 100 and both become 0.
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    path.points.push_back(p);
  }
  for (CPathPoint& p : path.points) {
    p.x -= minX;
    p.y -= minY;
  }
  path.types.assign(outline.types.begin(), outline.types.begin() + static_cast<long>(count));
  return true;
}

void CentreGlyphPath(CGlyphPath& path) {
  if (path.points.empty()) return;
  int minX = path.points[0].x, maxX = minX;
  int minY = path.points[0].y, maxY = minY;
  for (const CPathPoint& p : path.points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  double width = static_cast<double>(maxX) - minX;
  double height = static_cast<double>(maxY) - minY;
  // Only the width is tested. A path 1124 high gets dy = -50 and, starting at 0, overhangs the box
  // equally above and below.
  if (width > kGlyphBox) return;
  double dx = (kGlyphBox - width) * 0.5;
  double dy = (kGlyphBox - height) * 0.5;
  for (CPathPoint& p : path.points) {
    p.x = RoundCoordinate(p.x + dx);
    p.y = RoundCoordinate(p.y + dy);
  }
}

CString WritePathData(const CGlyphPath& path) {
  CString text;
  size_t count = std::min(path.points.size(), path.types.size());
  bool figureOpen = false;
  for (size_t i = 0; i < count; ++i) {
    // Written before the type is looked at, so an unknown type still leaves its space, and a
    // closed line's own trailing space is doubled.
    if (i != 0) text.AppendChar(u' ');
    std::uint8_t type = path.types[i] & static_cast<std::uint8_t>(~kPathMarkerBits);
    const CPathPoint& p = path.points[i];
    switch (type) {
      case kPathStart:
        if (figureOpen) text.Append(u"Z ");
        text.AppendChar(u'M');
        AppendPoint(text, p);
        figureOpen = true;
        break;
      case kPathLine:
        text.AppendChar(u'L');
        AppendPoint(text, p);
        break;
      case kPathLine | kPathClose:
        text.AppendChar(u'L');
        AppendPoint(text, p);
        text.Append(u"Z ");
        figureOpen = false;
        break;
      case kPathBezier:
      case kPathBezier | kPathClose:
        // The triple needs points i to i + 2. The separator is already in the text by now, so a
        // cut-off triple leaves a trailing space.
        if (i + 2 >= count) return text;
        text.AppendChar(u'C');
        AppendPoint(text, p);
        text.Append(u", ");
        AppendPoint(text, path.points[i + 1]);
        text.Append(u", ");
        AppendPoint(text, path.points[i + 2]);
        // The loop's increment passes the first point; these two skip the others, whose types are
        // therefore not read.
        i += 2;
        break;
      default:
        break;
    }
  }
  return text;
}
