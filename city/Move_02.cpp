/*
 * Steers the object by the stick's angle and force, places the main camera relative to it, and
 * switches touched "Unit" objects to LayerOnEnter.
 */
#include "city/Move_02.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

namespace city {

void Move_02::update() {
  const control_joystick* stick = joystick.get();
  if (!stick) return;
  float angle = stick->GetAngle(true, true, 3);
  // A zero angle reuses the last heading, so releasing the stick does not swing the object back to
  // 0.
  if (angle != 0.0f)
    angleAux = angle;
  else
    angle = angleAux;
  engine::Transform* t = transform();
  t->translate(engine::Vec3(0.0f, 0.0f, stick->force() * speed * engine::Time::deltaTime()));
  const engine::Vec3 e = t->eulerAngles();
  t->setEulerAngles(engine::Vec3(e.x, -angle, e.z));
  // Set after the move, so the camera uses this frame's position.
  if (engine::Camera* cam = engine::Camera::main())
    cam->transform()->setPosition(t->position() + kCameraOffset);
}

void Move_02::onTriggerEnter(engine::Collider& other) {
  engine::GameObject* obj = other.gameObject();
  if (!obj || !obj->compareTag("Unit")) return;
  keepTime = engine::Time::time();
  obj->setLayer(LayerOnEnter);
  engine::Log::info("enter " + obj->name());
}

}  // namespace city
