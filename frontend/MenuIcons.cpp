#include "frontend/MenuIcons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/render/TextureLibrary.h"

namespace frontend {

using engine::Color;

namespace {

// A square RGBA canvas painted with shapes by coverage (one sample per pixel, one pixel of soft edge).
class Canvas {
 public:
  Canvas() : px_(static_cast<std::size_t>(MenuIcons::size * MenuIcons::size * 4), 0) {}

  // Paints colour where dist(x, y) < 0 (coordinates in pixels, y down), blended over what is there.
  void paint(const Color& c, const std::function<float(float, float)>& dist) {
    const int n = MenuIcons::size;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const float d = dist(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        const float cover = std::clamp(0.5f - d, 0.0f, 1.0f) * c.a;
        if (cover <= 0.0f) continue;
        std::uint8_t* p = &px_[static_cast<std::size_t>((y * n + x) * 4)];
        const float a0 = p[3] / 255.0f;
        const float a = cover + a0 * (1.0f - cover);
        auto mix = [&](int i, float src) {
          const float dst = p[i] / 255.0f;
          const float v = a > 0.0f ? (src * cover + dst * a0 * (1.0f - cover)) / a : 0.0f;
          p[i] = Color::toByte(v);
        };
        mix(0, c.r);
        mix(1, c.g);
        mix(2, c.b);
        p[3] = Color::toByte(a);
      }
  }
  void disc(float cx, float cy, float r, const Color& c) {
    paint(c, [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
  }
  void ring(float cx, float cy, float r, float width, const Color& c) {
    paint(c, [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - width * 0.5f; });
  }
  void box(float cx, float cy, float hw, float hh, const Color& c) {
    paint(c, [=](float x, float y) {
      const float dx = std::fabs(x - cx) - hw, dy = std::fabs(y - cy) - hh;
      return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
    });
  }
  // A stroke from (ax, ay) to (bx, by).
  void line(float ax, float ay, float bx, float by, float width, const Color& c) {
    paint(c, [=](float x, float y) {
      const float vx = bx - ax, vy = by - ay;
      const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
      return std::hypot(x - ax - t * vx, y - ay - t * vy) - width * 0.5f;
    });
  }
  // A filled convex polygon, its points in either turning order.
  void polygon(std::vector<std::pair<float, float>> pts, const Color& c) {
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
  void hole(float cx, float cy, float r, const Color& rim) {
    disc(cx, cy, r + 5.0f, rim);
    disc(cx, cy, r, Color::fromBytes(14, 16, 28));
    disc(cx - r * 0.25f, cy - r * 0.25f, r * 0.45f, Color::fromBytes(36, 40, 62, 140));
  }

  std::vector<std::uint8_t> take() { return std::move(px_); }

 private:
  std::vector<std::uint8_t> px_;
};

void add(const std::string& name, Canvas& c) {
  auto& lib = engine::Engine::current().system<engine::TextureLibrary>();
  lib.add(name, MenuIcons::size, MenuIcons::size, c.take(), false, true);
}

const Color kBlue = Color::fromBytes(70, 157, 244);
const Color kRed = Color::fromBytes(244, 67, 54);
const Color kGreen = Color::fromBytes(76, 205, 110);
const Color kGold = Color::fromBytes(255, 200, 40);
const Color kBlock = Color::fromBytes(235, 235, 245);

}  // namespace

std::vector<std::string> MenuIcons::registerModeIcons() {
  std::vector<std::string> names;
  for (int i = 0; i < 4; ++i) names.push_back("menu/mode" + std::to_string(i));

  Canvas classic;  // a hole among blocks waiting to be swallowed
  classic.box(24, 30, 10, 14, kBlock);
  classic.box(104, 26, 12, 10, kBlock);
  classic.box(106, 100, 9, 15, kBlock);
  classic.box(22, 102, 11, 9, kBlock);
  classic.hole(64, 66, 34, kBlue);
  add(names[0], classic);

  Canvas deathmatch;  // crossed blades over a hole
  deathmatch.hole(64, 70, 30, kRed);
  deathmatch.line(22, 22, 106, 106, 10, kBlock);
  deathmatch.line(106, 22, 22, 106, 10, kBlock);
  deathmatch.line(22, 22, 106, 106, 4, kRed);
  deathmatch.line(106, 22, 22, 106, 4, kRed);
  add(names[1], deathmatch);

  Canvas solo;  // one hole under a star
  solo.hole(64, 78, 32, kGreen);
  {
    std::vector<std::pair<float, float>> star;
    for (int k = 0; k < 10; ++k) {
      const float a = -1.5707964f + static_cast<float>(k) * 0.62831855f;
      const float r = (k % 2 == 0) ? 22.0f : 9.0f;
      star.emplace_back(64.0f + r * std::cos(a), 26.0f + r * std::sin(a));
    }
    // The star is concave: paint it as five triangles around a pentagon.
    std::vector<std::pair<float, float>> inner;
    for (int k = 1; k < 10; k += 2) inner.push_back(star[static_cast<std::size_t>(k)]);
    solo.polygon(inner, kGold);
    for (int k = 0; k < 10; k += 2)
      solo.polygon({star[static_cast<std::size_t>((k + 9) % 10)], star[static_cast<std::size_t>(k)],
                    star[static_cast<std::size_t>(k + 1)]},
                   kGold);
  }
  add(names[2], solo);

  Canvas team;  // two holes of two colours side by side
  team.hole(42, 70, 27, kBlue);
  team.hole(88, 58, 27, kRed);
  team.ring(64, 64, 58, 4, Color::fromBytes(255, 255, 255, 120));
  add(names[3], team);
  return names;
}

std::string MenuIcons::registerPlayIcon() {
  Canvas play;
  play.disc(64, 64, 56, Color::fromBytes(255, 255, 255, 60));
  play.polygon({{48, 32}, {98, 64}, {48, 96}}, Color::white);
  const std::string name = "menu/play";
  add(name, play);
  return name;
}

}  // namespace frontend
