/*
 * Tells the physics world when a trigger group is enabled or disabled.
 */
#include "engine/physics/TriggerGroup.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void TriggerGroup::onEnable() {
  world_ = &Engine::current().system<PhysicsWorld>();
  world_->triggerGroupChanged(*this, true);
}

void TriggerGroup::onDisable() {
  // Null before the first onEnable() and after an onDisable(), so a repeated disable reports
  // nothing.
  if (world_) world_->triggerGroupChanged(*this, false);
  world_ = nullptr;
}

}  // namespace engine
