#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {

class PhysicsWorld;

// Axes a body may not move along or turn about (world axes).
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(std::uint32_t(a) | std::uint32_t(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(std::uint32_t(a) & std::uint32_t(b));
}
constexpr bool any(RigidbodyConstraints c) {
  return std::uint32_t(c) != 0;
}

enum class ForceMode {
  Force,           // newtons, over this physics step
  Acceleration,    // m/s², over this physics step, whatever the mass
  Impulse,         // N·s, at once
  VelocityChange,  // m/s, at once, whatever the mass
};

// Makes the object's solid colliders one moving body. A dynamic body is moved by gravity, forces and
// contacts and writes its pose to the Transform after each physics step; a kinematic body follows
// its Transform and pushes dynamic bodies out of its way. A body that comes to rest falls asleep and
// costs (almost) nothing until something wakes it: a force, a velocity, a layer change, a move of its
// Transform, or a moving body running into it.
// Changes take effect at the next physics step; velocity() reads a velocity set since then.
class Rigidbody final : public Component {
 public:
  float mass() const { return mass_; }
  void setMass(float kg);  // > 0; anything else is refused with a log line
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool on);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  // Linear and angular drag per second: 0 = none; velocity is scaled by (1 - drag * dt) each step.
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  RigidbodyConstraints constraints() const { return constraints_; }
  void setConstraints(RigidbodyConstraints c);

  // World velocity in m/s and angular velocity in rad/s. Setting a non-zero one wakes the body.
  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;
  void setAngularVelocity(const glm::vec3& w);
  // A non-zero force wakes the body; forces of one step add up and are applied at the body's centre.
  void addForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
  void addTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);

  bool isSleeping() const;
  // Puts the body to sleep at the next step (content does this for props placed at rest, so they
  // never pay for settling); it stays asleep until woken.
  void sleep();
  void wakeUp();

  void onEnable() final;
  void onDisable() final;

 private:
  friend class PhysicsWorld;
  void changed(bool structural);
  void commanded();
  void clearCommands();
  bool hasCommands() const;

  float mass_ = 1.0f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

  // Commands for the next step.
  bool hasVelocity_ = false, hasAngularVelocity_ = false;
  glm::vec3 setVelocity_{0.0f}, setAngularVelocity_{0.0f};
  glm::vec3 force_{0.0f}, accel_{0.0f}, impulse_{0.0f}, deltaV_{0.0f};
  glm::vec3 torque_{0.0f}, angularAccel_{0.0f}, angularImpulse_{0.0f}, angularDeltaV_{0.0f};
  enum class SleepCommand { None, Sleep, Wake } sleepCommand_ = SleepCommand::None;

  PhysicsWorld* world_ = nullptr;  // set while registered
  void* body_ = nullptr;           // the world's body record
};

}  // namespace engine
