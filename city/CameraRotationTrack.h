#pragma once

#include "engine/core/Component.h"

namespace city {

// Turns its object to the main camera's yaw every physics step, keeping its own pitch and roll, so a
// flat marker or label stays square to the view as the camera angle changes.
class CameraRotationTrack : public engine::Component {
 public:
  void fixedUpdate() override;
};

}  // namespace city
