#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace city {

// Keeps its object (a camera rig) at a fixed offset from a target, every physics step.
class CameraControl : public engine::Component {
 public:
  static constexpr engine::Vec3 kOffset{10.0f, 10.0f, 0.0f};

  engine::Handle<engine::GameObject> targetTransform;  // the object to follow
  engine::Handle<engine::Camera> camera;               // its own camera, found at start-up

  void start() override;
  void fixedUpdate() override;
};

}  // namespace city
