/*
 * Shapes raw 32-bit draws into ranges, fractions and points. Shapes are sampled by retrying, so
 * the number of draws used varies, and the order of calls decides what later callers get from a
 * shared generator.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

int Rng::range(int min, int max) {
  if (max <= min) return min;
  // Subtracting in 64 bits avoids overflow for far-apart bounds.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps the draw exactly uniform.
  std::uint64_t limit = (std::uint64_t(1) << 32) - ((std::uint64_t(1) << 32) % span);
  // With span 10 the limit is 4294967290, so the six highest draws are retried.
  std::uint64_t x;
  do x = nextU32();
  while (x >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(x % span));
}

float Rng::value() {
  // Dividing by the largest draw makes exactly 1 reachable.
  return static_cast<float>(nextU32() / 4294967295.0);
}

float Rng::range(float min, float max) {
  return min + (max - min) * value();
}

double Rng::nextDouble() {
  std::uint64_t hi = nextU32() >> 5, lo = nextU32() >> 6;  // 53 random bits
  // 27 and 26 bits: both are exact as doubles.
  return (static_cast<double>(hi) * 67108864.0 + static_cast<double>(lo)) / 9007199254740992.0;
}

glm::vec3 Rng::insideUnitSphere() {
  for (;;) {
    glm::vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec2 Rng::insideUnitCircle() {
  for (;;) {
    glm::vec2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec3 Rng::onUnitSphere() {
  for (;;) {
    glm::vec3 p = insideUnitSphere();
    float len = std::sqrt(glm::dot(p, p));
    // Points near the centre are redrawn, since dividing by a tiny length is imprecise or
    // undefined.
    if (len > 1e-4f) return p / len;
  }
}

Rng& Random::global() {
  static Rng rng(12345);
  return rng;
}

void Random::seed(std::uint32_t s) {
  global().seed(s);
}

Rng Random::fresh() {
  // Takes one draw from the global generator, shifting its later results.
  return Rng(global().nextU32());
}

}  // namespace engine
