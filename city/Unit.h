#pragma once

#include <cstdint>
#include <vector>

#include "city/UnitGrid.h"
#include "city/UnitList.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace city {

class GameMenu;

// An edible object of a city map (building, prop, car). It registers itself when it starts and then
// sleeps (disabled): only objects that a hole's swallow trigger or a wake-up zone has touched run the
// per-frame fall check, which credits the object to its hole once it has dropped 5 units below the
// ground and destroys it once it is far enough down.
class Unit : public engine::Component, private engine::TransformWatcher {
 public:
  // The edible-object registry, in start order: every object that has started and is not destroyed.
  static UnitList list;
  // The listed objects by where they stand, for the bots' search.
  static UnitGrid grid;
  // The next uniqID.
  static int counter;
  // Empties the registry and restarts the numbering (a map is replaced, the city scene is left).
  static void MainReset();
  // The object's edible part: what g.getComponent<Unit>() returns, found without a type search over
  // its components (the rim and swallow triggers ask this for every touching object every step).
  static Unit* of(const engine::GameObject& g);

  // Where credited objects are noted as they are credited, while someone counts them (the match
  // report); null when no one does.
  static std::vector<engine::Handle<Unit>>* creditLog;

  static constexpr const char* kTagName = "Unit";
  static constexpr float kCreditDepth = -5.0f;     // credited once below this height
  static constexpr float kDestroyDepth = -250.0f;  // destroyed below this minus its own height

  int uniqID = -1;
  int eatHoleUniqID = -1;  // registry index of the hole that gets the credit; -1 for none
  float eatFactor = 1.0f;
  bool isBuilding = false;
  bool isTarget = false;  // a bot has picked it (never cleared)
  bool isEat = false;
  bool isRemove = false;
  // Looked up on start-up where not set.
  engine::Handle<engine::BoxCollider> boxCollider;
  engine::Handle<engine::MeshRenderer> meshRenderer;
  engine::Handle<engine::Rigidbody> rigidbody;

  // The physics step (its fixed time) in which a rim marker last held the object on the ground; a
  // swallow trigger leaves such an object on the ground layer for that step.
  double heldAt = -1.0;
  bool heldThisStep() const;

  // Local scale x * y * z * eatFactor * GameMenu.eatFactor: what the object is worth.
  float value() const;
  // The box collider's height (y size, local units); 0 without one.
  float colliderHeight() const;

  // The world position, recomputed only when the object or a parent moved (most objects never do,
  // and the bots' search reads every object's position).
  const engine::Vec3& worldPosition() const {
    const engine::Transform* t = transform();
    if (t->version() != positionVersion_) refreshPosition();
    return position_;
  }

  // Whether the object has left the physics world to finish its fall here (see update).
  bool fallingFreely() const { return freeFall_; }

  void awake() override;
  void start() override;
  // The fall check runs only while enabled and while the match runs.
  void update() override;
  void onDestroy() override;

  // Depth below which a swallowed object leaves the physics world (its fall goes on in update). On the
  // falling layer it meets nothing, so a shallow depth changes nothing but the cost: once holes are
  // wide, whole blocks drop at once, and each step a tall object spends in the world moves a large
  // box through the broadphase. It is still deep enough that the rim's release of an object it
  // holds (one step after the object was switched to falling) comes before the object leaves.
  static constexpr float kFreeFallBelow = -0.2f;

 private:
  // A swallowed object below the ground meets nothing (CityLayers), so its fall is a plain
  // ballistic drop. Carrying it on here instead of in the physics world keeps a block's worth of
  // objects dropping together from costing the broadphase for the 250 units they fall.
  void fall();
  // Starts the fall above once the object, on the falling layer, has sunk below kFreeFallBelow.
  bool beginFreeFall();
  // The credit at kCreditDepth and the destruction below kDestroyDepth (update's rare part).
  void settle(const GameMenu& menu, float y);
  // Leaves the registry (list) if listed.
  void unregister();
  void transformChanged() override;
  void refreshPosition() const;

  friend class UnitList;
  friend class UnitGrid;
  mutable std::size_t listSlot_ = 0;
  int gridCell_ = -1;  // -1 while not binned
  std::size_t gridSlot_ = 0;
  bool gridMoved_ = false;

  // Every awoken, not yet destroyed object's edible part, by object (see of).
  class ObjectTable;
  static ObjectTable byObject_;

  bool registered_ = false;
  mutable std::uint32_t positionVersion_ = 0;
  mutable engine::Vec3 position_{0.0f};
  bool freeFall_ = false;
  engine::Vec3 fallVelocity_{0.0f};
  // The fall's own state, so a frame's step is a few multiplications: gravity as it was when the
  // fall began, the world position last set (taken again when something else moved the object) and
  // the parent's world-to-local matrix (taken again when the parent moved).
  engine::Vec3 fallGravity_{0.0f};
  engine::Vec3 fallPosition_{0.0f};
  std::uint32_t fallVersion_ = 0;
  std::uint32_t parentVersion_ = 0;
  glm::mat4 toParent_{1.0f};
  bool parentIsIdentity_ = false;
};

}  // namespace city
