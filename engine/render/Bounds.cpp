#include "engine/render/Bounds.h"

#include <cmath>

namespace engine {

Bounds Bounds::fromMinMax(const Vec3& min, const Vec3& max) {
  return {(min + max) * 0.5f, (max - min) * 0.5f};
}

void Bounds::encapsulate(const Vec3& p) {
  *this = fromMinMax(glm::min(min(), p), glm::max(max(), p));
}

void Bounds::encapsulate(const Bounds& o) {
  *this = fromMinMax(glm::min(min(), o.min()), glm::max(max(), o.max()));
}

void Bounds::expand(float amount) {
  extents += Vec3(amount * 0.5f);
}

bool Bounds::contains(const Vec3& p) const {
  Vec3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::intersects(const Bounds& o) const {
  Vec3 d = glm::abs(o.center - center);
  Vec3 r = extents + o.extents;
  return d.x <= r.x && d.y <= r.y && d.z <= r.z;
}

Bounds Bounds::transformed(const Mat4& m) const {
  // The new half size along each world axis is the sum of the absolute matrix entries times the old
  // half sizes: exact for the box's corners without visiting all eight.
  Vec3 c = Vec3(m * Vec4(center, 1.0f));
  Vec3 e(0.0f);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) e[row] += std::abs(m[col][row]) * extents[col];
  return {c, e};
}

}  // namespace engine
