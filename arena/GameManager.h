#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"
#include "engine/ui/Text.h"

namespace arena {

class SnakeStateManager;
class SnakeCollisionManager;

// One arena match from scene start to game over: rivals around the player, the start menu, the clock,
// the periodic reward offers, the single revive, the coin payout and the restart.
class GameManager : public engine::Component {
 public:
  static GameManager* instance;
  static constexpr float kFirstOfferSeconds = 15.0f;
  static constexpr float kOfferEverySeconds = 25.0f;
  static constexpr int kSpawnAttempts = 20;

  std::vector<std::string> enemyHeads;  // head templates
  engine::Handle<engine::GameObject> player;
  engine::Handle<engine::GameObject> playerHead;
  int initialNumberOfEnemies = 10;
  float spawnRadius = 130.0f;
  float playerSpawnRadius = 35.0f;
  float gameDuration = 80.0f;
  engine::Handle<engine::ui::Text> timerText;
  bool isGameStart = false;
  bool isGameOver = false;
  bool isResurrectioned = false;
  bool isWatching = false;
  bool isPlaying = false;
  bool isOpenedPanel = false;
  bool isWin = false;
  engine::Handle<SnakeStateManager> playerSnakeStateManager;
  engine::Handle<SnakeCollisionManager> playerSnakeCollisionManager;
  engine::Handle<engine::GameObject> enemysParent;
  engine::Handle<engine::GameObject> mainCanvas, gameCanvas, gameOverCanvas;
  engine::RoutineHandle countDownRoutine;
  // The end board's result line and the coins the match paid (scene widgets; optional).
  engine::Handle<engine::ui::Text> resultText;
  engine::Handle<engine::ui::Text> coinsPaidText;
  static constexpr const char* kWinTitle = "时间到，挑战成功！";
  static constexpr const char* kLossTitle = "你被吃掉了";
  static const std::array<std::string, 41> rivalNames;
  std::vector<std::string> possibleNames{rivalNames.begin(), rivalNames.end()};
  static constexpr const char* kFallbackName = "SuperIK";

  GameManager();

  void GameStart();
  engine::Routine Countdown();
  void UpdateTimerText(float time);
  void OpenRewardPanel();
  void GameOver();
  void ResurrectionOrNot();
  void Resurrection();
  void NoResurrection();
  void Restart();
  void SpawnEnemy(float playerLevel);
  void RestartSpawnEnemy(float playerLevel);
  engine::Vec3 GetRandomPosition(engine::Vec3 center, float maxDistance, float minDistance,
                                 engine::Vec3 playerPosition);

  // "mm:ss" of a remaining time (floor of minutes and of the seconds remainder).
  static std::string FormatClock(float time);
  // The player's level as the payout and the boards read it; 0 when the player is not registered.
  int playerScore() const;
  // The coins the ended match added to the balance (0 before the end).
  int coinsPaid() const { return coinsPaid_; }

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void setUp();
  void spawn(float playerLevel, int minOffset, int maxOffset);
  std::string pickName() const;
  int payCoins(int score);
  void revive();
  bool duplicate_ = false;
  int coinsPaid_ = 0;
  bool coinUnpaidLogged_ = false;
};

}  // namespace arena
