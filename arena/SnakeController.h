#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

namespace engine {
class Animator;
}

namespace arena {

class SnakeMoveController;
class SnakeStateManager;
class FXManager;

// The body of one snake, on its head: builds the body from the head's segment and tail templates,
// moves the head along `moveDirection` in fixed steps, drags the segments after it along a trail of
// target points, and grows or shrinks the body by whole segments.
//
// The snake's root holds the head (first child) and, as further children, the segments in no
// particular order; `bodyParts` alone records their order from the head to the tail.
// The snake root's world matrix and rotation with their inverses: the root seldom moves, so the
// inverses are worked out again only when its pose differs bit for bit.
// The root's instance and transform version as last read: an unchanged version means an unchanged
// pose (every change of a transform or an ancestor bumps it), so nothing needs reading again.
struct SnakeRootInverse {
  engine::Mat4 toWorld{1.0f};
  engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Mat4 toLocal{1.0f};
  engine::Quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool valid = false;
  bool level = false;  // both rotations turn about the vertical alone
  std::uint64_t rootId = 0;
  std::uint32_t rootVersion = 0;
};

class SnakeController : public engine::Component {
 public:
  // Seconds of game time between movement steps: one step per frame at common frame rates.
  static constexpr float kStepInterval = 0.007f;
  // What one growth adds to the head's scale, the speeds and the spacing.
  static constexpr float kGrowthScale = 0.01f;
  static constexpr float kGrowthSpeed = 0.02f;
  static constexpr float kGrowthSpacing = 0.005f;
  // The segment pulse of a growth: length of each phase and the delay between neighbours.
  static constexpr float kPulseDuration = 0.1f;
  static constexpr float kPulseStagger = 0.03f;

  std::string bodyPartTemplate;
  std::string tailPartTemplate;
  engine::Handle<SnakeMoveController> joystick;
  engine::Handle<SnakeStateManager> snakeStateManager;
  engine::Handle<FXManager> fXManager;
  engine::Handle<engine::Animator> animator;
  // From the segment nearest the head to the tail; the tail is always last; the head is not in it.
  std::vector<engine::Handle<engine::GameObject>> bodyParts;
  // x and y are the ground-plane heading (world x and z); not normalised, its length scales the speed.
  engine::Vec3 moveDirection{0.0f};
  engine::Handle<engine::GameObject> tail;
  std::vector<engine::Vec3> targetPositions;
  engine::RoutineHandle snakeRoutine;
  engine::RoutineHandle increaseLengthRoutine;
  bool IsInited = false;

  void SnakeInit();
  engine::Routine SnakeStart();
  void SnakeLengthChange(int lengthChange);
  void BodyInit();
  void UpdateTargetPositions();
  void UpdateBodyParts();
  void UpdateBodyPartsAndTargets();
  void IncreaseLength();
  void DecreaseLength();
  void ReconnectTail();
  void Eat();

  // The player's snake is the one whose head's parent is tagged "Player".
  bool isPlayer() const;
  // One step of the movement routine (exposed so the routine's rule can be driven directly).
  void MoveStep();

  void awake() override;
  void start() override;
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Routine IncreaseLengthRoutine();
  void restartMovement();
  // A copy of `templ` from the pool at the pose, made a child of the snake root; null (logged) when
  // the template gives nothing.
  engine::GameObject* takePart(const std::string& templ, const engine::Vec3& pos, const engine::Quat& rot);
  engine::Transform* root() const;
  void popBack();
  struct RootPose;
  void fillTargets(const RootPose& pose);
  void updateBody(const RootPose& pose);
  bool moveDirectBody(const RootPose& pose);
  // World poses of the segments as the targets were taken, reused by the step that moves them.
  std::vector<engine::Vec3> partPositions_;
  std::vector<engine::Quat> partRotations_;
  std::vector<engine::Transform*> partTransforms_;  // the parts of the one-pass move, as checked
  SnakeRootInverse rootInverse_;
};

}  // namespace arena
