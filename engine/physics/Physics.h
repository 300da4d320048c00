#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Types.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;

// Queries on the running engine's physics world, for game code.
class Physics {
 public:
  // Colliders whose volume meets the sphere, on the layers of the mask, ordered by instance id.
  static std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius,
                                              std::uint32_t layerMask = PhysicsLayers::kAllLayers,
                                              bool includeTriggers = true);
  // The nearest collider along the ray, within maxDistance.
  static bool raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit = nullptr,
                      float maxDistance = 1e6f, std::uint32_t layerMask = PhysicsLayers::kAllLayers,
                      bool includeTriggers = true);
  static glm::vec3 gravity();
  static void setGravity(const glm::vec3& g);

 private:
  friend class PhysicsWorld;
  static void forget(const PhysicsWorld& world);  // the world is going away
};

}  // namespace engine
