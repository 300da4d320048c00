#pragma once

#include <vector>

namespace engine {

// A value over time from keys, interpolated linearly or with an ease in and out between neighbours,
// held at the first and last key outside their range. An empty curve reads 0.
class AnimationCurve {
 public:
  struct Key {
    float time;
    float value;
  };
  enum class Interpolation { Linear, Smooth };

  AnimationCurve() = default;
  // Keys are sorted by time here; the caller may give them in any order.
  explicit AnimationCurve(std::vector<Key> keys, Interpolation mode = Interpolation::Linear);

  static AnimationCurve constant(float value);
  static AnimationCurve linear(float t0, float v0, float t1, float v1);
  // rest -> peak at half the length -> rest, eased: a pulse that ends where it began.
  static AnimationCurve pulse(float length, float rest, float peak);

  float evaluate(float time) const;
  const std::vector<Key>& keys() const { return keys_; }
  // Time of the last key (0 when empty).
  float length() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  std::vector<Key> keys_;
  Interpolation mode_ = Interpolation::Linear;
};

}  // namespace engine
