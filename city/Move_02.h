#pragma once

#include "city/control_joystick.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace city {

// Heading steering from a stick, as the player's hole steers: the object faces the stick direction
// (keeping the last one while the stick is centred), drives forward by the deflection, and carries
// the main camera at a fixed offset. Objects tagged "Unit" that it touches drop to LayerOnEnter.
class Move_02 : public engine::Component {
 public:
  static constexpr engine::Vec3 kCameraOffset{10.0f, 10.0f, 0.0f};

  engine::Handle<control_joystick> joystick;
  float speed = 10.0f;
  float angleAux = 0.0f;  // the last non-zero stick direction
  int LayerOnEnter = 0;   // physics layer a touched "Unit" moves to
  float keepTime = 0.0f;  // game time of the last such touch

  void update() override;
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace city
