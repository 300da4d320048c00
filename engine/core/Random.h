#pragma once

#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <random>
#include <utility>
#include <vector>

namespace engine {

// A seedable generator with the draws the game uses. Same seed, same draws, on every machine:
// the draws are computed here from raw 32-bit outputs, not by the standard distributions.
class Rng {
 public:
  explicit Rng(std::uint32_t seed = 1) : gen_(seed) {}
  void seed(std::uint32_t s) { gen_.seed(s); }

  std::uint32_t nextU32() { return static_cast<std::uint32_t>(gen_()); }
  // Uniform in [min, max); min when max <= min.
  int range(int min, int max);
  // Uniform in [min, max], both ends included.
  float range(float min, float max);
  // Uniform in [0, 1].
  float value();
  // Uniform in [0, 1), double precision, for sort keys.
  double nextDouble();
  glm::vec3 insideUnitSphere();
  glm::vec2 insideUnitCircle();
  glm::vec3 onUnitSphere();

  template <class T>
  void shuffle(std::vector<T>& v) {
    for (std::size_t i = v.size(); i > 1; --i)
      std::swap(v[i - 1], v[static_cast<std::size_t>(range(0, int(i)))]);
  }
  // Stable order by one random key per element: the "order by a random key" shuffle.
  template <class T>
  void orderByRandomKey(std::vector<T>& v);

 private:
  std::mt19937 gen_;
};

// The game-wide generator (seeded by --seed) and fresh generators for code that makes its own.
class Random {
 public:
  static Rng& global();
  static void seed(std::uint32_t s);
  // A new generator seeded from the global one, so a seeded run stays reproducible.
  static Rng fresh();

  static int range(int min, int max) { return global().range(min, max); }
  static float range(float min, float max) { return global().range(min, max); }
  static float value() { return global().value(); }
  static glm::vec3 insideUnitSphere() { return global().insideUnitSphere(); }
  static glm::vec2 insideUnitCircle() { return global().insideUnitCircle(); }
  static glm::vec3 onUnitSphere() { return global().onUnitSphere(); }
};

template <class T>
void Rng::orderByRandomKey(std::vector<T>& v) {
  std::vector<std::pair<double, std::size_t>> keys;
  keys.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) keys.emplace_back(nextDouble(), i);
  std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<T> out;
  out.reserve(v.size());
  for (auto& k : keys) out.push_back(std::move(v[k.second]));
  v = std::move(out);
}

}  // namespace engine
