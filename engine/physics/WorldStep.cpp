#include "engine/physics/WorldInternal.h"

#include <algorithm>

namespace engine {

void PhysicsWorld::Impl::flushDirty() {
  if (PhysicsLayers::generation() != layerGeneration) {
    layerGeneration = PhysicsLayers::generation();
    for (Watch& w : watch) markDirty(*w.entity, false);
  }
  for (std::size_t i = 0; i < dirty.size(); ++i) build(*dirty[i]);
  dirty.clear();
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

void PhysicsWorld::Impl::runStep(float dt) {
  fixedDt = dt;
  ++step;
  dispatcher.step = step;
  flushDirty();
  // Index loop: follow() may rebuild an entity but never adds or removes one.
  for (std::size_t i = 0; i < watch.size(); ++i)
    if (watch[i].tf->version() != watch[i].synced) follow(*watch[i].entity);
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
