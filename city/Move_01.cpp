/*
 * Drives and turns the object by the stick's axes, scaled by frame time so speed does not depend
 * on frame rate.
 */
#include "city/Move_01.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace city {

void Move_01::update() {
  const control_joystick* stick = joystick.get();
  if (!stick) return;
  const float dt = engine::Time::deltaTime();
  transform()->translate(engine::Vec3(0.0f, 0.0f, stick->GetAxisJoystick("vertical") * speed * dt));
  transform()->rotate(engine::Vec3(0.0f, stick->GetAxisJoystick("horizontal") * rotationSpeed * dt, 0.0f),
                      true);
}

}  // namespace city
