#pragma once

#include "engine/math/Types.h"

namespace engine {

// The plane dot(normal, p) + distance = 0 with a unit normal; positive signed distances lie on the
// side the normal points to.
struct Plane {
  Vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;

  // From the coefficients (a, b, c, d) of ax + by + cz + d = 0, normalised.
  static Plane fromCoefficients(const Vec4& abcd);
  static Plane fromNormalAndPoint(const Vec3& normal, const Vec3& point);

  float signedDistance(const Vec3& p) const { return glm::dot(normal, p) + distance; }
};

}  // namespace engine
