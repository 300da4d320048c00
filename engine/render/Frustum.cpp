#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>

namespace engine {

Frustum Frustum::fromMatrix(const Mat4& m) {
  // Rows of the matrix (glm stores columns); a point is inside when -w <= x, y, z <= w in clip space.
  auto row = [&m](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  Frustum f;
  f.planes_[Left] = Plane::fromCoefficients(r3 + r0);
  f.planes_[Right] = Plane::fromCoefficients(r3 - r0);
  f.planes_[Bottom] = Plane::fromCoefficients(r3 + r1);
  f.planes_[Top] = Plane::fromCoefficients(r3 - r1);
  f.planes_[Near] = Plane::fromCoefficients(r3 + r2);
  f.planes_[Far] = Plane::fromCoefficients(r3 - r2);
  return f;
}

bool Frustum::contains(const Vec3& p) const {
  for (const Plane& pl : planes_)
    if (pl.signedDistance(p) < 0.0f) return false;
  return true;
}

bool Frustum::intersects(const Bounds& b) const {
  for (const Plane& pl : planes_) {
    // The corner furthest along the normal decides: if even it is outside, the whole box is.
    float reach = glm::dot(glm::abs(pl.normal), b.extents);
    if (pl.signedDistance(b.center) + reach < 0.0f) return false;
  }
  return true;
}

}  // namespace engine
