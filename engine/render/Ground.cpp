/*
 * Keeps one floor slab's dimensions and answers height and coverage queries from its object's
 * current position. Each slab adds itself to the engine's GroundRegistry when built and leaves it
 * when destroyed.
 */
#include "engine/render/Ground.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/GroundRegistry.h"

namespace engine {

Ground::Ground() {
  // With no engine registry_ stays null, and the destructor then skips the removal.
  if (Engine::exists()) {
    registry_ = &Engine::current().system<GroundRegistry>();
    registry_->add(this);
  }
}

Ground::~Ground() {
  if (registry_) registry_->remove(this);
}

void Ground::setSize(const Vec2& size) {
  // Written as a negation so that NaN, which fails every comparison, is refused too.
  if (!(size.x > 0.0f && size.y > 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
    Log::warning("Ground: size " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                 " refused; both sides must be above 0");
    return;
  }
  size_ = size;
}

void Ground::setThickness(float t) {
  if (!(t > 0.0f) || !std::isfinite(t)) {
    Log::warning("Ground: thickness " + std::to_string(t) + " refused; it must be above 0");
    return;
  }
  thickness_ = t;
}

float Ground::top() const {
  return transform()->position().y;
}

bool Ground::covers(const Vec2& xz) const {
  Vec3 c = transform()->position();
  // The y of xz is world z. Edges count as covered: 200 across at x = 0 reaches from -100 to 100.
  return std::abs(xz.x - c.x) <= size_.x * 0.5f && std::abs(xz.y - c.z) <= size_.y * 0.5f;
}

}  // namespace engine
