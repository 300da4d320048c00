#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

namespace engine {
class GameObject;
}

namespace arena {

class SnakeController;
class SnakeStateManager;

// Steers a rival snake: once the match has started it picks a random first heading, then every 2 to 6 s
// (drawn once per rival) re-aims, chasing the player's head or wandering, and lets rivals far from the player
// catch up in size. Knock-backs reverse (wall) or re-aim (snake) it. Headings are written to the body
// controller's moveDirection as (ground x, ground z, 0); their length scales the speed.
class AISnakeController : public engine::Component {
 public:
  static constexpr float kChaseDistance = 40.0f;
  static constexpr float kChaseChance = 0.35f;
  static constexpr float kGrowChance = 0.6f;
  static constexpr float kLevelPerGrowth = 5.0f;
  static constexpr float kTurnSeconds = 1.2f;
  static constexpr float kReaimMin = 2.0f;
  static constexpr float kReaimMax = 6.0f;

  engine::Handle<SnakeController> snakeController;
  engine::Handle<SnakeStateManager> snakeStateManager;
  engine::Vec3 moveDirection{0.0f};
  // Kept for the scene's sake; rivals do not seek food.
  std::vector<engine::Handle<engine::GameObject>> foodItems;
  engine::Handle<engine::GameObject> currentTargetFood;
  float turnSpeed = 2.5f;
  bool isStartMove = false;
  engine::RoutineHandle smoothChangeDirectionRoutine;

  // First heading and the re-aim timer.
  void StartMove();
  // Re-aim: chase the player's head (growing when far away) or wander.
  void ChangeDirection();
  // Reverse at once (a wall was hit).
  void NegativeDirection();
  // Turns the heading linearly to newDirection over `duration` seconds of game time.
  engine::Routine SmoothChangeDirection(engine::Vec3 newDirection, float duration);

  void start() override;
  void update() override;

 private:
  void findParts();
  void writeHeading(const engine::Vec3& heading);
  void turnTo(const engine::Vec3& heading);
  // The direction toward the player's head as a heading, or false when there is no player's head.
  bool headingToPlayer(engine::Vec3& heading, float& distance) const;
};

}  // namespace arena
