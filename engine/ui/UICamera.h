#pragma once

#include <functional>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/math/Types.h"

namespace engine::ui {

// What the UI needs to know of the camera that draws the world, supplied by whoever owns that camera:
// a world-to-viewport projection (x and y from 0 to 1 across the screen, origin bottom left, as a
// perspective divide gives them; z the depth along the view, negative behind the camera) and the
// camera's rotation, which world labels copy to face it.
class UICamera : public EngineSystem {
 public:
  using Projection = std::function<Vec3(const Vec3& world)>;

  static UICamera& current();
  static UICamera* find();

  void setWorldToViewport(Projection p) { projection_ = std::move(p); }
  bool hasProjection() const { return static_cast<bool>(projection_); }
  // The viewport point; nothing without a projection.
  std::optional<Vec3> worldToViewport(const Vec3& world) const;

  void setRotation(std::function<Quat()> r) { rotation_ = std::move(r); }
  std::optional<Quat> rotation() const;

 private:
  Projection projection_;
  std::function<Quat()> rotation_;
};

}  // namespace engine::ui
