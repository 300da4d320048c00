/*
 * Draws the arena's icons and floor tile in code and hands them to the current engine's texture
 * library. A Painter holds a float canvas with straight alpha, and each paint function lays shapes
 * on it from back to front, so the order of its calls decides what covers what. ensure() registers
 * those functions through add(), whose callback creates a Painter, runs the function and returns
 * the bytes. The floor tile takes another path: its pixels are computed at once and moved into the
 * library. Icon shapes use unit coordinates, so their pixel size is chosen only at registration.
 */
#include "content/ArenaSprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Types.h"
#include "engine/render/TextureLibrary.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;

// A small painter: shapes are coverage tests on a unit square (x right, y down, 0..1), sampled 4 x 4
// per pixel for smooth edges and laid over what is there already.
class Painter {
 public:
  // The canvas starts fully transparent, so whatever no shape touches stays see-through in the
  // finished picture.
  Painter(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h), Color{0, 0, 0, 0}) {}

  // Only pixels within the box [lo, hi] (unit coordinates) are tested. The test is a template
  // parameter so it is inlined into the nine samples of every pixel.
  template <class Inside>
  void fill(const Inside& inside, Color c, Vec2 lo = {0.0f, 0.0f}, Vec2 hi = {1.0f, 1.0f}) {
    // The box is rounded outward so that partly covered pixels at its rim are still tested, then
    // clamped so a shape may reach past the canvas. On a 180 pixel canvas, 0.04 to 0.96 becomes
    // 7.2 to 172.8 and visits columns 7 to 172.
    const int x0 = std::max(0, static_cast<int>(std::floor(lo.x * static_cast<float>(w_))));
    const int x1 = std::min(w_, static_cast<int>(std::ceil(hi.x * static_cast<float>(w_))));
    const int y0 = std::max(0, static_cast<int>(std::floor(lo.y * static_cast<float>(h_))));
    const int y1 = std::min(h_, static_cast<int>(std::ceil(hi.y * static_cast<float>(h_))));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        int hits = 0;
        for (int sy = 0; sy < 3; ++sy)
          for (int sx = 0; sx < 3; ++sx) {
            // The samples sit at 1/6, 1/2 and 5/6 of the pixel on each axis, which spreads them
            // evenly and keeps them off the pixel's borders.
            const Vec2 p{
                (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 3.0f) / static_cast<float>(w_),
                (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 3.0f) / static_cast<float>(h_)};
            if (inside(p)) ++hits;
          }
        // The share of samples hit scales the colour's alpha: three hits of nine with an opaque
        // colour give an alpha of one third.
        if (hits) over(x, y, c, static_cast<float>(hits) / 9.0f);
      }
  }
  // The radius is a fraction of the width and of the height alike, so a disc is round only on a
  // square canvas. The sizes ensure() registers are all square.
  void disc(Vec2 c, float r, Color col) {
    fill([=](Vec2 p) { return glm::length(p - c) <= r; }, col, c - Vec2{r, r}, c + Vec2{r, r});
  }
  void ring(Vec2 c, float r0, float r1, Color col) {
    fill(
        [=](Vec2 p) {
          const float d = glm::length(p - c);
          return d >= r0 && d <= r1;
        },
        col, c - Vec2{r1, r1}, c + Vec2{r1, r1});
  }
  void polygon(std::vector<Vec2> pts, Color col) {
    // The box starts inside out and grows to hold the points. An empty list leaves it inverted, so
    // fill() visits no pixel and insidePolygon() is not called.
    Vec2 lo{1.0f, 1.0f}, hi{0.0f, 0.0f};
    for (const Vec2& q : pts) {
      lo = glm::min(lo, q);
      hi = glm::max(hi, q);
    }
    fill([&pts](Vec2 p) { return insidePolygon(pts, p); }, col, lo, hi);
  }
  void rect(Vec2 a, Vec2 b, Color col) {
    fill([=](Vec2 p) { return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y; }, col, a, b);
  }

  // Gives row by row RGBA, top row first, because y points down in the shapes.
  std::vector<std::uint8_t> bytes() const {
    std::vector<std::uint8_t> out(px_.size() * 4);
    for (std::size_t i = 0; i < px_.size(); ++i) {
      const Color& c = px_[i];
      // Clamping comes before the cast, which cannot represent values outside the byte range.
      // Rounding turns 0.5 into 128 rather than the 127 that truncation would give.
      out[i * 4 + 0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255.0f));
      out[i * 4 + 1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255.0f));
      out[i * 4 + 2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255.0f));
      out[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255.0f));
    }
    return out;
  }

 private:
  static bool insidePolygon(const std::vector<Vec2>& pts, Vec2 p) {
    // Even-odd rule: each edge crossed to the right of the point flips the answer, so concave
    // outlines such as the star and the bolt work in either winding. Starting j at the last point
    // closes the outline.
    bool in = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const Vec2 a = pts[i], b = pts[j];
      // An edge counts only if its ends lie on different sides of the point's height. This also
      // skips horizontal edges, which would otherwise divide by zero.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  }
  // Straight (not premultiplied) alpha over.
  void over(int x, int y, Color c, float coverage) {
    Color& d = px_[static_cast<std::size_t>(y * w_ + x)];
    const float sa = c.a * coverage;
    // Colours are weighted by their alpha and then divided by the resulting alpha. On an empty
    // pixel this keeps the pure source colour, so soft edges do not darken toward the canvas's
    // black. Half coverage over an opaque pixel gives the plain average.
    const float oa = sa + d.a * (1.0f - sa);
    // With nothing visible from either layer the division below would be by zero.
    if (oa <= 0.0f) return;
    d.r = (c.r * sa + d.r * d.a * (1.0f - sa)) / oa;
    d.g = (c.g * sa + d.g * d.a * (1.0f - sa)) / oa;
    d.b = (c.b * sa + d.b * d.a * (1.0f - sa)) / oa;
    d.a = oa;
  }

  int w_, h_;
  std::vector<Color> px_;
};

// Channels must lie in 0..255, since the casts wrap other values; alpha is a fraction from 0 to 1.
Color rgb(int r, int g, int b, float a = 1.0f) {
  Color c = Color::fromBytes(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                             static_cast<std::uint8_t>(b));
  c.a = a;
  return c;
}

std::vector<Vec2> star(Vec2 c, float outer, float inner, int points) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    // The first point is straight up, as y grows downward. Five points give ten corners 36 degrees
    // apart, outer and inner in turn.
    const float a = -1.5707963f + 3.14159265f * static_cast<float>(i) / static_cast<float>(points);
    const float r = i % 2 == 0 ? outer : inner;
    pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return pts;
}

// A round badge: soft shadow, rim, face.
void badge(Painter& p, Color rim, Color face) {
  // The shadow sits 0.03 lower than the rim and is painted first, so only a crescent of it shows
  // below the badge.
  p.disc({0.5f, 0.53f}, 0.46f, rgb(0, 0, 0, 0.25f));
  p.disc({0.5f, 0.5f}, 0.46f, rim);
  p.disc({0.5f, 0.5f}, 0.39f, face);
  p.fill(
      [](Vec2 q) {
        return glm::length(q - Vec2{0.42f, 0.36f}) < 0.22f && q.y < 0.4f;
      },
      rgb(255, 255, 255, 0.18f), {0.19f, 0.13f}, {0.65f, 0.41f});
}

// Registers a picture that is painted when it is first looked up: a run that draws nothing (headless)
// never pays for it.
void add(const char* name, int w, int h, void (*paint)(Painter&)) {
  // The callback captures the sizes and the function pointer by value, because it runs after add()
  // has returned.
  engine::Engine::current().system<engine::TextureLibrary>().addPainted(
      name, w, h,
      [w, h, paint] {
        Painter p(w, h);
        paint(p);
        return p.bytes();
      },
      false, true);
}

void paintPlayerTop(Painter& p) {
  p.disc({0.5f, 0.5f}, 0.47f, rgb(255, 193, 7));
  p.disc({0.5f, 0.5f}, 0.40f, rgb(255, 236, 130));
  // A five-pointed star reaches 0.32 up but only about 0.26 down, so its centre is lowered to 0.53
  // to leave equal margins above and below.
  p.polygon(star({0.5f, 0.53f}, 0.32f, 0.14f, 5), rgb(230, 81, 0));
}

void paintGold(Painter& p) {
  badge(p, rgb(214, 140, 0), rgb(255, 202, 40));
  p.ring({0.5f, 0.5f}, 0.27f, 0.31f, rgb(214, 140, 0));
  p.polygon(star({0.5f, 0.52f}, 0.2f, 0.09f, 5), rgb(255, 248, 225));
}

void paintSpeed(Painter& p) {
  badge(p, rgb(21, 101, 192), rgb(66, 165, 245));
  // A lightning bolt.
  p.polygon({{0.56f, 0.16f}, {0.32f, 0.54f}, {0.48f, 0.54f}, {0.42f, 0.84f}, {0.7f, 0.44f}, {0.53f, 0.44f}},
            rgb(255, 235, 59));
}

// A shield outline: a gently dipped top, straight shoulders, and sides curving to a point.
std::vector<Vec2> shieldShape(Vec2 c, float scale) {
  std::vector<Vec2> pts;
  auto at = [&](float x, float y) { pts.push_back({c.x + (x - 0.5f) * scale, c.y + (y - 0.5f) * scale}); };
  at(0.5f, 0.1f);
  at(0.9f, 0.2f);
  at(0.9f, 0.45f);
  for (int i = 1; i <= 12; ++i) {  // quadratic curve (0.9, 0.45) -> (0.9, 0.8) -> (0.5, 0.98)
    const float t = static_cast<float>(i) / 12.0f, u = 1.0f - t;
    at(u * u * 0.9f + 2 * u * t * 0.86f + t * t * 0.5f, u * u * 0.45f + 2 * u * t * 0.8f + t * t * 0.98f);
  }
  // The left side mirrors the right as 1 - x, walking back up. It starts at 11 because step 12,
  // the tip, is already in the list; a jump to the left top instead would cross the outline.
  for (int i = 11; i >= 0; --i) {
    const float t = static_cast<float>(i) / 12.0f, u = 1.0f - t;
    at(1.0f - (u * u * 0.9f + 2 * u * t * 0.86f + t * t * 0.5f),
       u * u * 0.45f + 2 * u * t * 0.8f + t * t * 0.98f);
  }
  at(0.1f, 0.2f);
  return pts;
}

void paintShield(Painter& p) {
  badge(p, rgb(46, 125, 50), rgb(102, 187, 106));
  p.polygon(shieldShape({0.5f, 0.5f}, 0.56f), rgb(232, 245, 233));
  // The same outline at a smaller scale leaves the pale shape behind it visible as a border.
  p.polygon(shieldShape({0.5f, 0.5f}, 0.42f), rgb(56, 142, 60));
  // A white cross on the face.
  p.rect({0.46f, 0.36f}, {0.54f, 0.64f}, rgb(232, 245, 233));
  p.rect({0.38f, 0.44f}, {0.62f, 0.52f}, rgb(232, 245, 233));
}

void paintMagnet(Painter& p) {
  badge(p, rgb(173, 20, 87), rgb(236, 64, 122));
  // A horseshoe: a thick lower half ring with two legs, tipped in silver.
  const Vec2 c{0.5f, 0.5f};
  // The half ring spans 0.1 to 0.24 from the centre, which matches the legs at x 0.26 to 0.4 and
  // 0.6 to 0.74, so the parts join without a step.
  p.fill(
      [c](Vec2 q) {
        const float d = glm::length(q - c);
        return q.y >= c.y && d >= 0.1f && d <= 0.24f;
      },
      rgb(211, 47, 47), {0.25f, 0.49f}, {0.75f, 0.75f});
  p.rect({0.26f, 0.28f}, {0.4f, 0.5f}, rgb(211, 47, 47));
  p.rect({0.6f, 0.28f}, {0.74f, 0.5f}, rgb(211, 47, 47));
  p.rect({0.26f, 0.24f}, {0.4f, 0.33f}, rgb(236, 239, 241));
  p.rect({0.6f, 0.24f}, {0.74f, 0.33f}, rgb(236, 239, 241));
}

void paintLevel(Painter& p) {
  badge(p, rgb(81, 45, 168), rgb(149, 117, 205));
  p.polygon({{0.5f, 0.16f},
             {0.76f, 0.46f},
             {0.6f, 0.46f},
             {0.6f, 0.8f},
             {0.4f, 0.8f},
             {0.4f, 0.46f},
             {0.24f, 0.46f}},
            rgb(255, 241, 118));
}

void paintCoin(Painter& p) {
  p.disc({0.5f, 0.5f}, 0.47f, rgb(230, 145, 0));
  p.disc({0.5f, 0.5f}, 0.38f, rgb(255, 213, 79));
  p.polygon(star({0.5f, 0.53f}, 0.24f, 0.1f, 5), rgb(230, 145, 0));
}

void paintDiamond(Painter& p) {
  p.polygon({{0.2f, 0.36f}, {0.34f, 0.16f}, {0.66f, 0.16f}, {0.8f, 0.36f}, {0.5f, 0.86f}}, rgb(0, 151, 167));
  // The smaller gem leaves the darker one showing as a rim, and the pale triangle after it makes a
  // lit facet.
  p.polygon({{0.3f, 0.36f}, {0.4f, 0.2f}, {0.6f, 0.2f}, {0.7f, 0.36f}, {0.5f, 0.76f}}, rgb(77, 208, 225));
  p.polygon({{0.3f, 0.36f}, {0.4f, 0.2f}, {0.5f, 0.36f}}, rgb(224, 247, 250));
}

// One tile of the floor: a soft hexagon cell on a deep blue, repeated across the ground.
void paintGroundTile() {
  constexpr int n = 64;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(n * n * 4));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / n, v = (static_cast<float>(y) + 0.5f) / n;
      // Distance to the tile's rim and a darker inner disc give each cell a gentle bevel.
      const float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
      const float d = std::hypot(u - 0.5f, v - 0.5f);
      float shade = 0.0f;
      // On 64 pixels the outermost pixel (0.008) is dark, the next two (0.023 and 0.039) are light
      // and the fourth (0.055) is plain. Neighbouring tiles therefore meet in a dark line two
      // pixels wide.
      if (edge < 0.02f)
        shade = -0.22f;
      else if (edge < 0.045f)
        shade = 0.08f;
      // Brightens the middle by about 0.08, fades to nothing at distance 0.5 and darkens the
      // corners by about 0.03.
      shade += (0.5f - d) * 0.16f;
      const float r = 34.0f, g = 40.0f, b = 78.0f;
      std::uint8_t* p = &px[static_cast<std::size_t>((y * n + x) * 4)];
      p[0] = static_cast<std::uint8_t>(std::clamp(r * (1.0f + shade), 0.0f, 255.0f));
      p[1] = static_cast<std::uint8_t>(std::clamp(g * (1.0f + shade), 0.0f, 255.0f));
      p[2] = static_cast<std::uint8_t>(std::clamp(b * (1.0f + shade), 0.0f, 255.0f));
      p[3] = 255;
    }
  engine::Engine::current().system<engine::TextureLibrary>().add(ArenaSprites::groundTile, n, n,
                                                                 std::move(px), true, true);
}

}  // namespace

void ArenaSprites::ensure() {
  auto& lib = engine::Engine::current().system<engine::TextureLibrary>();
  // The marker is registered first and the floor last, so finding both means an earlier call got
  // through the whole list. Keep those two at the ends when adding pictures.
  if (lib.contains(playerTop) && lib.contains(groundTile)) return;
  add(ArenaSprites::playerTop, 96, 96, paintPlayerTop);
  add(ArenaSprites::rewardGold, 180, 180, paintGold);
  add(ArenaSprites::rewardSpeed, 180, 180, paintSpeed);
  add(ArenaSprites::rewardShield, 180, 180, paintShield);
  add(ArenaSprites::rewardMagnet, 180, 180, paintMagnet);
  add(ArenaSprites::rewardLevel, 180, 180, paintLevel);
  add(ArenaSprites::coin, 64, 64, paintCoin);
  add(ArenaSprites::diamond, 64, 64, paintDiamond);
  paintGroundTile();
}

}  // namespace content
