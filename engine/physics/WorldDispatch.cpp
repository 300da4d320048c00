#include "engine/physics/WorldInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
[[gnu::always_inline]] inline bool mayTouch(const btBroadphasePair& pair, const Proxy& a, const Proxy& b) {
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

// Whether `g` is a group that keeps all its members from meeting `other`, one of its own rig's
// triggers; the cheap tests first, as most group pairs are with groups that meet their own.
bool ownRigApart(const Proxy& g, const Proxy& other) {
  return g.group && !other.group && g.group->owner && !g.group->owner->meetsOwnTriggers() &&
         groupKeptApart(*g.group, other);
}

// How far inside a sphere trigger's ball the other side's bounds lie whole (their farthest corner
// from its centre), or -1 if they do not. Not for a trigger group: a member the ball holds may
// not have been tested yet. The ball's travel can only shrink this room by as much.
float engulfed(const btBroadphasePair& pair, const Proxy& a, const Proxy& b) {
  if (a.group || b.group) return -1.0f;
  for (int side = 0; side < 2; ++side) {
    const Proxy& t = side == 0 ? a : b;
    if (!t.sphere) continue;
    const btVector3 *lo, *hi;
    boundsOf(side == 0 ? pair.m_pProxy1 : pair.m_pProxy0, side == 0 ? b : a, lo, hi);
    const btVector3 c = (t.boundsLo + t.boundsHi) * 0.5f;
    btVector3 far = (*lo - c).absolute();
    far.setMax((*hi - c).absolute());
    const float r = (t.boundsHi.x() - t.boundsLo.x()) * 0.5f - gContactBreakingThreshold - kEngulfMargin;
    if (r > 0.0f && far.length2() < r * r) return std::max(0.0f, r - far.length());
  }
  return -1.0f;
}

// The pair's spare word holds the travel of its sphere trigger up to which its outcome holds (the
// step stamp has the other half). Margins cover the rounding of the tests and of the travel sum.
// Where pointers are 32 bits (the browser build) the word is the stamp alone: nothing is kept
// there and every such pair is tested, as writing past it would overwrite the next pair.
constexpr bool kPairHasSpareHalf = sizeof(btBroadphasePair::m_internalInfo1) >= sizeof(int) + sizeof(float);

float keptUntil(const btBroadphasePair& pair) {
  if constexpr (!kPairHasSpareHalf) return -1.0f;
  float until;
  std::memcpy(&until, reinterpret_cast<const char*>(&pair.m_internalInfo1) + sizeof(int), sizeof until);
  return until;
}

void keepUntil(btBroadphasePair& pair, float until) {
  if constexpr (!kPairHasSpareHalf) return;
  if (until >= 0.0f) until -= 0.01f + 1e-5f * until;
  std::memcpy(reinterpret_cast<char*>(&pair.m_internalInfo1) + sizeof(int), &until, sizeof until);
}

// A lone sphere trigger (not in a group) is the only kind whose outcomes are kept.
bool keepsOutcomes(const Proxy& p) {
  return p.sphere && p.part;
}

// Whether `ball`, a lone sphere trigger that alone moved this step, still holds the pair's last
// outcome: it has travelled less than that outcome's distance from flipping, and the other side
// can never be the one that moves alone (the kept figure is the ball's own travel).
bool outcomeKept(const btBroadphasePair& pair, const Proxy& ball, const Proxy& other) {
  return !keepsOutcomes(other) && ball.travel < keptUntil(pair);
}

// Two lone sphere triggers: their balls' distance changes by no more than the sum of both sides'
// travels, so the pair keeps its outcome while that sum stays below the kept figure, whichever
// side moves. Only a pair that already has its algorithm: a test could add one, and with it a
// manifold that changes the order in which contacts are read.
bool ballsKept(const btBroadphasePair& pair, const Proxy& a, const Proxy& b) {
  return pair.m_algorithm && a.travel + b.travel < keptUntil(pair);
}

// How far the two balls' sphere test is from flipping: their centres' distance against the sum
// of their radii. Bullet's test clears the manifold and files one point at that distance, or
// none, so this alone decides whether they touch.
float ballsGap(const btBroadphasePair& pair) {
  const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const float r0 = static_cast<const btSphereShape*>(o0->getCollisionShape())->getRadius();
  const float r1 = static_cast<const btSphereShape*>(o1->getCollisionShape())->getRadius();
  const float d = (o0->getWorldTransform().getOrigin() - o1->getWorldTransform().getOrigin()).length();
  return std::fabs(d - r0 - r1);
}

// How far a sphere trigger's ball is from the other side's bounds (it misses them).
float missBy(const btBroadphasePair& pair, const Proxy& ball) {
  const bool first = proxyOf(pair.m_pProxy0) == &ball;
  const btVector3 *lo, *hi;
  boundsOf(first ? pair.m_pProxy1 : pair.m_pProxy0, *proxyOf(first ? pair.m_pProxy1 : pair.m_pProxy0), lo,
           hi);
  const btVector3 c = (ball.boundsLo + ball.boundsHi) * 0.5f;
  btVector3 nearest(std::clamp(c.x(), lo->x(), hi->x()), std::clamp(c.y(), lo->y(), hi->y()),
                    std::clamp(c.z(), lo->z(), hi->z()));
  const float r = (ball.boundsHi.x() - ball.boundsLo.x()) * 0.5f;
  return std::max(0.0f, (nearest - c).length() - r);
}

// A trigger's sphere against a box: whether they meet is all a trigger needs, so one nearest-point
// test replaces the general convex test. It measures what that test measures: the ball against
// the box's inner core grown by its margin (edges and corners rounded by the margin), so contacts
// begin and end where they always did. Solid pairs keep the general algorithm.
class TriggerSphereBox : public btCollisionAlgorithm {
 public:
  TriggerSphereBox(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                   const btCollisionObjectWrapper* b, bool swapped)
      : btCollisionAlgorithm(ci),
        manifold_(m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject())),
        swapped_(swapped) {}
  ~TriggerSphereBox() override { m_dispatcher->releaseManifold(manifold_); }

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo&, btManifoldResult* out) override {
    const btCollisionObjectWrapper* sphereSide = swapped_ ? b : a;
    const btCollisionObjectWrapper* boxSide = swapped_ ? a : b;
    const auto* sphere = static_cast<const btSphereShape*>(sphereSide->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxSide->getCollisionShape());
    const btTransform& boxPose = boxSide->getWorldTransform();
    const btVector3 center = sphereSide->getWorldTransform().getOrigin();
    const btVector3 local = boxPose.invXform(center);
    const btVector3 half = box->getHalfExtentsWithoutMargin();
    const btVector3 nearest(std::clamp(local.x(), -half.x(), half.x()),
                            std::clamp(local.y(), -half.y(), half.y()),
                            std::clamp(local.z(), -half.z(), half.z()));
    out->setPersistentManifold(manifold_);
    const btVector3 gap = local - nearest;
    const float length = gap.length();
    const float distance = length - sphere->getRadius() - box->getMargin();
    static_cast<Dispatcher*>(m_dispatcher)->gap = std::fabs(distance);
    if (distance > manifold_->getContactBreakingThreshold()) {
      if (manifold_->getNumContacts() > 0) manifold_->clearManifold();
      return;
    }
    // The normal points from the box to the sphere's centre (straight up when the centre is inside).
    const btVector3 normalOnBox = boxPose.getBasis() * (length > 1e-6f ? gap / length : btVector3(0, 1, 0));
    const btVector3 onBox = boxPose(nearest) + normalOnBox * box->getMargin();
    const btVector3 onSphere = center - normalOnBox * sphere->getRadius();
    // The point as the result would file it, without its friction and cache lookups (triggers are
    // never solved): the second object's point and normal.
    if (swapped_)
      keep(a, b, -normalOnBox, onSphere, onBox, distance);
    else
      keep(a, b, normalOnBox, onBox, onSphere, distance);
  }
  // Ids go by the manifold's own order of the objects, which the result may have the other way.
  void keep(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const btVector3& normalOnB,
            const btVector3& onB, const btVector3& onA, float distance) {
    // The manifold holds this pair's one point from the last test, or none: a kept point is
    // rewritten in place.
    if (manifold_->getNumContacts() == 1) {
      btManifoldPoint& kept = manifold_->getContactPoint(0);
      kept.m_normalWorldOnB = normalOnB;
      kept.m_distance1 = distance;
      kept.m_positionWorldOnA = onA;
      kept.m_positionWorldOnB = onB;
      fileIds(kept, a, b);
      return;
    }
    manifold_->clearManifold();
    btManifoldPoint pt(btVector3(0, 0, 0), btVector3(0, 0, 0), normalOnB, distance);
    pt.m_positionWorldOnA = onA;
    pt.m_positionWorldOnB = onB;
    fileIds(pt, a, b);
    manifold_->addManifoldPoint(pt);
  }
  void fileIds(btManifoldPoint& pt, const btCollisionObjectWrapper* a,
               const btCollisionObjectWrapper* b) const {
    const bool same = manifold_->getBody0() == a->getCollisionObject();
    const btCollisionObjectWrapper* first = same ? a : b;
    const btCollisionObjectWrapper* second = same ? b : a;
    pt.m_partId0 = first->m_partId;
    pt.m_index0 = first->m_index;
    pt.m_partId1 = second->m_partId;
    pt.m_index1 = second->m_index;
  }
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1.0f;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override { manifolds.push_back(manifold_); }

 private:
  btPersistentManifold* manifold_;
  bool swapped_;
};

// A compound without a tree of children (a trigger group whose members move every step) against a
// ball. Bullet's test takes every child in turn: the pair filter, the child's pose and bounds. When
// no child keeps an algorithm from an earlier test and no child ball's bounds reach the other
// ball's, that test would create and free nothing and report nothing, so it is skipped; the
// child bounds are Bullet's own (the compound's pose times the child's centre, grown by the
// radius), checked with a little more room.
class CompoundBall : public btCompoundCollisionAlgorithm {
 public:
  using btCompoundCollisionAlgorithm::btCompoundCollisionAlgorithm;

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo& info, btManifoldResult* out) override {
    if (idle(m_isSwapped ? b : a, m_isSwapped ? a : b, out->m_closestPointDistanceThreshold)) return;
    btCompoundCollisionAlgorithm::processCollision(a, b, info, out);
  }

 private:
  bool idle(const btCollisionObjectWrapper* compoundSide, const btCollisionObjectWrapper* ballSide,
            float threshold) const {
    const auto* compound = static_cast<const btCompoundShape*>(compoundSide->getCollisionShape());
    const int n = compound->getNumChildShapes();
    if (compound->getDynamicAabbTree() || compound->getUpdateRevision() != m_compoundShapeRevision ||
        m_childCollisionAlgorithms.size() != n)
      return false;
    for (int i = 0; i < n; ++i)
      if (m_childCollisionAlgorithms[i]) return false;
    const float r = static_cast<const btSphereShape*>(ballSide->getCollisionShape())->getRadius();
    const btVector3& c = ballSide->getWorldTransform().getOrigin();
    const btVector3 reach(r, r, r);
    const btVector3 lo = c - reach, hi = c + reach;
    const btTransform& pose = compoundSide->getWorldTransform();
    const float room = threshold + 1e-3f;
    for (int i = 0; i < n; ++i) {
      const btCollisionShape* child = compound->getChildShape(i);
      if (child->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return false;
      const float e = static_cast<const btSphereShape*>(child)->getRadius() + room;
      const btVector3 at = pose(compound->getChildTransform(i).getOrigin());
      const btVector3 extent(e, e, e);
      if (TestAabbAgainstAabb2(at - extent, at + extent, lo, hi)) return false;
    }
    return true;
  }
};
static_assert(sizeof(CompoundBall) == sizeof(btCompoundCollisionAlgorithm),
              "it lives in the dispatcher's pool of algorithms");

}  // namespace

btCollisionAlgorithm* CompoundBallFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                 const btCollisionObjectWrapper* a,
                                                                 const btCollisionObjectWrapper* b) {
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CompoundBall));
  return new (memory) CompoundBall(ci, a, b, m_swapped);
}

btCollisionAlgorithm* TriggerSphereBoxFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                     const btCollisionObjectWrapper* a,
                                                                     const btCollisionObjectWrapper* b) {
  if (!proxyOf(a->getCollisionObject())->trigger && !proxyOf(b->getCollisionObject())->trigger)
    return general->CreateCollisionAlgorithm(ci, a, b);
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerSphereBox));
  return new (memory) TriggerSphereBox(ci, a, b, m_swapped);
}

btPersistentManifold* Dispatcher::getNewManifold(const btCollisionObject* a, const btCollisionObject* b) {
  btPersistentManifold* m = btCollisionDispatcher::getNewManifold(a, b);
  if (!proxyOf(a)->trigger && !proxyOf(b)->trigger) solids.added(m);
  return m;
}

void Dispatcher::releaseManifold(btPersistentManifold* m) {
  solids.released(m);
  btCollisionDispatcher::releaseManifold(m);
}

void SolidManifolds::released(btPersistentManifold* m) {
  unsorted_ = true;
  if (auto it = std::find(list_.begin(), list_.end(), m); it != list_.end()) list_.erase(it);
}

void SolidManifolds::sort() {
  if (!unsorted_) return;
  unsorted_ = false;
  std::sort(list_.begin(), list_.end(), [](const btPersistentManifold* x, const btPersistentManifold* y) {
    return x->m_index1a < y->m_index1a;
  });
}

// Trigger pairs are tested whatever Bullet thinks of the bodies' activity: a trigger must see a
// sleeping body.
bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  if (proxyOf(a)->trigger || proxyOf(b)->trigger) return true;
  return btCollisionDispatcher::needsCollision(a, b);
}

// Only the pairs of proxies that moved or got a new pair: a pair whose sides did neither would keep
// its contacts anyway (nearCallback leaves unmoved trigger pairs alone, and a solid pair needs a
// moving or simulated side to exist). Each pair is seen once a step.
void Dispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info,
                                           btDispatcher*) {
  for (Body* b : *awake)
    if (btBroadphaseProxy* bp = b->object->getBroadphaseHandle()) visit(*cache, bp, info);
  std::vector<Proxy*>& list = visits->proxies;
  for (Proxy* p : list) {
    if (p->movedStep != step && !p->fresh) continue;
    btCollisionObject* o = p->part    ? p->part->object.get()
                           : p->group ? p->group->object.get()
                                      : static_cast<btCollisionObject*>(p->body->object.get());
    if (btBroadphaseProxy* bp = o->getBroadphaseHandle()) visit(*cache, bp, info);
  }
  // Keep the proxies placed for a later step (a body's triggers, posed after the simulation).
  std::size_t kept = 0;
  for (Proxy* p : list) {
    p->fresh = false;
    if (p->movedStep > step)
      list[kept++] = p;
    else
      p->listed = false;
  }
  list.resize(kept);
}

// A moved sphere trigger's kept outcomes are checked here, as nearCallback would, without
// looking the pair's two sides up again: most of such a trigger's partners are kept.
// A trigger that is only here for a new pair (it has not moved) has its other pairs tested only
// where the other side moved. An old one whose sides have both stayed put since its last visit is
// as it was then: with an algorithm nearCallback leaves it at once, and without one its sides
// were apart (a trigger pair that may touch gets one). Not a group's: its pairs may also turn on
// whether the group keeps its members from a trigger of its own rig.
void Dispatcher::visit(btOverlappingPairCache& cache, btBroadphaseProxy* bp, const btDispatcherInfo& info) {
  const int stamp = static_cast<int>(step);
  auto& pairs = static_cast<PairCache&>(cache);
  const Proxy& me = *proxyOf(bp);
  if (!me.group && !moved(me, step)) {
    for (const Partner& x : me.partners) {
      btBroadphasePair& pair = pairs.at(x);
      if (pair.m_internalTmpValue == stamp) continue;
      const bool old = pair.m_internalTmpValue != 0;  // 0: new since the last test
      pair.m_internalTmpValue = stamp;
      if (old && !pair.m_algorithm) {
        const Proxy& them = *proxyOf(x.proxy);
        if ((me.trigger || them.trigger) && !them.group && !moved(them, step)) continue;
      }
      nearCallback(pair, *this, info);
    }
    return;
  }
  const bool ball = keepsOutcomes(me);
  for (const Partner& x : me.partners) {
    btBroadphasePair& pair = pairs.at(x);
    if (pair.m_internalTmpValue == stamp) continue;
    pair.m_internalTmpValue = stamp;
    if (ball && me.travel < keptUntil(pair)) {
      const Proxy& them = *proxyOf(x.proxy);
      if (keepsOutcomes(them) ? ballsKept(pair, me, them) : !moved(them, step) && outcomeKept(pair, me, them))
        continue;
    }
    nearCallback(pair, *this, info);
  }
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

// nearCallback for a pair of two lone sphere triggers, which keep their outcomes by both travels.
void Dispatcher::ballsNearCallback(btBroadphasePair& pair, const Proxy& a, const Proxy& b,
                                   btCollisionDispatcher& d, const btDispatcherInfo& info) {
  auto& self = static_cast<Dispatcher&>(d);
  if (ballsKept(pair, a, b)) return;
  keepUntil(pair, -1.0f);
  if (!mayTouch(pair, a, b)) {
    if (!pair.m_algorithm) return;
    btManifoldArray& manifolds = self.manifoldsOf(pair);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
  } else if (!pair.m_algorithm || engulfed(pair, a, b) < 0.0f || !self.manifoldTouches(pair)) {
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
  }
  if (pair.m_algorithm) keepUntil(pair, a.travel + b.travel + ballsGap(pair));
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
  if (!a->trigger && !b->trigger) {
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
    return;
  }
  const bool movedA = moved(*a, self.step), movedB = moved(*b, self.step);
  if (pair.m_algorithm && !movedA && !movedB) return;
  if (keepsOutcomes(*a) && keepsOutcomes(*b)) {
    ballsNearCallback(pair, *a, *b, d, info);
    return;
  }
  // A sphere trigger that alone moved keeps the pair's outcome (touching, or apart, with or
  // without a test so far) while it has travelled less than the outcome's distance from flipping,
  // measured at the last test. Only where the other side can never be the one that moves alone:
  // the kept figure is one side's own travel.
  const Proxy* ball = movedA != movedB ? (movedA ? a : b) : nullptr;
  if (ball && !keepsOutcomes(*ball)) ball = nullptr;
  if (const Proxy* other = ball == a ? b : a; ball && keepsOutcomes(*other)) ball = nullptr;
  if (ball && outcomeKept(pair, *ball, ball == a ? *b : *a)) return;
  keepUntil(pair, -1.0f);
  if (!mayTouch(pair, *a, *b)) {
    if (pair.m_algorithm) {
      btManifoldArray& manifolds = self.manifoldsOf(pair);
      for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
    if (ball) keepUntil(pair, ball->travel + missBy(pair, *ball));
    return;
  }
  // Held whole, it stays so (and its point touching) while the ball travels less than the room.
  if (pair.m_algorithm) {
    if (const float room = engulfed(pair, *a, *b); room >= 0.0f && self.manifoldTouches(pair)) {
      if (ball) keepUntil(pair, ball->travel + room);
      return;
    }
  }
  // A group against a trigger of its own rig it must not meet (a snake's body and its own head,
  // which overlap all the time): no member would pass the child filter, so the compound's walk
  // over every child is skipped. An algorithm left from before the rig changed goes with its
  // contacts.
  if (ownRigApart(*a, *b) || ownRigApart(*b, *a)) {
    if (pair.m_algorithm) {
      pair.m_algorithm->~btCollisionAlgorithm();
      d.freeCollisionAlgorithm(pair.m_algorithm);
      pair.m_algorithm = nullptr;
    }
    return;
  }
  self.gap = -1.0f;
  btCollisionDispatcher::defaultNearCallback(pair, d, info);
  // Only a box of its own has had its one test: a compound's children have had one each.
  const btCollisionObject* other =
      static_cast<const btCollisionObject*>((ball == a ? pair.m_pProxy1 : pair.m_pProxy0)->m_clientObject);
  if (ball && self.gap >= 0.0f && other->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE)
    keepUntil(pair, ball->travel + self.gap);
}

}  // namespace engine
