#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
}

namespace arena {

class SnakeStateManager;

// The arena's view, on the orthographic camera: hangs at a fixed offset above and behind the
// player's head, closes a fixed share of the gap every frame, and widens its view when the player's
// level asks for it (SnakeStateManager's camera windows).
class CameraFollow : public engine::Component {
 public:
  static constexpr float kStartSize = 20.0f;
  // Seconds a size or rotation change takes.
  static constexpr float kChangeDuration = 0.5f;

  engine::Handle<engine::GameObject> player;
  engine::Vec3 targetPosition{0.0f, 20.0f, -7.0f};
  engine::Vec3 targetRotation{70.0f, 0.0f, 0.0f};
  float smoothSpeed = 0.125f;
  engine::Handle<engine::Camera> thisCamera;
  engine::Handle<SnakeStateManager> snakeStateManager;
  engine::RoutineHandle camerUpRoutine;
  engine::RoutineHandle cameraRotateRoutine;

  void CamerUp(float Size);
  void CamerRotate(engine::Vec3 targetRotate);

  void awake() override;
  void start() override;
  void lateUpdate() override;

 private:
  engine::Routine CamerUpRoutine(float size);
  engine::Routine CamerRotateRoutine(engine::Vec3 target);
  void findPlayer();
  bool playerFound_ = false;
};

}  // namespace arena
