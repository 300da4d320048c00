#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Types.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine {

class Collider;
class Rigidbody;
class TriggerGroup;

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

// The physics of one engine (Engine::system<PhysicsWorld>(), created when the first collider or
// body is enabled). Once per fixed step (onFixedStep) it:
//   1. applies changes made since the last step: new, removed or resized colliders, layer changes
//      (they take effect here), Transforms moved by game code (kinematic bodies, static and
//      trigger colliders follow; dynamic bodies are teleported), forces and velocities;
//   2. advances the simulation by one step and writes dynamic bodies' poses to their Transforms;
//   3. compares the trigger contacts with the previous step's and calls onTriggerEnter / Stay /
//      Exit on every enabled component of both objects (exits first), from a buffer: a callback
//      may destroy, move, disable or re-layer objects. Moves and layer changes are seen at the
//      next step; a collider disabled or destroyed by a callback has its exits delivered before
//      the step ends. A collider destroyed outside the step has its exits delivered as it is
//      freed, so the other side always receives the Collider& of a live object.
// A trigger reports every collider it overlaps on a layer that collides with its own, moving or
// not, asleep or not, except colliders of its own GameObject.
// Cost: proportional to moving bodies, changed Transforms and touching pairs, plus one check of a
// version number per object; resting bodies are kept out of the simulation until woken.
class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  void onFixedStep(float dt) override;
  void onLayerChanged(GameObject& g) override;
  void onComponentDestroyed(Component& c) override;
  void onObjectDestroyed(GameObject& g) override;

  glm::vec3 gravity() const;
  void setGravity(const glm::vec3& g);

  // Colliders whose volume meets the sphere, ordered by instance id. Poses are those of the last
  // physics step; colliders enabled since then are included.
  std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius,
                                       std::uint32_t layerMask = PhysicsLayers::kAllLayers,
                                       bool includeTriggers = true);
  // The nearest collider hit by the ray within maxDistance (direction need not be unit length).
  bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit,
               std::uint32_t layerMask = PhysicsLayers::kAllLayers, bool includeTriggers = true);

  struct Stats {
    int awakeBodies = 0;      // dynamic bodies being simulated
    int sleepingBodies = 0;   // dynamic bodies at rest, out of the simulation
    int kinematicBodies = 0;  // kinematic bodies and static colliders currently being moved
    int staticColliders = 0;  // solid colliders without a body
    int triggers = 0;
    int touchingPairs = 0;  // trigger contacts being tracked
  };
  Stats stats() const;

 private:
  struct Impl;
  friend class Collider;
  friend class Rigidbody;
  friend class TriggerGroup;
  void addCollider(Collider* c);
  void removeCollider(Collider* c);
  void colliderChanged(Collider* c);
  void addRigidbody(Rigidbody* rb);
  void removeRigidbody(Rigidbody* rb);
  void rigidbodyChanged(Rigidbody* rb, bool structural);
  void rigidbodyCommanded(Rigidbody* rb);
  glm::vec3 bodyVelocity(const Rigidbody& rb, bool angular) const;
  bool bodySleeping(const Rigidbody& rb) const;
  void triggerGroupChanged(TriggerGroup& group, bool enabled);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
