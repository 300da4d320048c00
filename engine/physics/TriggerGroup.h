#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine {

class PhysicsWorld;

// Put on an object whose triggers, its own and its descendants', move as one rig (a sensor made of
// many spheres, a snake's body segments). They share one broadphase entry: moving the rig costs one
// tree update, not one per trigger. Pairs with the compound lose the sphere triggers' shortcuts,
// so it pays where many triggers move every step, not for a few big spheres that rest. Each
// trigger is still tested only against what meets its own layer and reports its own contacts,
// exactly as when it stands alone.
// Triggers on objects with a Rigidbody keep their own entries. Which group a trigger belongs to is
// decided when it is built (enabled, resized by its setters, re-layered); enabling or disabling the
// group rebuilds the triggers below it.
// A group may take only triggers on some layers (a bit per layer): the others below it look for a
// group further up, or stand alone. `membersMove` says its triggers move against the object every
// step (a snake's segments), not just now and then: their moves are then bookkept more loosely
// inside the group, at no cost to what they report.
// Without `meetsOwnTriggers` its triggers never meet the triggers of its own object and descendants
// that stand outside it (a snake's body and its own head, whose touches the game ignores anyway):
// no contacts are reported for such pairs, and they cost no test.
class TriggerGroup : public Component {
 public:
  explicit TriggerGroup(std::uint32_t layers = PhysicsLayers::kAllLayers, bool membersMove = false,
                        bool meetsOwnTriggers = true)
      : layers_(layers), membersMove_(membersMove), meetsOwnTriggers_(meetsOwnTriggers) {}

  std::uint32_t layers() const { return layers_; }
  bool takes(int layer) const { return (layers_ & PhysicsLayers::maskOf(layer)) != 0; }
  bool membersMove() const { return membersMove_; }
  bool meetsOwnTriggers() const { return meetsOwnTriggers_; }

  void onEnable() override;
  void onDisable() override;

 private:
  std::uint32_t layers_;
  bool membersMove_;
  bool meetsOwnTriggers_;
  PhysicsWorld* world_ = nullptr;  // set while enabled
};

}  // namespace engine
