#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// An oriented box: size is the full edge length in the object's local units (default 1, 1, 1).
class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  const glm::vec3& size() const { return size_; }
  // Negative edges are taken by their length; non-finite sizes are refused with a log line.
  void setSize(const glm::vec3& s);

 private:
  glm::vec3 size_{1.0f};
};

}  // namespace engine
