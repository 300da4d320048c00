#include "engine/physics/WorldInternal.h"

#include <algorithm>

namespace engine {
namespace physics_detail {

DynamicsWorld::DynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                             btCollisionConfiguration* c, btSimulationIslandManager* islands)
    : btDiscreteDynamicsWorld(d, b, s, c) {
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  m_islandManager = islands;
  m_ownsIslandManager = false;
}

// Predictive contacts are made only for bodies with a continuous-collision threshold. Without one,
// Bullet's pass still predicts every body's next pose and throws it away; all that is kept of it is
// the reset hit fraction.
void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0.0f) {
      btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
      return;
    }
  }
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.0f);
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
  SolidManifolds& solids = static_cast<Dispatcher*>(m_dispatcher1)->solids;
  solids.sort();
  btDispatcher* all = m_dispatcher1;
  m_dispatcher1 = &solids;
  btDiscreteDynamicsWorld::solveConstraints(info);
  m_dispatcher1 = all;
}

void IslandManager::updateActivationState(btCollisionWorld* colWorld, btDispatcher*) {
  btCollisionObjectArray& objects = colWorld->getCollisionObjectArray();
  int index = 0;
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* o = objects[i];
    if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
    o->setCompanionId(-1);
    o->setHitFraction(1.0f);
  }
  initUnionFind(index);
  // Only objects in the world's list can join islands; a pair joins two of them.
  order_.clear();
  btBroadphasePair* base = pairs_.getOverlappingPairArrayPtr();
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject* o = objects[i];
    if (!o->mergesSimulationIslands()) continue;
    const btBroadphaseProxy* self = o->getBroadphaseHandle();
    for (const Partner& partner : proxyOf(o)->partners) {
      const btBroadphaseProxy* other = partner.proxy;
      const auto* p = static_cast<const btCollisionObject*>(other->m_clientObject);
      if (other->m_uniqueId < self->m_uniqueId || !p->mergesSimulationIslands()) continue;
      order_.push_back(partner.pair);
    }
  }
  std::sort(order_.begin(), order_.end());
  for (int at : order_) {
    const btBroadphasePair& pair = base[at];
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
  }
}

}  // namespace physics_detail

void PhysicsWorld::Impl::flushDirty() {
  if (PhysicsLayers::generation() != layerGeneration) {
    layerGeneration = PhysicsLayers::generation();
    for (Watch& w : watch) markDirty(*w.entity, false);
  }
  for (std::size_t i = 0; i < dirty.size(); ++i) build(*dirty[i]);
  dirty.clear();
  syncGroups(false);
}

void PhysicsWorld::Impl::applyCommands(float dt) {
  for (Entity* e : commanded) {
    e->commanded = false;
    Rigidbody* rb = e->rb;
    if (!rb || !e->body) continue;
    Body& b = *e->body;
    using S = Rigidbody::SleepCommand;
    const glm::vec3 zero(0.0f);
    bool pushes = (rb->hasVelocity_ && rb->setVelocity_ != zero) ||
                  (rb->hasAngularVelocity_ && rb->setAngularVelocity_ != zero) || rb->force_ != zero ||
                  rb->impulse_ != zero || rb->accel_ != zero || rb->deltaV_ != zero || rb->torque_ != zero ||
                  rb->angularImpulse_ != zero || rb->angularAccel_ != zero || rb->angularDeltaV_ != zero;
    if (!rb->isKinematic()) {
      if (rb->sleepCommand_ == S::Sleep && !pushes)
        park(b);
      else if (rb->sleepCommand_ == S::Wake || pushes)
        unpark(b, true);
    }
    if (b.proxy.motion == Motion::Dynamic) {
      btRigidBody& o = *b.object;
      // Frozen axes hold against set velocities too, not only against forces.
      btVector3 lf = o.getLinearFactor(), af = o.getAngularFactor();
      if (rb->hasVelocity_) o.setLinearVelocity(lf * toBt(rb->setVelocity_));
      if (rb->hasAngularVelocity_) o.setAngularVelocity(af * toBt(rb->setAngularVelocity_));
      o.setLinearVelocity(o.getLinearVelocity() + lf * toBt(rb->accel_ * dt + rb->deltaV_));
      o.setAngularVelocity(o.getAngularVelocity() + af * toBt(rb->angularAccel_ * dt + rb->angularDeltaV_));
      if (rb->force_ != zero) o.applyCentralForce(toBt(rb->force_));
      if (rb->impulse_ != zero) o.applyCentralImpulse(toBt(rb->impulse_));
      if (rb->torque_ != zero) o.applyTorque(toBt(rb->torque_));
      if (rb->angularImpulse_ != zero) o.applyTorqueImpulse(toBt(rb->angularImpulse_));
      if (pushes) o.activate(true);
    }
    rb->clearCommands();
  }
  commanded.clear();
}

// Dynamic bodies' poses go to their Transforms; the object's own triggers follow at once, ready
// for the next step's test.
void PhysicsWorld::Impl::writeBack() {
  for (Body* b : awake) {
    const btTransform& t = b->object->getWorldTransform();
    glm::vec3 p = toGl(t.getOrigin() - t.getBasis() * toBt(b->com));
    glm::quat q = toGl(t.getRotation());
    Entity& e = *b->proxy.entity;
    e.tf->setPositionAndRotation(p, q);
    synced(e);
    if (e.parts.empty()) continue;
    btTransform objectPose = pose(p, q);
    for (auto& part : e.parts) placePart(*part, objectPose, step + 1);
  }
}

namespace {

// The first entry from `w` on whose transform changed since it was last synced, or `end`. Two
// entries a turn: the walk passes over thousands of still objects every step.
const Watch* nextMoved(const Watch* w, const Watch* end) {
  if (w == end) return end;
  for (const Watch* last = end - 1; w < last; w += 2) {
    if (w[0].tf->version() != w[0].synced) return w;
    if (w[1].tf->version() != w[1].synced) return w + 1;
  }
  if (w != end && w->tf->version() == w->synced) ++w;
  return w;
}

}  // namespace

void PhysicsWorld::Impl::runStep(float dt) {
  fixedDt = dt;
  ++step;
  dispatcher.step = step;
  flushDirty();
  // Every object with a collider is looked at each step, and nearly all are still: the walk keeps
  // its place in registers and reads the list again only after a follow(), which may rebuild an
  // entity but never adds or removes one.
  for (const Watch* w = nextMoved(watch.data(), watch.data() + watch.size());
       w != watch.data() + watch.size();) {
    const auto at = w - watch.data();
    follow(*w->entity);
    w = nextMoved(watch.data() + at + 1, watch.data() + watch.size());
  }
  syncGroups(true);
  wakeSleepersNearChanges();
  // After the wake-ups: a prop put to sleep as it was created stays asleep even where the
  // objects of an unloaded scene have just vanished.
  applyCommands(dt);
  demoteStill();
  world.stepSimulation(dt, 0);
  writeBack();
  scanContacts();
  parkSleepers();
  for (Body* b : toWake) unpark(*b, true);
  toWake.clear();
  dispatchEvents();
}

}  // namespace engine
