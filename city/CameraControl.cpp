/*
 * Places the rig from the target's position alone; without a target it stays where it is.
 */
#include "city/CameraControl.h"

namespace city {

void CameraControl::start() {
  camera = gameObject()->getComponent<engine::Camera>();
}

void CameraControl::fixedUpdate() {
  if (engine::GameObject* target = targetTransform.get())
    transform()->setPosition(target->transform()->position() + kOffset);
}

}  // namespace city
