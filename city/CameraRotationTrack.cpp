/*
 * Copies only the yaw angle from the main camera; without a main camera the object keeps its
 * rotation.
 */
#include "city/CameraRotationTrack.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace city {

void CameraRotationTrack::fixedUpdate() {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  const engine::Vec3 own = transform()->eulerAngles();
  transform()->setEulerAngles(engine::Vec3(own.x, cam->transform()->eulerAngles().y, own.z));
}

}  // namespace city
