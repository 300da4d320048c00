/*
 * Brings raw plane data into unit-normal form.
 */
#include "engine/render/Plane.h"

#include <glm/geometric.hpp>

namespace engine {

Plane Plane::fromCoefficients(const Vec4& v) {
  Vec3 n(v);
  float len = glm::length(n);
  if (len <= 0.0f) return {};
  // Scaling d too keeps distances true: (0, 2, 0, 6) gives distance 3.
  return {n / len, v.w / len};
}

Plane Plane::fromNormalAndPoint(const Vec3& normal, const Vec3& point) {
  Vec3 n = glm::normalize(normal);
  return {n, -glm::dot(n, point)};
}

}  // namespace engine
