/*
 * Keeps the numbers of one snake and applies the rules that hang on its level. On start() it finds
 * the follow camera, then SnakeStateInit fills level, speeds and magnet range (from the profile
 * for the player, from constants for a rival), derives the body length and enters the snake on the
 * leaderboard. Later level changes come in through the property, whose writes end in
 * setCurrentSnakeLevel and, for the player, in the camera check. Death hands the snake over to the
 * game manager.
 */
#include "arena/SnakeStateManager.h"

#include <cmath>

#include "arena/CameraFollow.h"
#include "arena/GameManager.h"
#include "arena/LeaderboardManager.h"
#include "arena/ProfileManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace arena {

namespace {

constexpr float kPlayerBaseSpeed = 9.0f;
constexpr float kRivalSpeed = 8.5f;
constexpr float kRotationSpeed = 10.0f;
constexpr float kBaseMagnetRange = 10.0f;
constexpr float kBodyPartDistance = 0.6f;
constexpr float kBodyPartDistanceStep = 0.005f;
constexpr float kCameraWindowJump = 2.0f;

struct CameraWindow {
  float from;
  float to;
  float size;
};
// Both ends of a window count as inside. The jump is as wide as a window: a player's level of 51
// asks for camera size 25 and becomes 53, past the end at 52, so the same window does not answer
// the next write.
constexpr CameraWindow kCameraWindows[] = {
    {50.0f, 52.0f, 25.0f}, {200.0f, 202.0f, 35.0f}, {400.0f, 402.0f, 42.0f}};

// These are bit positions, not masks: warnOnce shifts 1 by them, so a new entry takes the next
// whole number.
enum WarnBit : int { kWarnNoProfile = 0 };

}  // namespace

// ---- the level property ----

SnakeLevelProperty::operator float() const {
  return owner_->_currentSnakeLevel;
}

SnakeLevelProperty& SnakeLevelProperty::operator=(float value) {
  owner_->setCurrentSnakeLevel(value);
  return *this;
}

// The value is stored first because CheckCameraHeigh reads the field. For the player the level may
// therefore end up 2 higher than the value written here.
void SnakeStateManager::setCurrentSnakeLevel(float value) {
  _currentSnakeLevel = value;
  if (isPlayer()) CheckCameraHeigh();
}

// ---- queries ----

bool SnakeStateManager::isPlayer() const {
  // A head without a parent counts as a rival, so the player's head must hang under its tagged
  // parent before start() runs.
  const engine::Transform* parent = gameObject() ? gameObject()->transform()->parent() : nullptr;
  return parent && parent->gameObject()->compareTag("Player");
}

int SnakeStateManager::lengthForLevel(float level) {
  // NaN fails the comparison and gives 0, as does minus infinity; plus infinity gives the cap.
  if (!std::isfinite(level)) return level > 0.0f ? kMaxSnakeLength : 0;
  // Compared in doubles before any integer conversion: a float level can exceed every int.
  const double whole = std::trunc(static_cast<double>(level));
  if (whole >= static_cast<double>(kMaxSnakeLength) * 5.0) return kMaxSnakeLength;
  if (whole <= -1.0e6) return 0;
  // Level 1 gives 0 + 2 = 2, level 53 gives 10 + 2 = 12, and 299 gives 61, which is cut to 60.
  const int length = static_cast<int>(whole) / 5 + 2;
  return length < 0 ? 0 : (length > kMaxSnakeLength ? kMaxSnakeLength : length);
}

// ---- lifecycle ----

void SnakeStateManager::start() {
  if (!gameManager) gameManager = GameManager::instance;
  cameraFollow = findCamera();
  SnakeStateInit();
}

CameraFollow* SnakeStateManager::findCamera() {
  if (CameraFollow* c = cameraFollow.get()) return c;
  // The follow camera sits on one of the scene's few cameras; no walk over all objects is needed.
  for (engine::Camera* cam : engine::Camera::allCameras())
    if (cam && cam->gameObject())
      if (auto* f = cam->gameObject()->getComponent<CameraFollow>()) return f;
  return nullptr;
}

void SnakeStateManager::warnOnce(int bit, const std::string& message) {
  if (warned_ & (1u << bit)) return;
  warned_ |= 1u << bit;
  engine::Log::warning(message);
}

// ---- rules ----

void SnakeStateManager::CheckCameraHeigh() {
  const float level = _currentSnakeLevel;
  for (const CameraWindow& w : kCameraWindows) {
    if (level < w.from || level > w.to) continue;
    if (CameraFollow* camera = findCamera()) {
      cameraFollow = camera;
      camera->CamerUp(w.size);
    }
    // Straight to the field: the jump must not check the windows a second time.
    _currentSnakeLevel += kCameraWindowJump;
    return;
  }
}

void SnakeStateManager::SnakeStateInit() {
  if (isPlayer()) {
    name = "玩家";
    int initialLevel = 1, speedLevel = 1, magnetLevel = 1;
    if (const ProfileManager* profile = ProfileManager::instance) {
      initialLevel = profile->snakeInitialLevel;
      speedLevel = profile->snakeSpeedLevel;
      magnetLevel = profile->snakeMagnetLevel;
    } else {
      warnOnce(kWarnNoProfile,
               "SnakeStateManager: no arena profile loaded, the player's snake starts at level 1");
    }
    // Damaged stored levels are played within bounds (the profile names them once in the log).
    initialLevel = ProfileManager::playedStartLevel(initialLevel);
    speedLevel = ProfileManager::playedUpgradeLevel(speedLevel);
    magnetLevel = ProfileManager::playedUpgradeLevel(magnetLevel);
    snakeLevel = static_cast<float>(initialLevel);
    // This goes through the property, so a start level inside a window jumps at once: 51 would be
    // kept as 53, while snakeLevel stays 51.
    currentSnakeLevel = snakeLevel;
    moveSpeed = static_cast<float>(speedLevel) * 0.1f + kPlayerBaseSpeed;
    nodeMoveSpeed = moveSpeed;
    currentmoveSpeed = moveSpeed;
    currentnodeMoveSpeed = moveSpeed;
    magneticRange = static_cast<float>(magnetLevel) * 0.1f + kBaseMagnetRange;
  } else {
    // A rival's level and name are not touched here; whatever they hold before start() decides its
    // length and its leaderboard entry below.
    currentmoveSpeed = kRivalSpeed;
    currentnodeMoveSpeed = kRivalSpeed;
    magneticRange = kBaseMagnetRange;
  }
  currentnodeRotationSpeed = kRotationSpeed;
  Init();
  bodyPartDistance = kBodyPartDistance;
  // Uses the stored level, after a possible camera jump, and has to follow the level assignment
  // above.
  snakeLength = lengthForLevel(_currentSnakeLevel);
  if (LeaderboardManager* board = LeaderboardManager::instance) {
    board->snakeColors[name] = headColor;
    board->AddPlayerToLeaderboard(name, _currentSnakeLevel);
  }
}

void SnakeStateManager::Init() {
  isShield = false;
  isMagnet = false;
  isSpeedUp = false;
}

void SnakeStateManager::UpdatebodyPartDistance() {
  bodyPartDistance += kBodyPartDistanceStep;
}

void SnakeStateManager::Death() {
  isDead = true;
  if (isPlayer()) {
    if (GameManager* gm = GameManager::instance) gm->GameOver();
    return;
  }
  // A rival prefers the manager it was given and falls back to the current one; its level goes
  // along for the replacement.
  GameManager* gm = gameManager.get();
  if (!gm) gm = GameManager::instance;
  if (gm) gm->RestartSpawnEnemy(_currentSnakeLevel);
}

}  // namespace arena
