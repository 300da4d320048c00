/*
 * Paints the textured skins pixel by pixel and registers a painter for each under the name the
 * skin manager uses. draw() turns each pixel into u, v coordinates, asks pattern() for a colour,
 * reorders the channels for indices past the first sixteen, and blends in the dark centre last so
 * no pattern can cover it. The helpers have no state or true randomness, so an index gives the
 * same picture each time it is drawn.
 */
#include "frontend/SkinPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/render/TextureLibrary.h"
#include "frontend/VideoSkins.h"

namespace frontend {

using engine::Color;

namespace {

constexpr float kPi = 3.14159265f;
// Radius of the opening in the picture (uv units; the picture's half-width is 0.5).
constexpr float kOpening = 0.36f;

// Standard hue conversion: c is the spread between strongest and weakest channel, x the channel in
// between, and m lifts all three to the wanted brightness. For h = 0.5 with s = v = 1, h * 6 is 3,
// so x = c = 1 and case 3 gives (0, 1, 1), cyan.
Color hsv(float h, float s, float v) {
  // Wraps the hue, so -0.25 becomes 0.75 and callers may pass angles or radii beyond 1.
  h = h - std::floor(h);
  const float c = v * s, x = c * (1.0f - std::fabs(std::fmod(h * 6.0f, 2.0f) - 1.0f)), m = v - c;
  float r = 0, g = 0, b = 0;
  // A tiny negative hue can round up to exactly 1 after wrapping; the modulo sends that 6 back to
  // sector 0.
  switch (static_cast<int>(h * 6.0f) % 6) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  return {r + m, g + m, b + m, 1.0f};
}

float fract(float v) {
  return v - std::floor(v);
}

// A repeatable hash of a cell, 0..1.
float hash(int x, int y, int seed) {
  // The arithmetic is unsigned, so overflow wraps and the negative cells that spots() visits at
  // the border are well defined.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Distance to the nearest jittered point of a grid of n x n cells (Voronoi), in cell units.
float spots(float u, float v, int n, int seed) {
  const float x = u * static_cast<float>(n), y = v * static_cast<float>(n);
  const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  float best = 9.0f;
  // Points stay within 0.2..0.8 of their cell. The cell's own point is at most about 1.13 away,
  // while one two cells off is at least 1.2 away, so the 3 x 3 neighbourhood is enough.
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      const int gx = cx + i, gy = cy + j;
      const float px = static_cast<float>(gx) + 0.2f + 0.6f * hash(gx, gy, seed);
      const float py = static_cast<float>(gy) + 0.2f + 0.6f * hash(gx, gy, seed + 7);
      best = std::min(best, std::hypot(x - px, y - py));
    }
  return best;
}

// A five-pointed star of radius r around (0, 0): negative inside.
float star(float x, float y, float r) {
  // The quarter turn puts one point of the star towards negative y.
  const float a = std::atan2(y, x) + kPi / 2.0f;
  const float seg = 2.0f * kPi / 5.0f;
  const float k = std::fabs(fract(a / seg + 0.5f) - 0.5f) * 2.0f;  // 0 at a point, 1 between points
  // For r = 0.38 the edge lies at 0.38 on a point and at 0.171 between points.
  const float edge = r * (1.0f - 0.55f * k);
  return std::hypot(x, y) - edge;
}

Color pattern(int index, float u, float v) {
  const float x = u - 0.5f, y = v - 0.5f;
  const float r = std::hypot(x, y), a = std::atan2(y, x);
  // A negative index leaves a negative remainder and falls to the default pattern.
  switch (index % SkinPictures::kPatternCount) {
    case 0:  // candy stripes, diagonal
      return fract((u + v) * 6.0f) < 0.5f ? Color::fromBytes(230, 30, 50) : Color::white;
    case 1:  // checks
      // The parity of column plus row picks the colour: u = 0.3, v = 0.1 gives 2 + 0, even, so
      // light.
      return ((static_cast<int>(u * 8.0f) + static_cast<int>(v * 8.0f)) % 2)
                 ? Color::fromBytes(20, 20, 24)
                 : Color::fromBytes(245, 245, 245);
    case 2: {  // gold stars on navy
      const float gx = fract(u * 4.0f) - 0.5f, gy = fract(v * 4.0f) - 0.5f;
      return star(gx, gy, 0.38f) < 0.0f ? Color::fromBytes(255, 205, 40) : Color::fromBytes(18, 28, 84);
    }
    case 3:  // rainbow rings
      return hsv(r * 3.0f, 0.85f, 1.0f);
    case 4:  // sunset: purple to orange, with a sun
      return r < 0.16f ? Color::fromBytes(255, 236, 120)
                       : Color::lerp(Color::fromBytes(255, 120, 40), Color::fromBytes(90, 20, 120), v);
    case 5: {  // polka dots
      const float gx = fract(u * 6.0f) - 0.5f, gy = fract(v * 6.0f) - 0.5f;
      return std::hypot(gx, gy) < 0.28f ? Color::white : Color::fromBytes(240, 80, 160);
    }
    case 6: {  // zigzag bands
      // z is a triangle wave between 0 and 0.125 that shifts the horizontal bands up and down
      // along u.
      const float z = std::fabs(fract(u * 8.0f) - 0.5f) * 0.25f;
      return fract((v + z) * 6.0f) < 0.5f ? Color::fromBytes(20, 180, 170) : Color::fromBytes(250, 230, 60);
    }
    case 7: {  // camouflage
      const float d1 = spots(u, v, 5, 1), d2 = spots(u, v, 7, 2);
      // The first match wins, so the dark patches lie over the brown ones.
      if (d1 < 0.35f) return Color::fromBytes(60, 72, 40);
      if (d2 < 0.3f) return Color::fromBytes(120, 100, 60);
      return Color::fromBytes(96, 128, 64);
    }
    case 8:  // swirl
      // The angle is multiplied by a whole number, so the four arms meet without a seam where
      // atan2 jumps from pi to -pi; the radius term bends them.
      return fract(a / (2.0f * kPi) * 4.0f + r * 5.0f) < 0.5f ? Color::fromBytes(40, 120, 255)
                                                              : Color::fromBytes(170, 230, 255);
    case 9: {  // bricks
      const float s = 8.0f;
      const float qx = u * s, qy = v * s * 1.1547f;
      const float row = std::floor(qy);
      // Every other row moves by half a cell, which staggers the joints.
      const float off = std::fmod(row, 2.0f) == 0.0f ? 0.0f : 0.5f;
      const float hx = fract(qx + off) - 0.5f, hy = fract(qy) - 0.5f;
      return std::max(std::fabs(hx), std::fabs(hy) * 1.2f) > 0.42f ? Color::fromBytes(120, 70, 10)
                                                                   : Color::fromBytes(255, 190, 30);
    }
    case 10: {  // galaxy: deep purple, scattered stars
      // The 64 x 64 cells are 4 pixels wide at this picture size, and about 4 in 100 exceed the
      // threshold.
      const float n = hash(static_cast<int>(u * 64.0f), static_cast<int>(v * 64.0f), 11);
      if (n > 0.96f) return Color::white;
      return Color::lerp(Color::fromBytes(30, 10, 60), Color::fromBytes(120, 40, 160),
                         std::clamp(1.0f - r * 1.6f, 0.0f, 1.0f));
    }
    case 11: {  // leopard
      const float d = spots(u, v, 6, 3);
      if (d < 0.18f) return Color::fromBytes(120, 70, 20);
      if (d < 0.3f) return Color::fromBytes(30, 20, 10);
      return Color::fromBytes(230, 180, 90);
    }
    case 12: {  // flames licking out from the centre
      // Nine whole waves per turn keep the flame edge continuous at the atan2 seam while the
      // radius wavers by 0.05.
      const float w = r + 0.05f * std::sin(a * 9.0f + r * 20.0f);
      if (w < 0.2f) return Color::fromBytes(255, 240, 150);
      if (w < 0.32f) return Color::fromBytes(255, 160, 30);
      return fract(w * 6.0f) < 0.5f ? Color::fromBytes(230, 50, 20) : Color::fromBytes(150, 20, 10);
    }
    case 13: {  // argyle diamonds
      // Both distances are 0 at the tile centre, so a sum below 0.5 is a diamond whose tips touch
      // the tile's edges.
      const float dx = std::fabs(fract(u * 4.0f) - 0.5f), dy = std::fabs(fract(v * 3.0f) - 0.5f);
      const bool inside = dx + dy < 0.5f;
      const bool alt = (static_cast<int>(u * 4.0f) + static_cast<int>(v * 3.0f)) % 2 != 0;
      return inside ? (alt ? Color::fromBytes(30, 110, 60) : Color::fromBytes(200, 30, 60))
                    : Color::fromBytes(240, 230, 210);
    }
    case 14:  // colour wheel
      return hsv(a / (2.0f * kPi) + 0.5f, 0.9f, 1.0f);
    default: {  // tartan
      const bool h = fract(v * 5.0f) < 0.3f, vv = fract(u * 5.0f) < 0.3f;
      const bool thin = fract(u * 20.0f) < 0.12f || fract(v * 20.0f) < 0.12f;
      Color c = Color::fromBytes(170, 20, 30);
      // Later tests override earlier ones: a crossing is darker than a single band, and the thin
      // threads are blended over whatever lies below.
      if (h || vv) c = Color::fromBytes(20, 40, 90);
      if (h && vv) c = Color::fromBytes(10, 20, 40);
      if (thin) c = Color::lerp(c, Color::fromBytes(250, 210, 60), 0.6f);
      return c;
    }
  }
}

}  // namespace

std::vector<std::uint8_t> SkinPictures::draw(int index) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(kSize * kSize * 4));
  // Past the sixteen patterns the hues turn, so every skin still differs from the others.
  const float turn = static_cast<float>(std::max(index, 0) / kPatternCount) * 0.37f;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Samples at pixel centres, so u and v stay strictly between 0 and 1 and u * 8 never
      // truncates to 8.
      const float u = (static_cast<float>(x) + 0.5f) / kSize, v = (static_cast<float>(y) + 0.5f) / kSize;
      Color c = pattern(index, u, v);
      // Index 20 uses pattern 4 with turn 0.37, so its red, green and blue become blue, red and
      // green.
      if (turn > 0.0f) c = Color{c.b, c.r, c.g, c.a};
      // The hole's dark opening in the middle, so a skinned hole still reads as a hole with a patterned
      // rim (the picture covers the whole disc over the opening).
      const float r = std::hypot(u - 0.5f, v - 0.5f);
      // Fully dark up to radius 0.348 and untouched from 0.372, with a half blend at 0.36; the
      // ramp of about 6 pixels smooths the edge.
      const float dark = std::clamp((kOpening + 0.012f - r) / 0.024f, 0.0f, 1.0f);
      if (dark > 0.0f) c = Color::lerp(c, Color::fromBytes(14, 16, 28), dark);
      std::uint8_t* p = &px[static_cast<std::size_t>((y * kSize + x) * 4)];
      p[0] = Color::toByte(c.r);
      p[1] = Color::toByte(c.g);
      p[2] = Color::toByte(c.b);
      p[3] = 255;
    }
  return px;
}

void SkinPictures::registerAll(int count) {
  auto& lib = engine::Engine::current().system<engine::TextureLibrary>();
  for (int i = 0; i < count; ++i) {
    const std::string name = VideoSkinsManager::picture(i);
    // Names already in the library are skipped, so building the menu again does not register them
    // twice. The painter copies i and does not depend on the loop.
    if (!lib.contains(name))
      lib.addPainted(
          name, kSize, kSize, [i] { return draw(i); }, true, true);
  }
}

}  // namespace frontend
