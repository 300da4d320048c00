#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {

// The running engine's world, remembered: game code asks for gravity every frame for every falling
// object, and finding a system by type costs a hash lookup. The world forgets itself as it goes.
struct WorldCache {
  const Engine* engine = nullptr;
  PhysicsWorld* world = nullptr;
};
WorldCache cache;

PhysicsWorld& currentWorld() {
  Engine& e = Engine::current();
  if (cache.engine != &e || !cache.world) cache = {&e, &e.system<PhysicsWorld>()};
  return *cache.world;
}

}  // namespace

void Physics::forget(const PhysicsWorld& world) {
  if (cache.world == &world) cache = {};
}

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
  return currentWorld().gravity();
}

void Physics::setGravity(const glm::vec3& g) {
  currentWorld().setGravity(g);
}

}  // namespace engine
