#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace arena {

// The match leaderboard: every snake's level by name, shown as a live top 3 while the match runs and
// as a top 7 with the player's place when it ends (which also records the best score).
class LeaderboardManager : public engine::Component {
 public:
  static LeaderboardManager* instance;
  static constexpr const char* kPlayerName = "玩家";

  // One entry per distinct name; a dead snake keeps its last level until the scene ends.
  std::map<std::string, float> leaderboard;
  std::vector<engine::Handle<engine::ui::Text>> inGameLeaderboardNameTexts;
  std::vector<engine::Handle<engine::ui::Text>> inGameLeaderboardLevelTexts;
  std::vector<engine::Handle<engine::ui::Image>> inGameLeaderboardRankImages;
  std::vector<engine::Handle<engine::ui::Text>> endGameLeaderboardNameTexts;
  std::vector<engine::Handle<engine::ui::Text>> endGameLeaderboardLevelTexts;
  std::vector<engine::Handle<engine::ui::Image>> endGameLeaderboardRankImages;
  engine::Handle<engine::ui::Text> ranking;
  engine::Handle<engine::ui::Text> level;
  std::string playerSprite;  // texture name of the player's row marker
  // Each snake's head colour by name, kept like the levels; the other rows show rankSprite in it.
  std::map<std::string, engine::Color> snakeColors;
  std::string rankSprite;  // empty: the rows keep the picture the scene gave them
  // Shown on the end table when the match set a new best score, hidden otherwise.
  engine::Handle<engine::GameObject> newBestMark;

  void AddPlayerToLeaderboard(const std::string& name, float playerLevel);
  void UpdateInGameLeaderboardText();
  void UpdateEndGameLeaderboard();

  // Entries by level, highest first; equal levels keep the map's name order.
  std::vector<std::pair<std::string, float>> sortedEntries() const;
  // The place of the player after the last UpdateEndGameLeaderboard (0 before it).
  int playerPlace() const { return playerPlace_; }
  // Whether the last UpdateEndGameLeaderboard recorded a new best score.
  bool newBest() const { return newBest_; }

  // A level as the boards show it: truncated toward zero, saturated to 32 bits (NaN reads 0).
  static int truncatedLevel(float level);

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void paintRank(engine::ui::Image* img, const std::string& name) const;
  int playerPlace_ = 0;
  bool newBest_ = false;
};

}  // namespace arena
