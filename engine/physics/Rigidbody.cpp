/*
 * Stores a body's settings and queues its commands for the physics world's next step. Property
 * setters save the value and call changed(), where true asks for a rebuild and false lets the
 * world update the existing body in place. Velocities, forces, torques and sleep requests collect
 * in fields and are announced through commanded(). While the body is unregistered both
 * notifications do nothing, but the values stay, and addRigidbody finds waiting commands through
 * hasCommands().
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

bool finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void Rigidbody::setMass(float kg) {
  // NaN compares false with everything, so the range test alone would let it through.
  if (!std::isfinite(kg) || kg <= 0.0f) {
    Log::warning("Rigidbody on " + name() + ": mass must be a positive number, keeping " +
                 std::to_string(mass_));
    return;
  }
  if (kg == mass_) return;
  mass_ = kg;
  changed(false);
}

void Rigidbody::setKinematic(bool on) {
  if (kinematic_ == on) return;
  kinematic_ = on;
  changed(true);
}

void Rigidbody::setUseGravity(bool on) {
  if (useGravity_ == on) return;
  useGravity_ = on;
  changed(false);
}

void Rigidbody::setDrag(float d) {
  if (!std::isfinite(d) || d < 0.0f) {
    Log::warning("Rigidbody on " + name() + ": drag must be zero or more");
    return;
  }
  drag_ = d;
  changed(false);
}

void Rigidbody::setAngularDrag(float d) {
  if (!std::isfinite(d) || d < 0.0f) {
    Log::warning("Rigidbody on " + name() + ": angular drag must be zero or more");
    return;
  }
  angularDrag_ = d;
  changed(false);
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
  if (c == constraints_) return;
  constraints_ = c;
  changed(false);
}

glm::vec3 Rigidbody::velocity() const {
  // A pending velocity hides the simulated one until clearCommands() runs. Queued forces and
  // impulses are not included in either answer.
  if (hasVelocity_) return setVelocity_;
  return world_ ? world_->bodyVelocity(*this, false) : glm::vec3(0.0f);
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (hasAngularVelocity_) return setAngularVelocity_;
  return world_ ? world_->bodyVelocity(*this, true) : glm::vec3(0.0f);
}

void Rigidbody::setVelocity(const glm::vec3& v) {
  if (!finite(v)) {
    Log::warning("Rigidbody on " + name() + ": ignoring a velocity that is not finite");
    return;
  }
  hasVelocity_ = true;
  setVelocity_ = v;
  commanded();
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
  if (!finite(w)) {
    Log::warning("Rigidbody on " + name() + ": ignoring an angular velocity that is not finite");
    return;
  }
  hasAngularVelocity_ = true;
  setAngularVelocity_ = w;
  commanded();
}

void Rigidbody::addForce(const glm::vec3& f, ForceMode mode) {
  if (!finite(f)) {
    Log::warning("Rigidbody on " + name() + ": ignoring a force that is not finite");
    return;
  }
  // Each mode has its own sum because mass and step length enter differently. Two Force calls of
  // 10 N before a step leave 20 N in force_.
  switch (mode) {
    case ForceMode::Force:
      force_ += f;
      break;
    case ForceMode::Acceleration:
      accel_ += f;
      break;
    case ForceMode::Impulse:
      impulse_ += f;
      break;
    case ForceMode::VelocityChange:
      deltaV_ += f;
      break;
  }
  commanded();
}

void Rigidbody::addTorque(const glm::vec3& t, ForceMode mode) {
  if (!finite(t)) {
    Log::warning("Rigidbody on " + name() + ": ignoring a torque that is not finite");
    return;
  }
  switch (mode) {
    case ForceMode::Force:
      torque_ += t;
      break;
    case ForceMode::Acceleration:
      angularAccel_ += t;
      break;
    case ForceMode::Impulse:
      angularImpulse_ += t;
      break;
    case ForceMode::VelocityChange:
      angularDeltaV_ += t;
      break;
  }
  commanded();
}

bool Rigidbody::isSleeping() const {
  // A pending request answers before the world does; a kinematic body never reports a pending
  // sleep as sleeping.
  if (sleepCommand_ == SleepCommand::Sleep) return !kinematic_;
  if (sleepCommand_ == SleepCommand::Wake) return false;
  return world_ && world_->bodySleeping(*this);
}

void Rigidbody::sleep() {
  // One field holds both requests, so the last call of sleep() or wakeUp() before the step wins.
  sleepCommand_ = SleepCommand::Sleep;
  commanded();
}

void Rigidbody::wakeUp() {
  sleepCommand_ = SleepCommand::Wake;
  commanded();
}

void Rigidbody::onEnable() {
  Engine::current().system<PhysicsWorld>().addRigidbody(this);
}

void Rigidbody::onDisable() {
  // world_ is also null for a second Rigidbody that addRigidbody turned away, so disabling it
  // leaves the first one registered.
  if (world_) world_->removeRigidbody(this);
}

void Rigidbody::changed(bool structural) {
  if (world_) world_->rigidbodyChanged(this, structural);
}

void Rigidbody::commanded() {
  if (world_) world_->rigidbodyCommanded(this);
}

bool Rigidbody::hasCommands() const {
  const glm::vec3 zero(0.0f);
  // Velocities are tested by flag, so setting a zero velocity still counts as a command. Forces
  // are tested by value, so opposite forces that cancel exactly count as none.
  return sleepCommand_ != SleepCommand::None || hasVelocity_ || hasAngularVelocity_ || force_ != zero ||
         accel_ != zero || impulse_ != zero || deltaV_ != zero || torque_ != zero || angularAccel_ != zero ||
         angularImpulse_ != zero || angularDeltaV_ != zero;
}

void Rigidbody::clearCommands() {
  // The stored vectors can keep their old values, since velocity() and angularVelocity() read them
  // only while these flags are set.
  hasVelocity_ = hasAngularVelocity_ = false;
  force_ = accel_ = impulse_ = deltaV_ = glm::vec3(0.0f);
  torque_ = angularAccel_ = angularImpulse_ = angularDeltaV_ = glm::vec3(0.0f);
  sleepCommand_ = SleepCommand::None;
}

}  // namespace engine
