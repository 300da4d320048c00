/*
 * Sorts the keys once on construction, so evaluation can hold both ends and find the neighbours of
 * a time by binary search.
 */
#include "engine/render/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Key> keys, Interpolation mode)
    : keys_(std::move(keys)), mode_(mode) {
  // Stable, so keys sharing a time keep the caller's order and form a step: at that exact time the
  // last of them wins.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::constant(float value) {
  return AnimationCurve({{0.0f, value}});
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0}, {t1, v1}});
}

AnimationCurve AnimationCurve::pulse(float length, float rest, float peak) {
  return AnimationCurve({{0.0f, rest}, {length * 0.5f, peak}, {length, rest}}, Interpolation::Smooth);
}

float AnimationCurve::evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // First key strictly later than time; the early returns ensure that it and its predecessor
  // exist.
  auto hi =
      std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
  auto lo = hi - 1;
  float span = hi->time - lo->time;
  float u = span > 0.0f ? (time - lo->time) / span : 1.0f;
  if (mode_ == Interpolation::Smooth) u = u * u * (3.0f - 2.0f * u);
  return lo->value + (hi->value - lo->value) * u;
}

}  // namespace engine
