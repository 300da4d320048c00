/*
 * Follows the player's head with an orthographic camera. lateUpdate() looks for the head until it
 * is found once, then moves toward it and applies targetRotation. Size and rotation changes run as
 * routines: the first writes to the camera directly, the second only changes targetRotation, which
 * lateUpdate() turns into the actual rotation.
 */
#include "arena/CameraFollow.h"

#include "arena/SnakeStateManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"

namespace arena {

using engine::Vec3;
namespace MathUtil = engine::MathUtil;

void CameraFollow::awake() {
  thisCamera = gameObject()->getComponent<engine::Camera>();
  if (engine::Camera* cam = thisCamera.get()) {
    cam->setOrthographic(true);
    cam->setOrthographicSize(kStartSize);
  } else {
    engine::Log::warning("CameraFollow: no camera on " + gameObject()->name());
  }
}

void CameraFollow::start() {
  findPlayer();
}

void CameraFollow::findPlayer() {
  engine::GameObject* root = engine::GameObject::findWithTag("Player");
  // The head is taken to be the tagged root's first child; with no children yet, playerFound_
  // stays false and the search repeats next frame.
  if (!root || root->transform()->childCount() == 0) return;
  engine::GameObject* head = root->transform()->child(0)->gameObject();
  playerFound_ = true;
  player = head;
  snakeStateManager = head->getComponentInChildren<SnakeStateManager>(true);
}

void CameraFollow::lateUpdate() {
  // A scene that adds the player's snake after the camera started is picked up when it appears; a
  // snake destroyed at game over is not searched for again.
  if (!playerFound_) findPlayer();
  engine::GameObject* head = player.get();
  if (!head) return;
  engine::Transform* t = transform();
  // At the default 0.125 a gap of 8 to a resting head shrinks to 7, then 6.125.
  t->setPosition(MathUtil::lerp(t->position(), head->transform()->position() + targetPosition, smoothSpeed));
  t->setRotation(MathUtil::euler(targetRotation));
}

void CameraFollow::CamerUp(float Size) {
  camerUpRoutine = startRoutine(CamerUpRoutine(Size));
}

engine::Routine CameraFollow::CamerUpRoutine(float size) {
  engine::Log::info("相机抬升");
  engine::Camera* cam = thisCamera.get();
  if (!cam) co_return;
  const float start = cam->orthographicSize();
  float elapsed = 0.0f;
  // Real time: the view widens even while an offer pauses the game.
  while (elapsed < kChangeDuration) {
    // The handle is resolved again after every wait, since the camera may be destroyed between
    // frames.
    if (engine::Camera* c = thisCamera.get())
      c->setOrthographicSize(MathUtil::lerp(start, size, elapsed / kChangeDuration));
    elapsed += engine::Time::unscaledDeltaTime();
    co_await engine::nextFrame();
  }
  // The loop ends before writing the full size, so the exact value is set here.
  if (engine::Camera* c = thisCamera.get()) c->setOrthographicSize(size);
  camerUpRoutine.cancel();
}

void CameraFollow::CamerRotate(Vec3 targetRotate) {
  cameraRotateRoutine = startRoutine(CamerRotateRoutine(targetRotate));
}

engine::Routine CameraFollow::CamerRotateRoutine(Vec3 target) {
  const Vec3 start = targetRotation;
  float elapsed = 0.0f;
  while (elapsed < kChangeDuration) {
    // This runs on game time, unlike the size change, so a pause holds the rotation where it is.
    targetRotation = MathUtil::lerp(start, target, elapsed / kChangeDuration);
    elapsed += engine::Time::deltaTime();
    co_await engine::nextFrame();
  }
  targetRotation = target;
}

}  // namespace arena
