#include "engine/physics/WorldInternal.h"

#include <algorithm>

namespace engine {
namespace {

bool related(const GameObject* a, const GameObject* b) {
  for (const Transform* t = a->transform()->parent(); t; t = t->parent())
    if (t->gameObject() == b) return true;
  for (const Transform* t = b->transform()->parent(); t; t = t->parent())
    if (t->gameObject() == a) return true;
  return false;
}

// Which pairs the broadphase keeps. Only pairs that can produce a contact event or a push exist,
// so thousands of resting bodies on a static ground make no pairs at all.
bool pairAllowed(const Proxy& a, const Proxy& b) {
  if (a.entity == b.entity || a.ghost || b.ghost) return false;
  if (!PhysicsLayers::collides(a.layer, b.layer)) return false;
  if (a.trigger || b.trigger) return true;
  bool useful = a.motion == Motion::Dynamic || b.motion == Motion::Dynamic ||
                (a.motion == Motion::Moving && b.motion == Motion::Parked) ||
                (a.motion == Motion::Parked && b.motion == Motion::Moving);
  // Solid colliders of one hierarchy do not push each other (a car's parts, a platform's rider).
  return useful && !related(a.entity->go, b.entity->go);
}

void unlink(btBroadphaseProxy* from, btBroadphaseProxy* partner) {
  std::vector<btBroadphaseProxy*>& list = proxyOf(from)->partners;
  auto it = std::find(list.begin(), list.end(), partner);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  return pairAllowed(*proxyOf(p0), *proxyOf(p1));
}

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  int before = getNumOverlappingPairs();
  btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
  if (pair && getNumOverlappingPairs() != before) {
    proxyOf(a)->partners.push_back(b);
    proxyOf(b)->partners.push_back(a);
    pair->m_internalTmpValue = 0;  // the step the near phase last saw it
    visits->fresh(*proxyOf(a));
  }
  return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* d) {
  if (!findPair(a, b)) return nullptr;
  unlink(a, b);
  unlink(b, a);
  return btHashedOverlappingPairCache::removeOverlappingPair(a, b, d);
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* p, btDispatcher* d) {
  std::vector<btBroadphaseProxy*>& list = proxyOf(p)->partners;
  while (!list.empty()) removeOverlappingPair(p, list.back(), d);
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* p, btDispatcher* d) {
  for (btBroadphaseProxy* other : proxyOf(p)->partners)
    if (btBroadphasePair* pair = findPair(p, other)) cleanOverlappingPair(*pair, d);
}

}  // namespace engine
