#pragma once

#include "engine/render/Bounds.h"

namespace engine {

// The room a viewer needs to see something: every point within r(t) of the segment from the eye to
// the target, where r grows evenly from eyeRadius at the eye to targetRadius at the target (a cone
// with rounded ends). Whatever a box shares with it stands in the way.
struct SightCone {
  Vec3 eye{0.0f};
  Vec3 target{0.0f};
  float eyeRadius = 0.0f;
  float targetRadius = 0.0f;

  float radiusAt(float t) const { return eyeRadius + (targetRadius - eyeRadius) * t; }
  // The box around the whole cone.
  Bounds bounds() const;
  // Whether the box reaches into the cone (touching counts).
  bool intersects(const Bounds& box) const;
};

}  // namespace engine
