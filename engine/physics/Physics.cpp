#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"

namespace engine {

std::vector<Collider*> Physics::overlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                              bool includeTriggers) {
  return Engine::current().system<PhysicsWorld>().overlapSphere(center, radius, layerMask, includeTriggers);
}

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                      std::uint32_t layerMask, bool includeTriggers) {
  return Engine::current().system<PhysicsWorld>().raycast(origin, direction, maxDistance, hit, layerMask,
                                                          includeTriggers);
}

glm::vec3 Physics::gravity() {
  return Engine::current().system<PhysicsWorld>().gravity();
}

void Physics::setGravity(const glm::vec3& g) {
  Engine::current().system<PhysicsWorld>().setGravity(g);
}

}  // namespace engine
