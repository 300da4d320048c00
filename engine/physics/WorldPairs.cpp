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
  if (!useful) return false;
  if (!related(a.entity->go, b.entity->go)) return true;
  a.nested = b.nested = true;
  return false;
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
    std::vector<Partner>& first = proxyOf(pair->m_pProxy0)->partners;
    std::vector<Partner>& second = proxyOf(pair->m_pProxy1)->partners;
    slots_.resize(static_cast<std::size_t>(getNumOverlappingPairs()));
    slots_[static_cast<std::size_t>(index)] = {static_cast<int>(first.size()),
                                               static_cast<int>(second.size())};
    first.push_back({pair->m_pProxy1, index});
    second.push_back({pair->m_pProxy0, index});
    pair->m_internalTmpValue = 0;  // the step the near phase last saw it
    visits->fresh(*proxyOf(a));
  }
  return pair;
}

// Takes the pair out of one side's partner list; the list's last partner fills its place.
void PairCache::unlink(int pair, int side) {
  const btBroadphasePair* pairs = &getOverlappingPairArray()[0];
  btBroadphaseProxy* owner = side == 0 ? pairs[pair].m_pProxy0 : pairs[pair].m_pProxy1;
  std::vector<Partner>& list = proxyOf(owner)->partners;
  const int at = slots_[static_cast<std::size_t>(pair)][static_cast<std::size_t>(side)];
  list[static_cast<std::size_t>(at)] = list.back();
  list.pop_back();
  if (at == static_cast<int>(list.size())) return;
  const int other = list[static_cast<std::size_t>(at)].pair;
  slots_[static_cast<std::size_t>(other)][pairs[other].m_pProxy0 == owner ? 0 : 1] = at;
}

// Bullet fills the removed pair's place with the array's last pair: its partners learn the move.
void* PairCache::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* d) {
  btBroadphasePair* pair = findPair(a, b);
  if (!pair) return nullptr;
  const int index = static_cast<int>(pair - &getOverlappingPairArray()[0]);
  const int last = getNumOverlappingPairs() - 1;
  // The side whose proxy is `a` first, as the partner lists were always updated.
  const int sideOfA = pair->m_pProxy0 == a ? 0 : 1;
  unlink(index, sideOfA);
  unlink(index, 1 - sideOfA);
  void* result = btHashedOverlappingPairCache::removeOverlappingPair(a, b, d);
  if (index != last) {
    const btBroadphasePair& filled = getOverlappingPairArray()[index];
    const std::array<int, 2> at = slots_[static_cast<std::size_t>(last)];
    slots_[static_cast<std::size_t>(index)] = at;
    proxyOf(filled.m_pProxy0)->partners[static_cast<std::size_t>(at[0])].pair = index;
    proxyOf(filled.m_pProxy1)->partners[static_cast<std::size_t>(at[1])].pair = index;
  }
  slots_.resize(static_cast<std::size_t>(getNumOverlappingPairs()));
  return result;
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* p, btDispatcher* d) {
  std::vector<Partner>& list = proxyOf(p)->partners;
  while (!list.empty()) removeOverlappingPair(p, list.back().proxy, d);
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* p, btDispatcher* d) {
  for (const Partner& x : proxyOf(p)->partners) cleanOverlappingPair(at(x), d);
}

namespace {

// A trigger's own tree: by its layer, or the groups' tree (a group pairs with what any member meets).
int treeIndexOf(const Proxy& p) {
  return p.group ? Broadphase::kGroupTree : std::clamp(p.layer, 0, Broadphase::kGroupTree - 1);
}

const Proxy* ownerOf(void* userPtr) {
  if (!userPtr) return nullptr;
  return static_cast<const Proxy*>(static_cast<btCollisionObject*>(userPtr)->getUserPointer());
}

}  // namespace

btDbvt& Broadphase::triggerTree(int index) {
  std::unique_ptr<btDbvt>& tree = triggerTrees_[index];
  if (!tree) {
    tree = std::make_unique<btDbvt>();
    usedTrees_.insert(std::upper_bound(usedTrees_.begin(), usedTrees_.end(), index), index);
  }
  return *tree;
}

// Bullet's proxy, with its own search held back and done here, over the trigger trees too. A
// trigger gets a proxy of the same kind (and the same kind of id, which orders pair sides) filed in
// its own tree.
btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                           btDispatcher* dispatcher) {
  const Proxy* owner = ownerOf(userPtr);
  if (!owner || !owner->trigger || !(owner->part || owner->group)) {
    const bool deferred = m_deferedcollide;
    m_deferedcollide = true;
    auto* p = static_cast<btDbvtProxy*>(btDbvtBroadphase::createProxy(
        aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher));
    m_deferedcollide = deferred;
    if (!deferred) search(p->leaf, nullptr);
    return p;
  }
  auto* p = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
      btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
  const int index = treeIndexOf(*owner);
  p->stage = kTriggerStage + index;
  p->m_uniqueId = ++m_gid;
  p->leaf = triggerTree(index).insert(btDbvtVolume::FromMM(aabbMin, aabbMax), p);
  p->links[0] = p->links[1] = nullptr;
  search(p->leaf, nullptr);
  return p;
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  auto* p = static_cast<btDbvtProxy*>(proxy);
  if (p->stage < kTriggerStage) {
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    return;
  }
  triggerTree(p->stage - kTriggerStage).remove(p->leaf);
  m_paircache->removeOverlappingPairsContainingProxy(p, dispatcher);
  btAlignedFree(p);
  m_needcleanup = true;
}

// Bullet's update, with its own search of new pairs held back and done here instead. It searches
// when the proxy left the fixed set or its leaf in the dynamic set was refitted (an update that
// counts as done). Triggers are refiled by refileTrigger.
void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
  auto* p = static_cast<btDbvtProxy*>(proxy);
  if (p->stage >= kTriggerStage) {
    refileTrigger(p, aabbMin, aabbMax);
    return;
  }
  const bool wasFixed = p->stage == STAGECOUNT;
  const unsigned done = m_updates_done;
  const bool deferred = m_deferedcollide;
  const btDbvtVolume before = p->leaf->volume;
  m_deferedcollide = true;
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  m_deferedcollide = deferred;
  if (deferred || (!wasFixed && m_updates_done == done)) return;
  // Its leaf already has a pair with every leaf its old box met, as a trigger's has (see
  // refileTrigger), unless one was turned away for a reason that has since gone.
  search(p->leaf, proxyOf(proxy)->nested ? nullptr : &before);
}

namespace {

template <class Callback>
struct LeafTester : btDbvt::ICollide {
  explicit LeafTester(Callback& c) : callback(c) {}
  void Process(const btDbvtNode* leaf) override {
    callback.process(static_cast<btBroadphaseProxy*>(leaf->data));
  }
  Callback& callback;
};

}  // namespace

void Broadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                         btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                         const btVector3& aabbMax) {
  btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
  LeafTester<btBroadphaseRayCallback> tester(rayCallback);
  for (int index : usedTrees_) {
    const btDbvt& tree = *triggerTrees_[index];
    if (!tree.m_root) continue;
    tree.rayTestInternal(tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                         rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack_, tester);
  }
}

void Broadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                          btBroadphaseAabbCallback& callback) {
  btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
  LeafTester<btBroadphaseAabbCallback> tester(callback);
  const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
  for (int index : usedTrees_) {
    const btDbvt& tree = *triggerTrees_[index];
    if (tree.m_root) tree.collideTV(tree.m_root, bounds, tester);
  }
}

// A trigger refiles only once it has left its slack. Its leaf already has a pair with every leaf
// its old box met (whichever of two proxies moved or appeared last searched for the other, and
// pairs are dropped only once their boxes are apart), so only what the new box adds is searched.
void Broadphase::refileTrigger(btDbvtProxy* p, const btVector3& aabbMin, const btVector3& aabbMax) {
  const btDbvtVolume before = p->leaf->volume;
  btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  triggerTree(p->stage - kTriggerStage).update(p->leaf, box);
  p->m_aabbMin = aabbMin;
  p->m_aabbMax = aabbMax;
  m_needcleanup = true;
  search(p->leaf, &before);
}

// The fixed set, the trigger trees of the layers the proxy meets, then the dynamic set. Leaves on
// layers the proxy does not meet are turned away before the pair filter (a ghost's layer may meet
// them; the filter turns it away then). A layer that meets nothing meets no trigger group's member
// either (the matrix is symmetric): a swallowed object falling through the ground has no partners
// to search for.
void Broadphase::search(const btDbvtNode* leaf, const btDbvtVolume* old) {
  const Proxy& me = *proxyOf(static_cast<btBroadphaseProxy*>(leaf->data));
  const std::uint32_t layers = me.group ? PhysicsLayers::kAllLayers : PhysicsLayers::collisionMask(me.layer);
  if (layers == 0) return;
  pairWith(m_sets[1], leaf, old, layers);
  for (int index : usedTrees_)
    if (index == kGroupTree || (layers & PhysicsLayers::maskOf(index)))
      pairWith(*triggerTrees_[index], leaf, old, layers);
  pairWith(m_sets[0], leaf, old, layers);
}

// The leaves of the tree whose boxes meet the leaf's, last child first as Bullet's
// tree-against-tree walk visits them. Children are tested before they are stacked. With `old`,
// leaves that meet it are left out.
void Broadphase::pairWith(const btDbvt& tree, const btDbvtNode* leaf, const btDbvtVolume* old,
                          std::uint32_t layers) {
  const btDbvtNode* root = tree.m_root;
  auto* self = static_cast<btBroadphaseProxy*>(leaf->data);
  const Proxy& me = *proxyOf(self);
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
  // Each node taken off the stack puts at most its two children on, so the stack never holds more
  // than the tree is deep plus one, and no tree is deeper than it has leaves.
  const auto room = static_cast<std::size_t>(tree.m_leaves) + 2;
  if (stack_.size() < room) stack_.resize(std::max<std::size_t>(room, 64));
  const btDbvtNode** stack = stack_.data();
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
    if (meets(n->childs[0])) stack[depth++] = n->childs[0];
    if (meets(n->childs[1])) stack[depth++] = n->childs[1];
  }
}

}  // namespace engine
