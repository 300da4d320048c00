#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/math/Color.h"

namespace frontend {

// An RGBA canvas (rows top to bottom) painted with shapes by coverage (one sample per pixel, one pixel of
// soft edge).
class IconCanvas {
 public:
  explicit IconCanvas(int width = 128, int height = 128)
      : w_(width), h_(height), px_(static_cast<std::size_t>(width * height * 4), 0) {}
  int width() const { return w_; }
  int height() const { return h_; }

  // Paints colour where dist(x, y) < 0 (coordinates in pixels, y down), blended over what is there.
  void paint(const engine::Color& c, const std::function<float(float, float)>& dist) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        const float d = dist(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        const float cover = std::clamp(0.5f - d, 0.0f, 1.0f) * c.a;
        if (cover <= 0.0f) continue;
        std::uint8_t* p = &px_[static_cast<std::size_t>((y * w_ + x) * 4)];
        const float a0 = p[3] / 255.0f;
        const float a = cover + a0 * (1.0f - cover);
        auto mix = [&](int i, float src) {
          const float dst = p[i] / 255.0f;
          const float v = a > 0.0f ? (src * cover + dst * a0 * (1.0f - cover)) / a : 0.0f;
          p[i] = engine::Color::toByte(v);
        };
        mix(0, c.r);
        mix(1, c.g);
        mix(2, c.b);
        p[3] = engine::Color::toByte(a);
      }
  }
  void disc(float cx, float cy, float r, const engine::Color& c) {
    paint(c, [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
  }
  void ring(float cx, float cy, float r, float width, const engine::Color& c) {
    paint(c, [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - width * 0.5f; });
  }
  void box(float cx, float cy, float hw, float hh, const engine::Color& c) {
    paint(c, [=](float x, float y) {
      const float dx = std::fabs(x - cx) - hw, dy = std::fabs(y - cy) - hh;
      return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
    });
  }
  // A stroke from (ax, ay) to (bx, by).
  void line(float ax, float ay, float bx, float by, float width, const engine::Color& c) {
    paint(c, [=](float x, float y) {
      const float vx = bx - ax, vy = by - ay;
      const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
      return std::hypot(x - ax - t * vx, y - ay - t * vy) - width * 0.5f;
    });
  }
  // A filled convex polygon, its points in either turning order.
  void polygon(std::vector<std::pair<float, float>> pts, const engine::Color& c) {
    float area = 0.0f;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const auto [ax, ay] = pts[i];
      const auto [bx, by] = pts[(i + 1) % pts.size()];
      area += ax * by - bx * ay;
    }
    const float side = area > 0.0f ? 1.0f : -1.0f;
    paint(c, [pts, side](float x, float y) {
      float d = -1e9f;
      for (std::size_t i = 0; i < pts.size(); ++i) {
        const auto [ax, ay] = pts[i];
        const auto [bx, by] = pts[(i + 1) % pts.size()];
        const float nx = side * (by - ay), ny = side * (ax - bx);  // pointing out of the polygon
        const float len = std::hypot(nx, ny);
        d = std::max(d, ((x - ax) * nx + (y - ay) * ny) / len);
      }
      return d;
    });
  }
  // A hole: a dark opening with a coloured rim.
  void hole(float cx, float cy, float r, const engine::Color& rim) {
    disc(cx, cy, r + 5.0f, rim);
    disc(cx, cy, r, engine::Color::fromBytes(14, 16, 28));
    disc(cx - r * 0.25f, cy - r * 0.25f, r * 0.45f, engine::Color::fromBytes(36, 40, 62, 140));
  }

  std::vector<std::uint8_t> take() { return std::move(px_); }

 private:
  int w_, h_;
  std::vector<std::uint8_t> px_;
};

}  // namespace frontend
