/*
 * Passes a collider's edits and its enabling or disabling on to the physics world, which marks the
 * owning object for a later rebuild.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Collider::setTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  changed();
}

void Collider::setCenter(const glm::vec3& c) {
  if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) {
    Log::warning("Collider on " + name() + ": ignoring a center that is not finite");
    return;
  }
  if (c == center_) return;
  center_ = c;
  changed();
}

Rigidbody* Collider::attachedRigidbody() const {
  Rigidbody* rb = gameObject()->getComponent<Rigidbody>();
  return rb && rb->enabled() ? rb : nullptr;
}

void Collider::changed() {
  // An unregistered collider has nobody to tell; addCollider marks the object dirty on enable, so
  // edits made while disabled still take effect.
  if (world_) world_->colliderChanged(this);
}

void Collider::onEnable() {
  Engine::current().system<PhysicsWorld>().addCollider(this);
}

void Collider::onDisable() {
  if (world_) world_->removeCollider(this);
}

}  // namespace engine
