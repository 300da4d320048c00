#include "engine/render/SightCone.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {
namespace {

float distanceToBox(const Vec3& p, const Bounds& box) {
  const Vec3 d = glm::max(glm::abs(p - box.center) - box.extents, Vec3(0.0f));
  return glm::length(d);
}

}  // namespace

Bounds SightCone::bounds() const {
  const float re = std::max(eyeRadius, 0.0f), rt = std::max(targetRadius, 0.0f);
  Bounds b = Bounds::fromMinMax(glm::min(eye - Vec3(re), target - Vec3(rt)),
                                glm::max(eye + Vec3(re), target + Vec3(rt)));
  return b;
}

bool SightCone::intersects(const Bounds& box) const {
  if (!bounds().intersects(box)) return false;
  // The distance from the axis point to the box is convex along the axis and the radius is linear in
  // it, so their difference has one valley: a ternary search finds its floor.
  auto gap = [&](float t) {
    return distanceToBox(eye + (target - eye) * t, box) - std::max(radiusAt(t), 0.0f);
  };
  float lo = 0.0f, hi = 1.0f;
  for (int i = 0; i < 48 && hi - lo > 1e-6f; ++i) {
    const float a = lo + (hi - lo) / 3.0f, b = hi - (hi - lo) / 3.0f;
    const float ga = gap(a), gb = gap(b);
    if (ga <= 0.0f || gb <= 0.0f) return true;
    if (ga < gb)
      hi = b;
    else
      lo = a;
  }
  return gap(0.0f) <= 0.0f || gap(1.0f) <= 0.0f || gap((lo + hi) * 0.5f) <= 1e-5f;
}

}  // namespace engine
