/*
 * Keeps a box's size finite and non-negative, calling changed() only when it differs.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void BoxCollider::setSize(const glm::vec3& s) {
  if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z)) {
    Log::warning("BoxCollider on " + name() + ": ignoring a size that is not finite");
    return;
  }
  // A sign flip alone is no change: -2 is stored as 2.
  glm::vec3 a = glm::abs(s);
  if (a == size_) return;
  size_ = a;
  changed();
}

}  // namespace engine
