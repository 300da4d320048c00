#pragma once

#include <string>

#include "arena/SnakeType.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

namespace arena {

class SnakeStateManager;
class SnakeController;

// One body segment or tail of a snake: runs the segment's scale pulse when the snake grows and drops
// a large piece of feed where it was when it is bitten off.
class SnakeBodyManager : public engine::Component {
 public:
  // The pulse overshoots its target by this much before settling.
  static constexpr float kOvershoot = 1.25f;
  // Feed dropped by a bitten segment is this much larger than spawned feed.
  static constexpr float kDroppedFeedScale = 2.5f;

  SnakeType snakeType = SnakeType::Enemy;
  engine::Handle<engine::GameObject> nextPart;
  engine::RoutineHandle eatRoutine;
  std::string bodyfeed;
  engine::Handle<SnakeStateManager> snakeStateManager;
  engine::Handle<SnakeController> snakeController;
  engine::Handle<engine::GameObject> propBase;

  engine::GameObject* NextPart() const { return nextPart.get(); }
  void NextPart(engine::GameObject* part) { nextPart = part; }

  void Eat(engine::Vec3 targetScale, float duration, float delay);
  engine::Routine SmoothScale(engine::Vec3 targetScale, float duration, float delay);
  // Drops a "Feed1.7" from the pool at this segment's pose, 2.5 times its size; returns it (null when
  // the pool could not make one).
  engine::GameObject* Beeaten();

  void awake() override;
};

}  // namespace arena
