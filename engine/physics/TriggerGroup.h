#pragma once

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;

// Put on an object whose triggers, its own and its descendants', move as one rig (a sensor made of
// many spheres, a hole's swallow zone and rim markers). They share one broadphase entry: moving the
// rig costs one tree update, not one per trigger. Each trigger is still tested only against what
// meets its own layer and reports its own contacts, exactly as when it stands alone.
// Triggers on objects with a Rigidbody keep their own entries. Which group a trigger belongs to is
// decided when it is built (enabled, resized by its setters, re-layered); enabling or disabling the
// group rebuilds the triggers below it.
class TriggerGroup : public Component {
 public:
  void onEnable() override;
  void onDisable() override;

 private:
  PhysicsWorld* world_ = nullptr;  // set while enabled
};

}  // namespace engine
