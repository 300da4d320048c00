#include "engine/ui/ArrowLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine::ui {
namespace {

float wrap(float s, float length) {
  float r = std::fmod(s, length);
  return r < 0.0f ? r + length : r;
}

struct Span {
  float from, to;  // border coordinates, from < to
};

// The parts of the border inside the rectangle.
void borderInside(const Rect& frame, const Rect& r, std::vector<Span>& out) {
  const float w = frame.width, h = frame.height;
  const float x0 = frame.x, y0 = frame.y, x1 = frame.x + w, y1 = frame.y + h;
  auto inside = [](float v, float lo, float hi) { return v > lo && v < hi; };
  const float rx0 = r.x, rx1 = r.x + r.width, ry0 = r.y, ry1 = r.y + r.height;
  auto clip = [&](float a, float b, float lo, float hi, float base, bool reversed, float len) {
    const float from = std::max(a, lo), to = std::min(b, hi);
    if (from >= to) return;
    if (reversed)
      out.push_back({base + (len - (to - lo)), base + (len - (from - lo))});
    else
      out.push_back({base + (from - lo), base + (to - lo)});
  };
  if (inside(y0, ry0, ry1)) clip(rx0, rx1, x0, x1, 0.0f, false, w);         // bottom, left to right
  if (inside(x1, rx0, rx1)) clip(ry0, ry1, y0, y1, w, false, h);            // right, bottom to top
  if (inside(y1, ry0, ry1)) clip(rx0, rx1, x0, x1, w + h, true, w);         // top, right to left
  if (inside(x0, rx0, rx1)) clip(ry0, ry1, y0, y1, 2.0f * w + h, true, h);  // left, top to bottom
}

std::vector<Span> merged(std::vector<Span> spans) {
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
  std::vector<Span> out;
  for (const Span& s : spans) {
    if (!out.empty() && s.from <= out.back().to)
      out.back().to = std::max(out.back().to, s.to);
    else
      out.push_back(s);
  }
  return out;
}

}  // namespace

float ArrowLayout::reach(float arrowSize) {
  return std::max(arrowSize, 0.0f) * 0.70710678f;
}

float ArrowLayout::borderCoordinate(const Rect& frame, Vec2 p) {
  const float w = frame.width, h = frame.height;
  const Vec2 q = glm::clamp(p, frame.min(), frame.max()) - frame.min();
  // The nearest side of the clamped point.
  const float toBottom = q.y, toRight = w - q.x, toTop = h - q.y, toLeft = q.x;
  const float m = std::min({toBottom, toRight, toTop, toLeft});
  if (m == toBottom) return q.x;
  if (m == toRight) return w + q.y;
  if (m == toTop) return w + h + (w - q.x);
  return 2.0f * w + h + (h - q.y);
}

Vec2 ArrowLayout::borderPoint(const Rect& frame, float s) {
  const float w = frame.width, h = frame.height;
  s = wrap(s, 2.0f * (w + h));
  if (s < w) return {frame.x + s, frame.y};
  s -= w;
  if (s < h) return {frame.x + w, frame.y + s};
  s -= h;
  if (s < w) return {frame.x + w - s, frame.y + h};
  s -= w;
  return {frame.x, frame.y + h - s};
}

std::vector<float> ArrowLayout::spreadOnCircle(const std::vector<float>& wanted, float length, float gap) {
  const std::size_t n = wanted.size();
  std::vector<float> out(n);
  if (n == 0 || !(length > 0.0f)) return out;
  gap = std::min(std::max(gap, 0.0f), length / static_cast<float>(n));
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::vector<float> u(n);
  for (std::size_t i = 0; i < n; ++i) u[i] = wrap(wanted[i], length);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return u[a] < u[b]; });
  // Cut the circle in the middle of its widest empty stretch, where nothing needs to move.
  std::size_t cutAfter = n - 1;
  float widest = u[order[0]] + length - u[order[n - 1]];
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const float g = u[order[k + 1]] - u[order[k]];
    if (g > widest) {
      widest = g;
      cutAfter = k;
    }
  }
  const float base = u[order[cutAfter]] + widest * 0.5f;
  // Unrolled, in order from the cut: x_k must rise by gap at least, so y_k = x_k - k * gap must not
  // fall. The nearest such y is the pooled (isotonic) fit, clamped to the room the cut leaves.
  std::vector<float> y(n);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = order[(cutAfter + 1 + k) % n];
    y[k] = wrap(u[i] - base, length) - static_cast<float>(k) * gap;
  }
  struct Block {
    float sum;
    std::size_t count;
    float mean() const { return sum / static_cast<float>(count); }
  };
  std::vector<Block> blocks;
  for (float v : y) {
    blocks.push_back({v, 1});
    while (blocks.size() > 1 && blocks[blocks.size() - 2].mean() > blocks.back().mean()) {
      Block b = blocks.back();
      blocks.pop_back();
      blocks.back().sum += b.sum;
      blocks.back().count += b.count;
    }
  }
  const float lo = gap * 0.5f, hi = std::max(lo, length - gap * 0.5f - static_cast<float>(n - 1) * gap);
  std::size_t k = 0;
  for (const Block& b : blocks) {
    const float z = std::clamp(b.mean(), lo, hi);
    for (std::size_t j = 0; j < b.count; ++j, ++k) {
      const std::size_t i = order[(cutAfter + 1 + k) % n];
      out[i] = wrap(z + static_cast<float>(k) * gap + base, length);
    }
  }
  return out;
}

std::vector<Vec2> ArrowLayout::place(const std::vector<Vec2>& wanted, const Rect& frame,
                                     const std::vector<Rect>& keepClear, float arrowSize) {
  const std::size_t n = wanted.size();
  if (n == 0 || frame.width <= 0.0f || frame.height <= 0.0f) return wanted;
  const float length = 2.0f * (frame.width + frame.height);
  const float radius = reach(arrowSize);
  // Two circles' width along the border keeps them apart round a corner too (it cuts the distance
  // by at most the square root of two).
  const float gap = 4.0f * radius;

  std::vector<Span> raw;
  for (const Rect& r : keepClear) {
    if (r.width <= 0.0f || r.height <= 0.0f) continue;
    const Rect grown{r.x - radius, r.y - radius, r.width + 2.0f * radius, r.height + 2.0f * radius};
    borderInside(frame, grown, raw);
  }
  std::vector<Span> blocked = merged(std::move(raw));
  float blockedLength = 0.0f;
  for (const Span& b : blocked) blockedLength += b.to - b.from;
  if (length - blockedLength < static_cast<float>(n) * gap) {
    blocked.clear();
    blockedLength = 0.0f;
  }
  const float freeLength = length - blockedLength;

  // Free coordinate: the border with the blocked stretches taken out.
  auto toFree = [&](float s) {
    float removed = 0.0f;
    for (const Span& b : blocked) {
      if (s <= b.from) break;
      if (s < b.to) {
        // Inside a blocked stretch: to its nearer end. Both ends are one free coordinate, which maps
        // back to the far end; a hair less maps to the near one.
        return b.from - removed - (s - b.from < b.to - s ? 0.01f : 0.0f);
      }
      removed += b.to - b.from;
    }
    return s - removed;
  };
  auto fromFree = [&](float u) {
    float s = u;
    for (const Span& b : blocked) {
      if (s < b.from) break;
      s += b.to - b.from;
    }
    return s;
  };
  std::vector<float> u(n);
  for (std::size_t i = 0; i < n; ++i) u[i] = toFree(borderCoordinate(frame, wanted[i]));
  const std::vector<float> spread = spreadOnCircle(u, freeLength, gap);
  std::vector<Vec2> out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = borderPoint(frame, fromFree(spread[i]));
  return out;
}

}  // namespace engine::ui
