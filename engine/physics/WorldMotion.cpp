#include "engine/physics/WorldInternal.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Static, trigger and parked objects: in the broadphase, outside the simulated object list.
void PhysicsWorld::Impl::attachLoose(btCollisionObject& o) {
  o.setIslandTag(-1);
  o.setCompanionId(-1);
  o.forceActivationState(ISLAND_SLEEPING);
  if (Proxy* p = proxyOf(&o); p->trigger && (p->part || p->group)) {
    fileTrigger(*p, o);
    return;
  }
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  o.setBroadphaseHandle(
      broadphase.createProxy(lo, hi, o.getCollisionShape()->getShapeType(), &o, 1, -1, &dispatcher));
  world.updateSingleAabb(&o);  // adds the contact threshold, as for simulated objects
}

// Bounds as the world would file them (with the contact threshold), plus slack; the broadphase
// hears of a trigger only when these bounds leave its filed box.
void PhysicsWorld::Impl::fileTrigger(Proxy& p, btCollisionObject& o) {
  btVector3 lo, hi;
  const btCollisionShape* shape = o.getCollisionShape();
  if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    // The sphere's own bounds, without the two calls through its vtable: a trigger is filed every
    // step its object moves.
    const float r = static_cast<const btSphereShape*>(shape)->getRadius();
    const btVector3 extent(r, r, r);
    lo = o.getWorldTransform().getOrigin() - extent;
    hi = o.getWorldTransform().getOrigin() + extent;
  } else {
    shape->getAabb(o.getWorldTransform(), lo, hi);
  }
  btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  lo -= threshold;
  hi += threshold;
  const btVector3 wasLo = p.boundsLo, wasHi = p.boundsHi;
  p.travel += ((lo + hi) - (wasLo + wasHi)).length() * 0.5f +
              std::fabs((hi.x() - lo.x()) - (wasHi.x() - wasLo.x())) * 0.5f;
  p.boundsLo = lo;
  p.boundsHi = hi;
  btBroadphaseProxy* bp = o.getBroadphaseHandle();
  if (bp && lo.x() >= p.filedLo.x() && lo.y() >= p.filedLo.y() && lo.z() >= p.filedLo.z() &&
      hi.x() <= p.filedHi.x() && hi.y() <= p.filedHi.y() && hi.z() <= p.filedHi.z())
    return;
  // Only a trigger that leaves its box needs its last move's size.
  const btVector3 shift = (lo - wasLo).absolute();
  const btVector3 grow = (hi - wasHi).absolute();
  btVector3 half = (hi - lo) * 0.5f;
  const float size = half[half.maxAxis()];
  float s = std::max(kSlackMin, kSlackShare * size);
  if (bp)
    s = std::max(s, std::min(kSlackSteps * std::max(shift[shift.maxAxis()], grow[grow.maxAxis()]), size));
  btVector3 slack(s, s, s);
  p.filedLo = lo - slack;
  p.filedHi = hi + slack;
  if (bp)
    broadphase.setAabb(bp, p.filedLo, p.filedHi, &dispatcher);
  else
    o.setBroadphaseHandle(broadphase.createProxy(p.filedLo, p.filedHi, o.getCollisionShape()->getShapeType(),
                                                 &o, 1, -1, &dispatcher));
}

void PhysicsWorld::Impl::detachLoose(btCollisionObject& o) {
  btBroadphaseProxy* bp = o.getBroadphaseHandle();
  if (!bp) return;
  pairCache.cleanProxyFromPairs(bp, &dispatcher);
  broadphase.destroyProxy(bp, &dispatcher);
  o.setBroadphaseHandle(nullptr);
}

void PhysicsWorld::Impl::removeMoving(Part* p) {
  Part* last = moving.back();
  moving[static_cast<std::size_t>(p->movingIndex)] = last;
  last->movingIndex = p->movingIndex;
  moving.pop_back();
  p->movingIndex = -1;
}

void PhysicsWorld::Impl::addBody(Body& b) {
  btRigidBody& o = *b.object;
  const Rigidbody& rb = *b.rb;
  int flags =
      o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.proxy.ghost) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  switch (b.proxy.motion) {
    case Motion::Dynamic:
      o.setMassProps(b.mass, b.inertia);
      o.setCollisionFlags(flags);
      o.setFlags(rb.useGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
      o.updateInertiaTensor();
      world.addRigidBody(&o, 1, -1);
      if (!rb.useGravity()) o.setGravity(btVector3(0, 0, 0));
      o.activate(true);
      b.awakeIndex = static_cast<int>(awake.size());
      awake.push_back(&b);
      break;
    case Motion::Moving:
      o.setMassProps(0.0f, btVector3(0, 0, 0));
      o.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      world.addRigidBody(&o, 1, -1);
      o.forceActivationState(DISABLE_DEACTIVATION);
      break;
    case Motion::Parked:
    case Motion::Static:
      o.setMassProps(0.0f, btVector3(0, 0, 0));
      o.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
      o.setLinearVelocity(btVector3(0, 0, 0));
      o.setAngularVelocity(btVector3(0, 0, 0));
      attachLoose(o);
      break;
  }
}

void PhysicsWorld::Impl::removeBody(Body& b) {
  if (b.proxy.motion == Motion::Parked || b.proxy.motion == Motion::Static)
    detachLoose(*b.object);
  else
    world.removeRigidBody(b.object.get());
  if (b.awakeIndex >= 0) {
    Body* last = awake.back();
    awake[static_cast<std::size_t>(b.awakeIndex)] = last;
    last->awakeIndex = b.awakeIndex;
    awake.pop_back();
    b.awakeIndex = -1;
  }
}

void PhysicsWorld::Impl::setMotion(Body& b, Motion m) {
  if (b.proxy.motion == m) return;
  btVector3 v = b.object->getLinearVelocity(), w = b.object->getAngularVelocity();
  removeBody(b);
  b.proxy.motion = m;
  visits.moved(b.proxy, step);
  addBody(b);
  if (m == Motion::Dynamic) {
    b.object->setLinearVelocity(v);
    b.object->setAngularVelocity(w);
  }
}

void PhysicsWorld::Impl::park(Body& b) {
  if (b.proxy.motion != Motion::Dynamic) return;
  b.object->setLinearVelocity(btVector3(0, 0, 0));
  b.object->setAngularVelocity(btVector3(0, 0, 0));
  setMotion(b, Motion::Parked);
}

void PhysicsWorld::Impl::unpark(Body& b, bool wakeNeighbours) {
  if (b.proxy.motion != Motion::Parked) return;
  if (wakeNeighbours) rememberBounds(*b.object);
  setMotion(b, Motion::Dynamic);
}

// Puts a standalone collider where its object now is; `when` is the step whose collision test
// first sees the new pose.
void PhysicsWorld::Impl::placePart(Part& p, const btTransform& objectPose, std::uint32_t when) {
  if (p.group) {
    p.proxy.movedStep = when;  // grouped: the group's own proxy goes on the visit list
    memberMoved(p);
    return;
  }
  btTransform t = shifted(objectPose, p.info.offset);
  visits.moved(p.proxy, when);
  if (p.proxy.trigger) {
    p.object->setWorldTransform(t);
    fileTrigger(p.proxy, *p.object);
    return;
  }
  auto* o = static_cast<btRigidBody*>(p.object.get());
  rememberBounds(*o);
  p.stillSteps = 0;
  if (p.proxy.motion == Motion::Static) {
    // First move: become kinematic, so the move carries a velocity the solver can use.
    detachLoose(*o);
    p.proxy.motion = Motion::Moving;
    o->setCollisionFlags((o->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                         btCollisionObject::CF_KINEMATIC_OBJECT);
    o->setInterpolationWorldTransform(o->getWorldTransform());
    world.addRigidBody(o, 1, -1);
    o->forceActivationState(DISABLE_DEACTIVATION);
    p.movingIndex = static_cast<int>(moving.size());
    moving.push_back(&p);
  }
  o->setWorldTransform(t);
}

// A centred lone sphere trigger: only its centre moves it.
void PhysicsWorld::Impl::placeBall(Part& p, const btVector3& at, std::uint32_t when) {
  visits.moved(p.proxy, when);
  p.object->getWorldTransform().setOrigin(at);
  fileTrigger(p.proxy, *p.object);
}

// Game code moved the object (or one of its parents).
void PhysicsWorld::Impl::follow(Entity& e) {
  // Members of a trigger group are posed by the group from their local values: an object with
  // nothing else needs no world pose of its own.
  // A plain loop: most objects have one collider, and all_of's unrolled search costs more there.
  bool grouped = !e.body;
  for (std::size_t i = 0; grouped && i < e.parts.size(); ++i) grouped = e.parts[i]->group != nullptr;
  // A direct child of its group's root has the root's scale times its own, as lossyScale gives it;
  // the root's is read once a step for all of them (a snake's segments all move every step).
  glm::vec3 scale;
  if (Group* g = grouped && !e.parts.empty() ? e.parts.front()->group : nullptr;
      g && e.tf->parent() == g->tf) {
    if (g->scaleStep != step) {
      g->rootScale = g->tf->lossyScale();
      g->scaleStep = step;
    }
    scale = g->rootScale * e.tf->localScale();
  } else if (const Transform* up = e.tf->parent(); up && !up->parent()) {
    scale = up->localScale() * e.tf->localScale();  // lossyScale's product, without its cache
  } else {
    scale = e.tf->lossyScale();
  }
  if (glm::abs(scale) != e.scale && !resizeTriggers(e)) {
    e.wakeOnBuild = true;
    build(e);
    return;
  }
  synced(e);
  if (grouped) {
    for (auto& p : e.parts) {
      p->proxy.movedStep = step;
      memberMoved(*p);
    }
    return;
  }
  if (e.centredBalls) {
    const btVector3 at = toBt(e.tf->position());
    for (auto& p : e.parts) placeBall(*p, at, step);
    return;
  }
  btTransform objectPose = pose(e.tf->position(), e.tf->rotation());
  for (auto& p : e.parts) placePart(*p, objectPose, step);
  if (!e.body) return;
  Body& b = *e.body;
  btTransform t = objectPose * offset(b.com);
  btRigidBody& o = *b.object;
  visits.moved(b.proxy, step);
  switch (b.proxy.motion) {
    case Motion::Moving:
      if (!b.proxy.ghost) rememberBounds(o);
      o.setWorldTransform(t);
      break;
    case Motion::Parked:
      unpark(b, true);
      [[fallthrough]];
    case Motion::Dynamic:
    case Motion::Static:
      o.setWorldTransform(t);
      o.setInterpolationWorldTransform(t);
      o.activate(true);
      break;
  }
}

void PhysicsWorld::Impl::demoteStill() {
  for (std::size_t i = 0; i < moving.size();) {
    Part& p = *moving[i];
    if (p.proxy.movedStep == step || ++p.stillSteps < kStillStepsBeforeStatic) {
      ++i;
      continue;
    }
    auto* o = static_cast<btRigidBody*>(p.object.get());
    world.removeRigidBody(o);
    p.proxy.motion = Motion::Static;
    o->setCollisionFlags((o->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT) |
                         btCollisionObject::CF_STATIC_OBJECT);
    o->setLinearVelocity(btVector3(0, 0, 0));
    o->setAngularVelocity(btVector3(0, 0, 0));
    attachLoose(*o);
    removeMoving(&p);  // swaps the last one into slot i
  }
}

struct SleeperSearch : btBroadphaseAabbCallback {
  std::vector<Body*>* out = nullptr;
  bool process(const btBroadphaseProxy* p) override {
    const Proxy* x = proxyOf(p);
    if (x->body && x->motion == Motion::Parked) out->push_back(x->body);
    return true;
  }
};

void PhysicsWorld::Impl::wakeSleepersNearChanges() {
  if (wakeBoxes.empty()) return;
  std::vector<Body*> found;
  SleeperSearch search;
  search.out = &found;
  btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
  for (std::size_t i = 0; i + 1 < wakeBoxes.size(); i += 2)
    broadphase.aabbTest(wakeBoxes[i] - margin, wakeBoxes[i + 1] + margin, search);
  wakeBoxes.clear();
  for (Body* b : found) unpark(*b, false);
}

void PhysicsWorld::Impl::parkSleepers() {
  for (std::size_t i = 0; i < awake.size();) {
    Body* b = awake[i];
    if (b->object->getActivationState() == ISLAND_SLEEPING)
      park(*b);  // removes it from `awake`, moving the last one here
    else
      ++i;
  }
}

}  // namespace engine
