/*
 * Checks that a scene plays identically from the same seed, by reducing the final state of its
 * objects to one hash and comparing runs.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "content/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

// Plays a scene for a number of frames from a seed and hashes every object's pose.
std::uint64_t playAndHash(const std::string& scene, unsigned seed, int frames) {
  // Seeded before the scene loads, so random choices made during loading are covered too.
  engine::Random::seed(seed);
  engine::Engine e;
  content::registerScenes(e);
  e.scenes().loadNow(scene);
  for (int i = 0; i < frames; ++i) e.step(1.0f / 60.0f);
  std::uint64_t h = 1469598103934665603ull;
  // Works on raw bytes, so the smallest float difference or a change in object order alters the
  // hash.
  auto mix = [&h](const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  for (const auto& o : e.objects()) {
    glm::vec3 p = o->transform()->position();
    glm::quat q = o->transform()->rotation();
    mix(&p, sizeof p);
    mix(&q, sizeof q);
    mix(o->name().data(), o->name().size());
  }
  return h;
}

TEST(Determinism, SameSeedPlaysTheSame) {
  engine::Log::setConsole(false);
  const std::uint64_t a = playAndHash("soak", 42, 300);
  EXPECT_EQ(a, playAndHash("soak", 42, 300));
  // Without this, a scene that ignored the seed would pass the check above.
  EXPECT_NE(a, playAndHash("soak", 43, 300)) << "the seed must reach the scene";
}

}  // namespace
