/*
 * Drives a rival's heading, from a per-frame wait for the match to a repeating re-aim. update()
 * calls StartMove() once, which writes a first heading and arms the timer; each ChangeDirection()
 * then picks a heading and hands it to a routine that blends toward it over several frames.
 * Headings go through writeHeading(), which keeps this component's copy and the body's in step.
 */
#include "arena/AISnakeController.h"

#include "arena/GameManager.h"
#include "arena/LeaderboardManager.h"
#include "arena/SnakeController.h"
#include "arena/SnakeStateManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"

namespace arena {

using engine::GameObject;
using engine::Random;
using engine::Vec3;
namespace MathUtil = engine::MathUtil;

void AISnakeController::start() {
  findParts();
}

void AISnakeController::findParts() {
  snakeController = gameObject()->getComponent<SnakeController>();
  snakeStateManager = gameObject()->getComponent<SnakeStateManager>();
}

void AISnakeController::update() {
  if (isStartMove) return;
  const GameManager* game = GameManager::instance;
  if (!game || !game->isGameStart) return;
  StartMove();
  isStartMove = true;
}

void AISnakeController::StartMove() {
  // start() may have found no body, so the lookup is tried again before the first heading is
  // written.
  if (!snakeController) findParts();
  Vec3 u = Random::insideUnitSphere();
  // A draw at the very centre has no direction; any unit vector serves.
  u = MathUtil::sqrMagnitude(u) > 1e-12f ? MathUtil::normalized(u) : Vec3(0.0f, 0.0f, 1.0f);
  // The vertical part is dropped after normalizing, so the heading can be shorter than 1: (0.6,
  // 0.8, 0) becomes (0.6, 0, 0).
  writeHeading(Vec3(u.x, u.z, 0.0f));
  const float first = Random::range(kReaimMin, kReaimMax);
  const float every = Random::range(kReaimMin, kReaimMax);
  invokeRepeating("ChangeDirection", first, every, [this] { ChangeDirection(); });
}

bool AISnakeController::headingToPlayer(Vec3& heading, float& distance) const {
  const GameManager* game = GameManager::instance;
  const GameObject* player = game ? game->playerHead.get() : nullptr;
  if (!player || player->isDestroyRequested()) return false;
  const Vec3 from = transform()->position();
  const Vec3 to = player->transform()->position();
  distance = MathUtil::distance(from, to);
  // The guard avoids dividing by zero when both positions coincide. A player 3 away in x and 4 in
  // z gives distance 5 and heading (0.6, 0.8, 0).
  const Vec3 v = distance > 0.0f ? (to - from) / distance : Vec3(0.0f);
  heading = Vec3(v.x, v.z, 0.0f);
  return true;
}

void AISnakeController::ChangeDirection() {
  const GameManager* game = GameManager::instance;
  const bool over = game && game->isGameOver;
  Vec3 chase(0.0f);
  float distance = 0.0f;
  // Without a player's head (the match was lost and the snake removed) every rival wanders.
  if (headingToPlayer(chase, distance)) {
    if (distance > kChaseDistance) {
      turnTo(chase);
      if (Random::value() < kGrowChance && !over) {
        const int steps = static_cast<int>(Random::range(1.0f, 4.0f));
        SnakeStateManager* state = snakeStateManager.get();
        SnakeController* body = snakeController.get();
        // Catching up stops at the longest body a snake is built with (each growth adds its segment at
        // once): every segment costs each frame, and a rival that long is no longer behind.
        const std::size_t longest = static_cast<std::size_t>(SnakeStateManager::kMaxSnakeLength) + 2;
        int grown = 0;
        // The length is checked before each step, so a body one segment short of the limit grows
        // once even if 3 steps were drawn.
        for (int i = 0; i < steps && state && body && body->bodyParts.size() < longest; ++i, ++grown) {
          state->setCurrentSnakeLevel(state->currentSnakeLevel() + kLevelPerGrowth);
          body->IncreaseLength();
        }
        if (grown > 0)
          if (LeaderboardManager* board = LeaderboardManager::instance)
            board->AddPlayerToLeaderboard(state->name, state->getCurrentSnakeLevel());
      }
      return;
    }
    // Within chase distance about 35% of re-aims chase; the rest, and all of them once the game is
    // over, fall through to wandering.
    if (Random::value() < kChaseChance && !over) return turnTo(chase);
  }
  const Vec3 w = Random::onUnitSphere();
  turnTo(Vec3(w.x, w.y, 0.0f));
}

void AISnakeController::NegativeDirection() {
  // moveDirection is already reversed when it is passed to turnTo(), so that turn aims at the
  // heading the snake now has and the flip itself is immediate.
  writeHeading(-moveDirection);
  turnTo(moveDirection);
}

void AISnakeController::turnTo(const Vec3& heading) {
  smoothChangeDirectionRoutine = startRoutine(SmoothChangeDirection(heading, kTurnSeconds));
}

void AISnakeController::writeHeading(const Vec3& heading) {
  moveDirection = heading;
  if (SnakeController* body = snakeController.get()) body->moveDirection = heading;
}

// The heading is taken by value because the routine outlives the call that passed it by reference.
engine::Routine AISnakeController::SmoothChangeDirection(Vec3 newDirection, float duration) {
  const Vec3 from = moveDirection;
  float t = 0.0f;
  for (;;) {
    if (t >= duration) {
      smoothChangeDirectionRoutine.cancel();
      co_return;
    }
    writeHeading(MathUtil::lerp(from, newDirection, t / duration));
    t += engine::Time::deltaTime();
    co_await engine::nextFrame();
  }
}

}  // namespace arena
