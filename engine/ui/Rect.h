#pragma once

#include <algorithm>

#include "engine/math/Types.h"

namespace engine::ui {

// An axis-aligned rectangle: its minimum corner and its size. y grows upward.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  static Rect fromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included, so a point on the border of two adjacent widgets hits both; the topmost wins.
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  // The overlap; an empty rectangle (zero size) when they do not overlap.
  Rect intersect(const Rect& o) const {
    Vec2 lo = glm::max(min(), o.min());
    Vec2 hi = glm::max(lo, glm::min(max(), o.max()));
    return fromMinMax(lo, hi);
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine::ui
