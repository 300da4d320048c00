#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere of the given radius in local units (default 0.5); the world radius is scaled by the
// largest axis of the object's lossy scale, so a squashed object keeps a round collider.
class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  float radius() const { return radius_; }
  // Negative radii are taken by their length; non-finite ones are refused with a log line.
  void setRadius(float r);

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
