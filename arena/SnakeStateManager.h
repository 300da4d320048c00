#pragma once

#include <string>

#include "arena/SnakeType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace arena {

class GameManager;
class SnakeController;
class CameraFollow;

class SnakeStateManager;

// The level as a property: reading gives the stored value, writing stores it and, for the player's
// snake, checks the camera windows. Reads as a float, so `s->currentSnakeLevel += 1.7f` and
// `float l = s->currentSnakeLevel` (or `s->currentSnakeLevel()`) go through the rules.
class SnakeLevelProperty {
 public:
  explicit SnakeLevelProperty(SnakeStateManager* owner) : owner_(owner) {}
  SnakeLevelProperty(const SnakeLevelProperty&) = delete;
  SnakeLevelProperty& operator=(const SnakeLevelProperty& other) { return *this = static_cast<float>(other); }

  operator float() const;
  float operator()() const { return static_cast<float>(*this); }
  SnakeLevelProperty& operator=(float value);
  SnakeLevelProperty& operator+=(float delta) { return *this = static_cast<float>(*this) + delta; }
  SnakeLevelProperty& operator-=(float delta) { return *this = static_cast<float>(*this) - delta; }

 private:
  SnakeStateManager* owner_;
};

// The numbers that define one snake (on every head): level, speeds, spacing, initial length,
// power-up flags and name. Derives them from the level (and, for the player, from the profile's
// upgrades), widens the follow camera when the player's level lands in a window, and turns a death
// into a replacement rival or the end of the match.
class SnakeStateManager : public engine::Component {
 public:
  // Body lengths above this are not built: a level read from a damaged profile would otherwise ask
  // for millions of segments. Each segment of a fresh body pulses once per growth started with it, so
  // the first frames of a body cost the square of its length, and the rivals take the player's level:
  // 60 (a level of 290) keeps even eleven such snakes playable.
  static constexpr int kMaxSnakeLength = 60;

  SnakeType snakeType = SnakeType::Enemy;
  float snakeLevel = 1.0f;
  float _currentSnakeLevel = 0.0f;
  float moveSpeed = 0.0f;
  float currentmoveSpeed = 0.0f;
  float nodeMoveSpeed = 0.0f;
  float currentnodeMoveSpeed = 0.0f;
  float nodeRotationSpeed = 0.0f;
  float currentnodeRotationSpeed = 0.0f;
  float magneticRange = 0.0f;
  float bodyPartDistance = 0.0f;
  int snakeLength = 0;
  bool isShield = false;
  bool isMagnet = false;
  bool isSpeedUp = false;
  bool isDead = false;
  std::string name;
  // The colour of the head's skin (set by its template): the snake's mark on the leaderboards.
  engine::Color headColor = engine::Color::white;
  engine::Handle<GameManager> gameManager;
  engine::Handle<SnakeController> snakeController;
  engine::Handle<CameraFollow> cameraFollow;

  SnakeLevelProperty currentSnakeLevel{this};
  float getCurrentSnakeLevel() const { return _currentSnakeLevel; }
  void setCurrentSnakeLevel(float value);

  // The player's snake is the one whose head's parent is tagged "Player".
  bool isPlayer() const;

  void CheckCameraHeigh();
  void SnakeStateInit();
  void Init();
  void UpdatebodyPartDistance();
  void Death();

  // The body length a snake of this level is built with: trunc(level) / 5 + 2, kept within
  // 0..kMaxSnakeLength.
  static int lengthForLevel(float level);

  void start() override;

 private:
  CameraFollow* findCamera();
  void warnOnce(int bit, const std::string& message);
  unsigned warned_ = 0;  // bit per profile key already reported as out of range
};

}  // namespace arena
