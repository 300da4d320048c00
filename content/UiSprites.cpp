/*
 * Draws the round pictures in memory as white RGBA pixels whose alpha alone carries the shape, and
 * registers each one only if the library lacks it.
 */
#include "content/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/TextureLibrary.h"

namespace content {
namespace {

// White with an anti-aliased alpha between radii inner and outer (fractions of the half size).
std::vector<std::uint8_t> circle(int n, float inner, float outer) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(n * n * 4), 255);
  const float h = n * 0.5f;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float d = std::hypot(x + 0.5f - h, y + 0.5f - h) / h;
      float a = std::clamp((outer - d) * h, 0.0f, 1.0f);
      // A disc skips this step: its four centre pixels lie about 0.71 pixel from the middle, so an
      // inner radius of 0 would leave them partly transparent.
      if (inner > 0.0f) a = std::min(a, std::clamp((d - inner) * h, 0.0f, 1.0f));
      px[static_cast<std::size_t>((y * n + x) * 4 + 3)] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
    }
  return px;
}

}  // namespace

void UiSprites::ensure() {
  auto& lib = engine::Engine::current().system<engine::TextureLibrary>();
  if (!lib.contains(disc)) lib.add(disc, 128, 128, circle(128, 0.0f, 0.98f), false, true);
  if (!lib.contains(ring)) lib.add(ring, 128, 128, circle(128, 0.78f, 0.98f), false, true);
}

}  // namespace content
