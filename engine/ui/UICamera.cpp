/*
 * Answers viewport and rotation queries by calling the functions the camera's owner supplied, or
 * returns nothing while they are unset.
 */
#include "engine/ui/UICamera.h"

namespace engine::ui {

UICamera& UICamera::current() {
  return Engine::current().system<UICamera>();
}

UICamera* UICamera::find() {
  // Checks that an engine exists, which current() does not.
  return Engine::exists() ? Engine::current().findSystem<UICamera>() : nullptr;
}

std::optional<Vec3> UICamera::worldToViewport(const Vec3& world) const {
  if (!projection_) return std::nullopt;
  return projection_(world);
}

std::optional<Quat> UICamera::rotation() const {
  if (!rotation_) return std::nullopt;
  return rotation_();
}

}  // namespace engine::ui
