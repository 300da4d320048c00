#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/OffScreenIndicator.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/BoardMatch.h"
#include "frontend/MatchMode.h"

namespace frontend {
class BoardMenu;
}
namespace services {
class Constant;
}

namespace city {

class control_joystick;
class Hole;
class InMatchReward;
class LeaderCrown;
class MatchSettings;
class VideoSkinSelection;

// One standings row, built fresh at each refresh.
struct rowOrder {
  int uniqID;
  std::string nick;
  float score;
  bool isPlayer;
  engine::Color color;
  int kill;
  int dead;
  rowOrder(int id, std::string name, float points, bool player, engine::Color tint, int kills, int deaths)
      : uniqID(id),
        nick(std::move(name)),
        score(points),
        isPlayer(player),
        color(tint),
        kill(kills),
        dead(deaths) {}
};

// The city match controller and its in-match panel (a scale panel, 0.25 s). Opened by the wait
// screen, it sets the match up (camera angle, mode, length, holes at the map's spawn points, names and
// colours), counts 3-2-1-0 down, runs the clock, keeps the standings (mini leaderboard, results-board
// rows, crown) and at game end writes the player's records, level points and coins and opens the
// results board.
//
// Scene-bound single instance: `Instance` is the newest one created, cleared when it goes. Every other
// city component reaches the match through it.
class GameMenu : public engine::Component, public frontend::BoardMatch {
 public:
  static GameMenu* Instance;

  static constexpr float kDefaultEatFactor = 0.15f;
  static constexpr float kPanelSeconds = 0.25f;
  static constexpr float kRefreshSeconds = 0.5f;
  static constexpr float kSoloEndDelay = 3.0f;
  static constexpr int kCountdownFrom = 4;
  static constexpr int kMiniRowsNeeded = 4;

  // ---- settings ----
  float gameTime = 120.0f;
  float eatFactor = kDefaultEatFactor;
  std::vector<engine::Color> playerColorArray;
  std::array<float, 4> cameraAngleArray{0.0f, 90.0f, 180.0f, 270.0f};
  std::array<float, 4> directionalLightAngleArray{-30.0f, 150.0f, 150.0f, -30.0f};
  // The bot name list: a JSON array of {"name": {"title", "first", "last"}}.
  std::string userJson;
  // The hole template's name in the engine's templates.
  std::string holeTemplate = "Hole";
  // The player's hole drives itself with the bots' steering (autoplay).
  bool autopilotPlayer = false;

  // ---- scene references ----
  engine::Handle<engine::ui::Text> startTimeText;
  engine::Handle<engine::ui::Text> timeText;
  std::vector<engine::Handle<engine::ui::Text>> nameTextArray;
  std::vector<engine::Handle<engine::ui::Text>> scoreTextArray;
  engine::Handle<engine::ui::Text> percentText;
  engine::Handle<engine::ui::Slider> percentSlider;
  engine::Handle<engine::ui::Slider> teamSlider;
  engine::Handle<engine::ui::Text> team1Text;
  engine::Handle<engine::ui::Text> team2Text;
  engine::Handle<engine::ui::Image> team1Image;
  engine::Handle<engine::ui::Image> team2Image;
  engine::Handle<engine::GameObject> leaderboardButton;
  engine::Handle<engine::GameObject> doubelCoinsButton;
  // The crown (a component implementing LeaderCrown); hidden in solo mode.
  engine::Handle<engine::Component> crownTrack;
  engine::Handle<control_joystick> joystick;
  engine::Handle<engine::ui::OffScreenIndicator> offScreenArrow;
  engine::Handle<engine::GameObject> miniLeaderboardPanel;
  engine::Handle<engine::GameObject> scorePanel;
  engine::Handle<engine::GameObject> percentPanel;
  engine::Handle<engine::GameObject> teamPanel;
  engine::Handle<engine::ui::CanvasGroup> deathPanel;
  engine::Handle<engine::GameObject> indicatorLayer;
  engine::Handle<engine::GameObject> directionalLight;
  // The results board; the scene's BoardMenu::Instance when unset.
  engine::Handle<frontend::BoardMenu> board;
  // Components implementing the interfaces below; when unset, the scene's first such component (and
  // for the settings, the main menu) is used.
  engine::Handle<engine::Component> matchSettings;  // MatchSettings
  engine::Handle<engine::Component> gameReward;     // InMatchReward
  engine::Handle<engine::Component> videoSkins;     // VideoSkinSelection

  // ---- match state ----
  int gameType = frontend::MatchMode::Classic;
  bool isStartGame = false;
  bool isGameDone = false;
  float startTime = 0.0f;
  float keepTime = -1.0f;
  float sumUnitScore = 0.0f;
  float team1Score = 0.0f;
  float team2Score = 0.0f;
  int team1Index = -999;
  int team2Index = -999;
  std::vector<rowOrder> scoreList;
  float rewardVideoScore = 0.0f;
  int gameovercoinsreward = 0;
  float keepY = 1.0f;

  GameMenu();
  ~GameMenu() override;

  // Shows the panel (vertical scale 0 -> keepY, 0.25 s, out-quad), shows the indicator layer and
  // starts the set-up routine.
  void OpenMenu();
  void OpenMenu(float waitTime);
  void CloseMenu();
  void CloseMenu(float waitTime);

  // The set-up routine: holes, names, colours, countdown, then the match starts.
  engine::Routine gameStart();
  // Refreshes the standings: sorted rows, crown, mini leaderboard, board rows.
  void updateScore();
  // Ends the match now (once); the delayed form replaces a pending delayed end.
  void gameDone();
  void gameDone(float waitTime);
  // The double-coins offer at game end, through a rewarded video.
  void GameOverVideoReward();
  // Leaves the match: both registries are cleared and the city scene (build index 2) reloads.
  void OnClick() override;

  // The player level check of the saved progress, class-wide as the front end calls it.
  static void checkPlayerLevel();
  // A raw score as the player sees it: x 10, rounded half to even, no decimals.
  static std::string displayedScore(float rawScore);

  // The player's hole, or null.
  Hole* playerHole() const;
  // The results board in use, or null.
  frontend::BoardMenu* resultsBoard() const;
  // Whether the player's hole shows the textured skin.
  bool videoSkinSelected();
  // Adds or removes a hole's off-screen arrow (style: its colour index).
  void showIndicator(Hole* hole, bool shown);

  // ---- what the results board reads ----
  int boardGameType() const override { return gameType; }
  bool boardIsStartGame() const override { return isStartGame; }
  float boardRewardVideoScore() const override { return rewardVideoScore; }
  void setBoardRewardVideoScore(float value) override { rewardVideoScore = value; }
  void setBoardOverlay(Overlay which, bool shown) override;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  struct BotName {
    std::string first, last;
  };
  void readSettings();
  std::vector<BotName> parseNames();
  std::string botName(const std::vector<BotName>& names);
  // Shows the panels of the mode and returns how many holes it plays with.
  int setUpPanels();
  // The colour of every hole, the player's (from "skinIndexSelect") last.
  std::vector<int> colourList(std::vector<int> order, int count, engine::Rng& rng);
  // Mode 3: draws the two team colours and alternates them over the holes.
  std::vector<int> teamList(int count);
  engine::Color colourOf(int index) const;
  void setScaleY(float y);
  // keepY := the panel's designed vertical scale, read once before the first animation.
  void rememberKeepY();
  void startLeader(int uniqID);
  services::Constant* bridge(const char* what);
  // The component behind ref when it implements I; else the scene's first component implementing I,
  // looked for once per reference (then remembered in ref).
  template <class I>
  I* linked(engine::Handle<engine::Component>& ref, bool& searched);

  engine::RoutineHandle gameStart_;
  std::string playerNick_;
  bool keepYRead_ = false;
  bool searchedSettings_ = false, searchedReward_ = false, searchedSkins_ = false, searchedCrown_ = false;
};

}  // namespace city
