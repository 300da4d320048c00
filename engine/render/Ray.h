#pragma once

#include "engine/math/Types.h"

namespace engine {

// A half line from origin along a unit direction, in world space.
struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};

  Vec3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
