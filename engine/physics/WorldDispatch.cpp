#include "engine/physics/WorldInternal.h"

#include <algorithm>

namespace engine {
namespace {

bool moved(const Proxy& p, std::uint32_t step) {
  return p.motion == Motion::Dynamic || p.movedStep == step;
}

// Bounds that hold the shape now: a trigger's own, anything else's broadphase box (filed tight,
// and refreshed every step for simulated bodies).
void boundsOf(const btBroadphaseProxy* bp, const Proxy& p, const btVector3*& lo, const btVector3*& hi) {
  if (p.trigger) {
    lo = &p.boundsLo;
    hi = &p.boundsHi;
  } else {
    lo = &bp->m_aabbMin;
    hi = &bp->m_aabbMax;
  }
}

// False only if the shapes cannot touch: their bounds are apart, or a sphere trigger's ball
// misses the other's bounds.
bool mayTouch(const btBroadphasePair& pair, const Proxy& a, const Proxy& b) {
  const btVector3 *lo0, *hi0, *lo1, *hi1;
  boundsOf(pair.m_pProxy0, a, lo0, hi0);
  boundsOf(pair.m_pProxy1, b, lo1, hi1);
  if (!TestAabbAgainstAabb2(*lo0, *hi0, *lo1, *hi1)) return false;
  for (int side = 0; side < 2; ++side) {
    const Proxy& t = side == 0 ? a : b;
    if (!t.sphere) continue;
    const btVector3& lo = side == 0 ? *lo1 : *lo0;
    const btVector3& hi = side == 0 ? *hi1 : *hi0;
    const btVector3 c = (t.boundsLo + t.boundsHi) * 0.5f;
    btVector3 nearest(std::clamp(c.x(), lo.x(), hi.x()), std::clamp(c.y(), lo.y(), hi.y()),
                      std::clamp(c.z(), lo.z(), hi.z()));
    const float r = (t.boundsHi.x() - t.boundsLo.x()) * 0.5f;  // radius and contact threshold
    if ((nearest - c).length2() > r * r) return false;
  }
  return true;
}

// True if a sphere trigger's ball holds the other side's bounds whole, well inside.
bool engulfs(const btBroadphasePair& pair, const Proxy& a, const Proxy& b) {
  for (int side = 0; side < 2; ++side) {
    const Proxy& t = side == 0 ? a : b;
    if (!t.sphere) continue;
    const btVector3 *lo, *hi;
    boundsOf(side == 0 ? pair.m_pProxy1 : pair.m_pProxy0, side == 0 ? b : a, lo, hi);
    const btVector3 c = (t.boundsLo + t.boundsHi) * 0.5f;
    btVector3 far = (*lo - c).absolute();
    far.setMax((*hi - c).absolute());
    const float r = (t.boundsHi.x() - t.boundsLo.x()) * 0.5f - gContactBreakingThreshold - kEngulfMargin;
    if (r > 0.0f && far.length2() < r * r) return true;
  }
  return false;
}

}  // namespace

// Trigger pairs are tested whatever Bullet thinks of the bodies' activity: a trigger must see a
// sleeping body.
bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  if (proxyOf(a)->trigger || proxyOf(b)->trigger) return true;
  return btCollisionDispatcher::needsCollision(a, b);
}

btManifoldArray& Dispatcher::manifoldsOf(btBroadphasePair& pair) {
  scratch.resize(0);
  pair.m_algorithm->getAllContactManifolds(scratch);
  return scratch;
}

bool Dispatcher::manifoldTouches(btBroadphasePair& pair) {
  manifoldsOf(pair);
  for (int i = 0; i < scratch.size(); ++i)
    for (int j = 0; j < scratch[i]->getNumContacts(); ++j)
      if (scratch[i]->getContactPoint(j).getDistance() <= 0.0f) return true;
  return false;
}

// A trigger pair whose two sides have not moved since it was last tested keeps its contacts:
// triggers resting among resting bodies cost nothing. A trigger pair whose bounds are apart
// touches nothing, whatever its manifold held. One that a sphere trigger holds whole touches for
// sure: once its manifold says so, the shape test is skipped and the touching point kept.
void Dispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                              const btDispatcherInfo& info) {
  auto& self = static_cast<Dispatcher&>(d);
  const Proxy* a = proxyOf(pair.m_pProxy0);
  const Proxy* b = proxyOf(pair.m_pProxy1);
  if (a->trigger || b->trigger) {
    if (pair.m_algorithm && !moved(*a, self.step) && !moved(*b, self.step)) return;
    if (!mayTouch(pair, *a, *b)) {
      if (pair.m_algorithm) {
        btManifoldArray& manifolds = self.manifoldsOf(pair);
        for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
      }
      return;
    }
    if (pair.m_algorithm && engulfs(pair, *a, *b) && self.manifoldTouches(pair)) return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

}  // namespace engine
