/*
 * Keeps a sphere's radius finite and non-negative, calling changed() only when the stored value
 * differs.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void SphereCollider::setRadius(float r) {
  if (!std::isfinite(r)) {
    Log::warning("SphereCollider on " + name() + ": ignoring a radius that is not finite");
    return;
  }
  r = std::fabs(r);
  // Compared after fabs, so -0.5 on a 0.5 sphere stops here.
  if (r == radius_) return;
  radius_ = r;
  changed();
}

}  // namespace engine
