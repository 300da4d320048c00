#include "engine/physics/WorldInternal.h"

#include <algorithm>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace engine {
namespace {

bool related(const GameObject* a, const GameObject* b) {
  for (const Transform* t = a->transform()->parent(); t; t = t->parent())
    if (t->gameObject() == b) return true;
  for (const Transform* t = b->transform()->parent(); t; t = t->parent())
    if (t->gameObject() == a) return true;
  return false;
}

std::uint32_t layersOf(const Proxy& p) {
  return p.group ? p.group->layers : PhysicsLayers::maskOf(p.layer);
}

// Which pairs the broadphase keeps. Only pairs that can produce a contact event or a push exist,
// so thousands of resting bodies on a static ground make no pairs at all. A trigger group pairs
// with what any member meets; its members are sorted out by childPairAllowed.
bool pairAllowed(const Proxy& a, const Proxy& b) {
  if (a.group || b.group) {
    if (a.ghost || b.ghost) return false;
    if (a.group) return (a.group->meets & layersOf(b)) != 0;
    return (b.group->meets & layersOf(a)) != 0;
  }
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
  std::vector<Partner>& list = proxyOf(from)->partners;
  auto it = std::find_if(list.begin(), list.end(), [&](const Partner& x) { return x.proxy == partner; });
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}

void repoint(btBroadphaseProxy* of, int from, int to) {
  for (Partner& x : proxyOf(of)->partners)
    if (x.pair == from) {
      x.pair = to;
      return;
    }
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  return pairAllowed(*proxyOf(p0), *proxyOf(p1));
}

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  int before = getNumOverlappingPairs();
  btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
  if (pair && getNumOverlappingPairs() != before) {
    const int index = static_cast<int>(pair - &getOverlappingPairArray()[0]);
    proxyOf(a)->partners.push_back({b, index});
    proxyOf(b)->partners.push_back({a, index});
    pair->m_internalTmpValue = 0;  // the step the near phase last saw it
    visits->fresh(*proxyOf(a));
  }
  return pair;
}

// Bullet fills the removed pair's place with the array's last pair: its partners learn the move.
void* PairCache::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* d) {
  btBroadphasePair* pair = findPair(a, b);
  if (!pair) return nullptr;
  const int index = static_cast<int>(pair - &getOverlappingPairArray()[0]);
  const int last = getNumOverlappingPairs() - 1;
  unlink(a, b);
  unlink(b, a);
  void* result = btHashedOverlappingPairCache::removeOverlappingPair(a, b, d);
  if (index != last) moved(last, index);
  return result;
}

void PairCache::moved(int from, int to) {
  const btBroadphasePair& pair = getOverlappingPairArray()[to];
  repoint(pair.m_pProxy0, from, to);
  repoint(pair.m_pProxy1, from, to);
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* p, btDispatcher* d) {
  std::vector<Partner>& list = proxyOf(p)->partners;
  while (!list.empty()) removeOverlappingPair(p, list.back().proxy, d);
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* p, btDispatcher* d) {
  for (const Partner& x : proxyOf(p)->partners) cleanOverlappingPair(at(x), d);
}

// Bullet's update, with its own search of new pairs held back and done here instead. It searches
// when the proxy left the fixed set or its leaf in the dynamic set was refitted (an update that
// counts as done). Triggers are refiled by refileFixed.
void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
  auto* p = static_cast<btDbvtProxy*>(proxy);
  if (proxyOf(proxy)->trigger && !m_deferedcollide) {
    refileFixed(p, aabbMin, aabbMax);
    return;
  }
  const bool wasFixed = p->stage == STAGECOUNT;
  const unsigned done = m_updates_done;
  const bool deferred = m_deferedcollide;
  m_deferedcollide = true;
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  m_deferedcollide = deferred;
  if (deferred || (!wasFixed && m_updates_done == done)) return;
  pairWith(m_sets[1].m_root, p->leaf, nullptr);
  pairWith(m_sets[0].m_root, p->leaf, nullptr);
}

namespace {

void unlist(btDbvtProxy* item, btDbvtProxy*& list) {
  if (item->links[0])
    item->links[0]->links[1] = item->links[1];
  else
    list = item->links[1];
  if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

void enlist(btDbvtProxy* item, btDbvtProxy*& list) {
  item->links[0] = nullptr;
  item->links[1] = list;
  if (list) list->links[0] = item;
  list = item;
}

}  // namespace

// A trigger refiles only once it has left its slack, so it is not worth a place among the
// proxies that move every step: Bullet would take it from the fixed tree to the moving one and
// back at the next step, two removes and two inserts. It is refitted in the fixed tree instead.
// Its leaf already has a pair with every leaf its old box met (whichever of two proxies moved or
// appeared last searched for the other, and pairs are dropped only once their boxes are apart),
// so only what the new box adds is searched.
void Broadphase::refileFixed(btDbvtProxy* p, const btVector3& aabbMin, const btVector3& aabbMax) {
  const btDbvtVolume before = p->leaf->volume;
  btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  if (p->stage == STAGECOUNT) {
    m_sets[1].update(p->leaf, box);
  } else {
    unlist(p, m_stageRoots[p->stage]);
    m_sets[0].remove(p->leaf);
    p->leaf = m_sets[1].insert(box, p);
    p->stage = STAGECOUNT;
    enlist(p, m_stageRoots[STAGECOUNT]);
  }
  p->m_aabbMin = aabbMin;
  p->m_aabbMax = aabbMax;
  m_needcleanup = true;
  pairWith(m_sets[1].m_root, p->leaf, &before);
  pairWith(m_sets[0].m_root, p->leaf, &before);
}

// The leaves of the tree under `root` whose boxes meet the leaf's, last child first as Bullet's
// tree-against-tree walk visits them. Children are tested before they are stacked. With `old`,
// leaves that meet it are left out. Leaves on layers the proxy does not meet are turned away
// before the pair filter (a ghost's layer may meet them; the filter turns it away then).
void Broadphase::pairWith(const btDbvtNode* root, const btDbvtNode* leaf, const btDbvtVolume* old) {
  auto* self = static_cast<btBroadphaseProxy*>(leaf->data);
  const Proxy& me = *proxyOf(self);
  const std::uint32_t layers = me.group ? PhysicsLayers::kAllLayers : PhysicsLayers::collisionMask(me.layer);
  // A layer that meets nothing meets no trigger group's member either (the matrix is symmetric): a
  // swallowed object falling through the ground has no partners to search for.
  if (layers == 0) return;
  const btVector3 lo = leaf->volume.Mins(), hi = leaf->volume.Maxs();
#if defined(__SSE2__)
  // Three axes at once: the walk tests tens of nodes for every leaf it finds.
  const __m128 loV = _mm_loadu_ps(lo.m_floats), hiV = _mm_loadu_ps(hi.m_floats);
  const auto meets = [loV, hiV](const btDbvtNode* n) {
    const __m128 a = _mm_loadu_ps(n->volume.Mins().m_floats);
    const __m128 b = _mm_loadu_ps(n->volume.Maxs().m_floats);
    return (_mm_movemask_ps(_mm_and_ps(_mm_cmple_ps(a, hiV), _mm_cmpge_ps(b, loV))) & 7) == 7;
  };
#else
  const auto meets = [&](const btDbvtNode* n) {
    const btVector3& a = n->volume.Mins();
    const btVector3& b = n->volume.Maxs();
    return a.x() <= hi.x() && b.x() >= lo.x() && a.y() <= hi.y() && b.y() >= lo.y() && a.z() <= hi.z() &&
           b.z() >= lo.z();
  };
#endif
  if (!root || !meets(root)) return;
  if (stack_.size() < 64) stack_.resize(64);
  const btDbvtNode** stack = stack_.data();
  std::size_t room = stack_.size();
  std::size_t depth = 0;
  stack[depth++] = root;
  while (depth > 0) {
    const btDbvtNode* n = stack[--depth];
    if (n->isleaf()) {
      if (n == leaf) continue;
      // Every leaf met counts, as in Bullet's own search: the count sets how many old pairs the
      // broadphase checks for separation at its next update (at least a tenth of them anyway).
      ++m_newpairs;
      if (old && Intersect(n->volume, *old)) continue;
      auto* other = static_cast<btBroadphaseProxy*>(n->data);
      const Proxy& them = *proxyOf(other);
      if (!them.group && !(layers & PhysicsLayers::maskOf(them.layer))) continue;
      if (pairAllowed(them, me)) m_paircache->addOverlappingPair(other, self);
      continue;
    }
    if (depth + 2 > room) {
      stack_.resize(room * 2);
      stack = stack_.data();
      room = stack_.size();
    }
    if (meets(n->childs[0])) stack[depth++] = n->childs[0];
    if (meets(n->childs[1])) stack[depth++] = n->childs[1];
  }
}

}  // namespace engine
