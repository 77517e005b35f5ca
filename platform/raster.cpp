#include "platform/raster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <utility>

#include "platform/dc.h"

namespace {

// One run per row, for the convex figures; an empty row has x0 >= x1.
struct Run {
  int x0 = 0;
  int x1 = 0;
  bool Empty() const { return x0 >= x1; }
};

// The runs of a rounded rectangle, row by row from the box's top.
std::vector<Run> RoundRectRuns(const RECT& box, int ellipseWidth, int ellipseHeight) {
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  std::vector<Run> runs(static_cast<size_t>(std::max(height, 0)));
  if (width <= 0 || height <= 0) return runs;
  const double rx = std::clamp(ellipseWidth, 0, width) / 2.0;
  const double ry = std::clamp(ellipseHeight, 0, height) / 2.0;
  for (int row = 0; row < height; ++row) {
    // Distance of the row's centre from the nearer horizontal edge, so the
    // bottom rows mirror the top ones exactly.
    const double yc = std::min(row, height - 1 - row) + 0.5;
    int inset = 0;
    if (rx > 0 && ry > 0 && yc < ry) {
      const double dy = (ry - yc) / ry;
      const double half = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
      // The first pixel whose centre lies on or inside the corner ellipse.
      inset = static_cast<int>(std::ceil(rx - half - 0.5 - 1e-9));
      inset = std::max(inset, 0);
    }
    runs[static_cast<size_t>(row)] = Run{box.left + inset, box.right - inset};
  }
  return runs;
}

// One step of erosion by the four neighbours.
std::vector<Run> Erode(const std::vector<Run>& runs) {
  std::vector<Run> out(runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    if (i == 0 || i + 1 == runs.size()) continue;
    const Run& a = runs[i - 1];
    const Run& c = runs[i];
    const Run& b = runs[i + 1];
    if (a.Empty() || b.Empty() || c.Empty()) continue;
    out[i] = Run{std::max({c.x0 + 1, a.x0, b.x0}), std::min({c.x1 - 1, a.x1, b.x1})};
  }
  return out;
}

FigurePixels FigureFromRuns(int top, const std::vector<Run>& runs, int penWidth, bool nullPen) {
  FigurePixels pixels;
  if (nullPen) {
    for (size_t i = 0; i < runs.size(); ++i) {
      if (!runs[i].Empty())
        pixels.fill.push_back({top + static_cast<int>(i), runs[i].x0, runs[i].x1});
    }
    return pixels;
  }
  std::vector<Run> inner = runs;
  for (int step = 0; step < std::max(penWidth, 1); ++step) inner = Erode(inner);
  for (size_t i = 0; i < runs.size(); ++i) {
    const int y = top + static_cast<int>(i);
    const Run& all = runs[i];
    const Run& in = inner[i];
    if (all.Empty()) continue;
    if (in.Empty()) {
      pixels.outline.push_back({y, all.x0, all.x1});
      continue;
    }
    pixels.fill.push_back({y, in.x0, in.x1});
    if (in.x0 > all.x0) pixels.outline.push_back({y, all.x0, in.x0});
    if (all.x1 > in.x1) pixels.outline.push_back({y, in.x1, all.x1});
  }
  return pixels;
}

// Collects pixels and hands them back as merged runs, row by row.
class PixelSet {
 public:
  void Add(int x, int y) { rows_[y].push_back(x); }
  SpanList Spans() {
    SpanList spans;
    for (auto& [y, xs] : rows_) {
      std::sort(xs.begin(), xs.end());
      xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
      for (size_t i = 0; i < xs.size();) {
        size_t j = i + 1;
        while (j < xs.size() && xs[j] == xs[j - 1] + 1) ++j;
        spans.push_back({y, xs[i], xs[j - 1] + 1});
        i = j;
      }
    }
    return spans;
  }

 private:
  std::map<int, std::vector<int>> rows_;
};

}  // namespace

FigurePixels RoundRectPixels(RECT box, int ellipseWidth, int ellipseHeight, int penWidth,
                             bool nullPen) {
  box = NormalizedRect(box);
  if (nullPen) {
    --box.right;
    --box.bottom;
  }
  return FigureFromRuns(box.top, RoundRectRuns(box, ellipseWidth, ellipseHeight), penWidth,
                        nullPen);
}

FigurePixels EllipsePixels(RECT box, int penWidth, bool nullPen) {
  // The corner ellipse is limited to the box, so the largest one is the box.
  return RoundRectPixels(box, INT_MAX, INT_MAX, penWidth, nullPen);
}

FigurePixels RectanglePixels(RECT box, int penWidth, bool nullPen) {
  return RoundRectPixels(box, 0, 0, penWidth, nullPen);
}

SpanList PolygonFillPixels(const POINT* points, int count) {
  SpanList spans;
  if (points == nullptr || count < 3) return spans;
  int top = points[0].y;
  int bottom = points[0].y;
  for (int i = 1; i < count; ++i) {
    top = std::min(top, points[i].y);
    bottom = std::max(bottom, points[i].y);
  }
  std::vector<double> crossings;
  for (int y = top; y < bottom; ++y) {
    crossings.clear();
    for (int i = 0; i < count; ++i) {
      POINT a = points[i];
      POINT b = points[(i + 1) % count];
      if (a.y == b.y) continue;
      if (a.y > b.y) std::swap(a, b);
      // Half-open in y: an edge owns its top row, not its bottom one.
      if (y < a.y || y >= b.y) continue;
      crossings.push_back(a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // A pixel whose point lies on the left crossing is in, on the right out.
      const int x0 = static_cast<int>(std::ceil(crossings[i] - 1e-9));
      const int x1 = static_cast<int>(std::ceil(crossings[i + 1] - 1e-9));
      if (x1 > x0) spans.push_back({y, x0, x1});
    }
  }
  return spans;
}

SpanList LinePixels(POINT from, POINT to, int penWidth) {
  PixelSet set;
  const bool wide = penWidth > 1;
  // The dot stamped at each point of a wide line.
  std::vector<std::pair<int, int>> dot;
  if (wide) {
    const int lo = -((penWidth - 1) / 2);
    const double centre = lo + (penWidth - 1) / 2.0;
    const double radius2 = penWidth * penWidth / 4.0 + 1e-9;
    for (int dy = lo; dy < lo + penWidth; ++dy) {
      for (int dx = lo; dx < lo + penWidth; ++dx) {
        if ((dx - centre) * (dx - centre) + (dy - centre) * (dy - centre) <= radius2)
          dot.emplace_back(dx, dy);
      }
    }
  }
  auto plot = [&](int x, int y) {
    if (!wide) {
      set.Add(x, y);
      return;
    }
    for (auto [dx, dy] : dot) set.Add(x + dx, y + dy);
  };
  const int dx = std::abs(to.x - from.x);
  const int dy = -std::abs(to.y - from.y);
  const int sx = from.x < to.x ? 1 : -1;
  const int sy = from.y < to.y ? 1 : -1;
  int err = dx + dy;
  int x = from.x;
  int y = from.y;
  while (x != to.x || y != to.y) {
    plot(x, y);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  if (wide) plot(x, y);
  return set.Spans();
}
