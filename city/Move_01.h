#pragma once

#include "city/control_joystick.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace city {

// Tank steering from a stick: the vertical axis drives along the object's forward axis, the
// horizontal axis turns it about the vertical axis.
class Move_01 : public engine::Component {
 public:
  engine::Handle<control_joystick> joystick;
  float speed = 10.0f;           // units per second at full deflection
  float rotationSpeed = 100.0f;  // degrees per second at full deflection

  void update() override;
};

}  // namespace city
