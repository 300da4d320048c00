#pragma once

#include <array>

#include "engine/render/Bounds.h"
#include "engine/render/Plane.h"

namespace engine {

// The six planes of a view volume in world space, normals pointing inward.
class Frustum {
 public:
  enum Side { Left, Right, Bottom, Top, Near, Far };

  // From an OpenGL-convention view-projection matrix (clip depth -1..1), as Camera builds it.
  static Frustum fromMatrix(const Mat4& viewProjection);

  const Plane& plane(Side s) const { return planes_[s]; }
  const std::array<Plane, 6>& planes() const { return planes_; }
  bool contains(const Vec3& point) const;
  // True unless the box lies wholly outside one plane. Conservative: a box near a corner of the volume
  // may pass while outside, never the other way round.
  bool intersects(const Bounds& box) const;

 private:
  std::array<Plane, 6> planes_{};
};

}  // namespace engine
