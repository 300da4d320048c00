#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace arena {

class SnakeStateManager;
class SnakeController;

// The arena's upgrade shop and balances: three permanent upgrades bought with coins (or, when coins
// are short, for a rewarded video), coin and diamond grants, and the menu snake kept in step.
class InitialLevelManager : public engine::Component {
 public:
  static constexpr std::int64_t kPricePerLevel = 800;

  engine::Handle<engine::GameObject> player;
  engine::Handle<SnakeStateManager> snakeStateManager;
  engine::Handle<SnakeController> snakeController;
  engine::Handle<engine::ui::Text> snakeInitialLevel, snakeSpeedLevel, snakeMagnetLevel;
  engine::Handle<engine::ui::Text> snakeInitialLevelCoin, snakeSpeedLevelCoin, snakeMagnetLevelCoin;
  engine::Handle<engine::ui::Text> mainDiamond, mainCoin;
  engine::Handle<engine::ui::Text> leaderboardDiamond, leaderboardCoin;

  InitialLevelManager();

  void InitLevel();
  void UpdateCurrency();
  void Upgrade(const std::string& UpgradeName);
  void ChangeCoin(std::int64_t Num);
  void ChangeDiamond(std::int64_t Num);
  void RewardCoin(std::int64_t Num);

  // The price of the next level from level L: 800 x L (a level below 1 is priced as level 1).
  static std::int64_t Price(std::int64_t level);
  // "0.8K", "2.4K", "10.4K": the price in thousands, shortest decimal form.
  static std::string PriceLabel(std::int64_t price);

  void awake() override;
  void start() override;

 private:
  void findPlayer();
  bool isUpgrade(const std::string& name) const;
  std::int32_t levelOf(const std::string& key);
  void raiseLevel(const std::string& key, std::int32_t current);
  void growMenuSnake(const std::string& key);
  void change(const char* key, std::int64_t num);
  bool warnedLevel_[3] = {false, false, false};
};

}  // namespace arena
