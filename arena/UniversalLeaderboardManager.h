#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace arena {

// The universal leaderboard panel: the best score as a rank (1210 fresh, one place better per 33
// points), two invented rivals just above, and the 15 rank achievements with their coin rewards.
class UniversalLeaderboardManager : public engine::Component {
 public:
  static constexpr int kAchievementCount = 15;
  static constexpr std::array<int, kAchievementCount> kDefaultRanks = {
      1200, 1100, 1000, 900, 800, 700, 600, 500, 400, 300, 200, 100, 3, 2, 1};
  static constexpr std::array<int, kAchievementCount> kDefaultRewards = {
      1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 11000, 12000, 13000, 14000, 15000};

  engine::Handle<engine::ui::Text> playerRankText, playerScoreText;
  engine::Handle<engine::ui::Text> virtualPlayer1RankText, virtualPlayer1NameText, virtualPlayer1ScoreText;
  engine::Handle<engine::ui::Text> virtualPlayer2RankText, virtualPlayer2NameText, virtualPlayer2ScoreText;
  engine::Handle<engine::ui::Button> rewardButton;
  engine::Handle<engine::ui::Text> rewardButtonText;
  engine::Handle<engine::ui::Text> rewardtargetLevelText;
  std::int32_t playerRank = 0;
  std::vector<std::string> possibleNames;
  std::array<int, kAchievementCount> achievementRanks = kDefaultRanks;
  std::array<int, kAchievementCount> rewardAmounts = kDefaultRewards;

  UniversalLeaderboardManager();

  // 1210 - (best + 1) / 33, truncating; computed in 64 bits and held within 32.
  static std::int32_t RankOf(std::int64_t best);

  void UpdateRewardButtonText();
  void OnRewardButtonClick();
  void RewardPlayerWithCoins(std::int64_t amount);

  void start() override;

 private:
  bool reached(int i) const;
  bool collected(int i) const;
};

}  // namespace arena
