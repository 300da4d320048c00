/*
 * Computes clipped polygons, fitted rectangles, scissors and text positions from plain values,
 * keeping no state between calls. clipToRect and truncateLines change their argument in place,
 * while the others return a new value. Text measures are in layout pixels with y pointing up.
 * truncateLines takes both the old and the new first baseline from firstBaseline, so that function
 * has to agree with where layoutText puts its lines.
 */
#include "engine/render/UIGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

void UIGeometry::clipToRect(std::vector<Point>& polygon, const ui::Rect& rect) {
  const Vec2 lo = rect.min(), hi = rect.max();
  std::vector<Point> next;
  // One pass per edge: x >= lo.x, x <= hi.x, y >= lo.y, y <= hi.y.
  for (int edge = 0; edge < 4 && !polygon.empty(); ++edge) {
    const int axis = edge / 2;
    const bool keepAbove = edge % 2 == 0;
    const float limit = keepAbove ? lo[axis] : hi[axis];
    auto inside = [&](const Point& p) {
      return keepAbove ? p.position[axis] >= limit : p.position[axis] <= limit;
    };
    next.clear();
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const Point& a = polygon[i];
      const Point& b = polygon[(i + 1) % polygon.size()];
      const bool ia = inside(a), ib = inside(b);
      if (ia) next.push_back(a);
      // An edge that crosses the limit adds its crossing point: with limit 10, a at 4 and b at 16
      // give t = 0.5. The ends lie on different sides, so the divisor is not zero.
      if (ia != ib) {
        const float t = (limit - a.position[axis]) / (b.position[axis] - a.position[axis]);
        next.push_back({a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t});
      }
    }
    polygon.swap(next);
  }
  // Points exactly on a limit count as inside, so a polygon that only touches the rectangle can
  // end with one or two points.
  if (polygon.size() < 3) polygon.clear();
}

std::array<Vec2, 3> UIGeometry::arrow(Vec2 centre, float angleDegrees, float size) {
  const float r = angleDegrees * MathUtil::deg2Rad;
  const Vec2 dir(std::cos(r), std::sin(r));
  const Vec2 side(-dir.y, dir.x);
  const float h = size * 0.5f;
  return {centre + dir * h, centre - dir * h + side * h, centre - dir * h - side * h};
}

ui::Rect UIGeometry::fitAspect(const ui::Rect& rect, float aspect) {
  if (!(aspect > 0.0f) || rect.width <= 0.0f || rect.height <= 0.0f) return rect;
  Vec2 size = rect.size();
  if (size.x / size.y > aspect)
    size.x = size.y * aspect;
  else
    size.y = size.x / aspect;
  const Vec2 c = rect.center();
  return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

UIScissor UIGeometry::scissorFor(const ui::Rect& r, float sx, float sy) {
  // Edges are rounded, not the size, so neighbours sharing an edge leave no gap: x 0.4 and width
  // 10.2 at scale 1 give 0 to 11, where rounding the width alone would give 10.
  const long x0 = std::lround(r.x * sx), y0 = std::lround(r.y * sy);
  const long x1 = std::lround((r.x + r.width) * sx), y1 = std::lround((r.y + r.height) * sy);
  UIScissor s;
  s.enabled = true;
  s.x = static_cast<int>(x0);
  s.y = static_cast<int>(y0);
  s.width = static_cast<int>(std::max(0L, x1 - x0));
  s.height = static_cast<int>(std::max(0L, y1 - y0));
  return s;
}

float UIGeometry::firstBaseline(TextAlign align, float boxH, int lines, const LineMetrics& m) {
  // With ascender 16, descender -4, line height 24 and two lines the block is 24 + 20 = 44 high;
  // centred in a box of 100 its top is at 72 and the first baseline at 56.
  const float height = m.lineHeight * static_cast<float>(std::max(lines, 1) - 1) + (m.ascender - m.descender);
  const int row = static_cast<int>(align) / 3;
  const float top = row == 0 ? boxH : row == 1 ? (boxH + height) / 2 : height;
  return std::round(top - m.ascender);
}

int UIGeometry::truncateLines(TextLayoutResult& layout, TextAlign align, float boxH, const LineMetrics& m) {
  const int lines = layout.lines;
  const float extent = m.ascender - m.descender;
  if (lines <= 1 || layout.height <= boxH + 0.5f) return lines;
  int keep = 1;
  // The first line needs only its extent, each further one a whole line height: extent 20, line
  // height 24 and box 70 keep 1 + floor(50.5 / 24) = 3.
  if (m.lineHeight > 0.0f && boxH + 0.5f >= extent)
    keep = std::clamp(1 + static_cast<int>(std::floor((boxH + 0.5f - extent) / m.lineHeight)), 1, lines);
  if (keep >= lines) return lines;
  const float step = std::round(m.lineHeight);
  const float base = firstBaseline(align, boxH, lines, m);
  const float dy = firstBaseline(align, boxH, keep, m) - base;
  // A glyph's line: its bitmap's middle lies between its baseline's descender and ascender, and
  // baselines are `step` apart.
  auto lineOf = [&](const GlyphQuad& q) {
    if (step <= 0.0f) return 0;
    const float mid = (q.y0 + q.y1) * 0.5f;
    return std::clamp(static_cast<int>(std::floor((base + m.ascender - mid) / step)), 0, lines - 1);
  };
  std::erase_if(layout.quads, [&](const GlyphQuad& q) { return lineOf(q) >= keep; });
  for (GlyphQuad& q : layout.quads) {
    q.y0 += dy;
    q.y1 += dy;
  }
  layout.lines = keep;
  layout.height = m.lineHeight * static_cast<float>(keep - 1) + extent;
  return keep;
}

std::vector<float> UIGeometry::caretStops(const std::vector<float>& advances, TextAlign align, float boxW) {
  float width = 0.0f;
  for (float a : advances) width += a;
  const int col = static_cast<int>(align) % 3;
  // Only the start is rounded; later stops add the advances as they are.
  float x = std::round(col == 0 ? 0.0f : col == 1 ? (boxW - width) / 2 : boxW - width);
  std::vector<float> stops{x};
  for (float a : advances) stops.push_back(x += a);
  return stops;
}

}  // namespace engine
