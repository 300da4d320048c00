/*
 * Answers sphere overlaps, raycasts and counts from the current state of the physics world. Both
 * spatial queries first flush pending rebuilds, so they see changes made since the last step, then
 * filter proxies by ghost, layer and trigger before naming colliders. A body made of several
 * colliders is resolved to the child that was met, through indices shared by its children and
 * infos.
 */
#include "engine/physics/WorldInternal.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Touching counts as meeting. For a box, the centre is moved into box space and clamped to the
// extents: half extent 1, centre (3, 0, 0) and radius 2 give nearest point (1, 0, 0) and 4 <= 4, a
// hit.
bool sphereMeets(const ShapeInfo& s, const btTransform& world, const btVector3& center, float radius) {
  if (s.kind == Collider::Shape::Sphere) {
    float r = radius + s.radius;
    return (world.getOrigin() - center).length2() <= r * r;
  }
  btVector3 local = world.invXform(center);
  btVector3 nearest(std::clamp(local.x(), -s.half.x, s.half.x), std::clamp(local.y(), -s.half.y, s.half.y),
                    std::clamp(local.z(), -s.half.z, s.half.z));
  return (local - nearest).length2() <= radius * radius;
}

}  // namespace

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius,
                                                   std::uint32_t layerMask, bool includeTriggers) {
  std::vector<Collider*> out;
  if (!std::isfinite(radius) || !std::isfinite(center.x) || !std::isfinite(center.y) ||
      !std::isfinite(center.z)) {
    Log::warning("overlapSphere: ignoring a query with a center or radius that is not finite");
    return out;
  }
  // A negative radius acts as its absolute value.
  radius = std::fabs(radius);
  Impl& m = *impl_;
  m.flushDirty();
  struct Candidates : btBroadphaseAabbCallback {
    std::vector<const Proxy*> found;
    bool process(const btBroadphaseProxy* p) override {
      found.push_back(proxyOf(p));
      return true;
    }
  } candidates;
  btVector3 c = toBt(center), r(radius, radius, radius);
  // The tree compares boxes only, so it also returns proxies near the sphere's corners;
  // sphereMeets then decides exactly.
  m.broadphase.aabbTest(c - r, c + r, candidates);
  for (const Proxy* p : candidates.found) {
    // The shift binds tighter than the &: mask 0b101 accepts layers 0 and 2 and refuses 1.
    if (p->ghost || !(layerMask >> p->layer & 1u) || (p->trigger && !includeTriggers)) continue;
    if (p->part) {
      if (sphereMeets(p->part->info, p->part->object->getWorldTransform(), c, radius))
        out.push_back(p->part->collider);
      continue;
    }
    const Body& b = *p->body;
    const btTransform& t = b.object->getWorldTransform();
    for (std::size_t i = 0; i < b.children.size(); ++i)
      if (sphereMeets(b.infos[i], t * b.infos[i].local, c, radius)) out.push_back(b.children[i]);
  }
  // Sorting by id makes the order independent of the tree walk, and puts repeats side by side, as
  // unique needs.
  std::sort(out.begin(), out.end(),
            [](Collider* x, Collider* y) { return x->instanceId() < y->instanceId(); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit* hit, std::uint32_t layerMask, bool includeTriggers) {
  float len = glm::length(direction);
  // The negated comparison also refuses a NaN distance. The direction need not be unit length.
  if (!std::isfinite(len) || len <= 0.0f || !(maxDistance > 0.0f)) return false;
  // An infinite ray would give an end point with infinite or NaN coordinates.
  if (!std::isfinite(maxDistance)) maxDistance = 1e6f;
  Impl& m = *impl_;
  m.flushDirty();
  btVector3 from = toBt(origin), to = toBt(origin + direction / len * maxDistance);
  struct Closest : btCollisionWorld::ClosestRayResultCallback {
    Closest(const btVector3& f, const btVector3& t) : ClosestRayResultCallback(f, t) {}
    std::uint32_t mask = 0;
    bool triggers = true;
    int child = -1;
    bool needsCollision(btBroadphaseProxy* p) const override {
      const Proxy* x = proxyOf(p);
      return !x->ghost && (mask >> x->layer & 1u) && (triggers || !x->trigger);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      // For a compound, Bullet reports the child's index here; a single shape has no such info and
      // gives -1. Bullet calls this only for hits nearer than the last, so child stays in step
      // with the closest hit.
      child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
  } cb(from, to);
  cb.mask = layerMask;
  cb.triggers = includeTriggers;
  m.world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  Collider* col = Impl::colliderOf(*proxyOf(cb.m_collisionObject), cb.child);
  // hit is written only on success and may be null.
  if (!col) return false;
  if (hit) {
    hit->collider = col;
    hit->point = toGl(cb.m_hitPointWorld);
    hit->normal = toGl(cb.m_hitNormalWorld.normalized());
    // The fraction runs along the whole ray: 0.25 of a 40 unit ray is a distance of 10.
    hit->distance = cb.m_closestHitFraction * maxDistance;
  }
  return true;
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
  Stats s;
  for (const Watch& w : impl_->watch) {
    const Entity* e = w.entity;
    // Grouped triggers count one by one, since the walk goes over parts and not over collision
    // objects.
    for (const auto& p : e->parts) {
      if (p->proxy.trigger)
        ++s.triggers;
      else if (p->proxy.motion == Motion::Moving)
        ++s.kinematicBodies;
      else
        ++s.staticColliders;
    }
    if (!e->body) continue;
    switch (e->body->proxy.motion) {
      case Motion::Dynamic:
        ++(e->body->object->isActive() ? s.awakeBodies : s.sleepingBodies);
        break;
      // Parked bodies count as sleeping whatever Bullet's activation state says.
      case Motion::Parked:
        ++s.sleepingBodies;
        break;
      case Motion::Moving:
        ++s.kinematicBodies;
        break;
      case Motion::Static:
        break;
    }
  }
  // An active slot counts only while its contact is Live.
  for (std::uint32_t slot : impl_->active)
    if (impl_->contacts[slot].state == ContactState::Live) ++s.touchingPairs;
  return s;
}

}  // namespace engine
