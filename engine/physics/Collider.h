#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

// A collision volume on a GameObject. Its world shape follows the object's Transform: position,
// rotation and lossy scale (center and size are in the object's local units). A trigger reports
// contacts (onTriggerEnter/Stay/Exit on both objects' components) and never pushes anything; a solid
// collider blocks bodies. With a Rigidbody on the same object the solid colliders form that body;
// without one they are static, and moving them through the Transform makes them push like a
// kinematic platform.
class Collider : public Component {
 public:
  enum class Shape { Box, Sphere };

  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool on);
  const glm::vec3& center() const { return center_; }
  void setCenter(const glm::vec3& c);
  Shape shape() const { return shape_; }
  // The enabled Rigidbody on this object, if any.
  Rigidbody* attachedRigidbody() const;

  // Registration with the physics world; final so a subclass cannot forget it.
  void onEnable() final;
  void onDisable() final;

 protected:
  explicit Collider(Shape s) : shape_(s) {}
  // Called by the shape setters: the world rebuilds this collider at its next step.
  void changed();

 private:
  friend class PhysicsWorld;
  Shape shape_;
  bool isTrigger_ = false;
  glm::vec3 center_{0.0f};
  PhysicsWorld* world_ = nullptr;  // set while registered
  void* rec_ = nullptr;            // the world's contact record of this collider
};

}  // namespace engine
