#pragma once

#include <array>
#include <vector>

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class Image;
class Text;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace content {

// The arena's screens as widgets, laid out on the 1366 x 768 reference screen: the start menu
// ("MainCanvas"), the match layer ("GameCanvas"), the end of the match ("GameOverCanvas"), the
// pop-up panels (settings, upgrade reward, revive) and the reward offer canvas. Only widgets are
// made here; the scene gives them to the arena's components and binds the buttons.
struct ArenaUi {
  // One row of a board: the place, the rank picture, the name and the level.
  struct Row {
    engine::ui::Text* place = nullptr;
    engine::ui::Image* rankImage = nullptr;
    engine::ui::Text* name = nullptr;
    engine::ui::Text* level = nullptr;
  };
  // One upgrade card of the start menu.
  struct UpgradeCard {
    engine::ui::Text* levelText = nullptr;
    engine::ui::Text* priceText = nullptr;
    engine::ui::Button* button = nullptr;
  };

  // Start menu.
  engine::GameObject* mainCanvas = nullptr;
  engine::ui::Text* mainCoin = nullptr;
  engine::ui::Text* mainDiamond = nullptr;
  std::array<UpgradeCard, 3> upgrades{};  // start level, speed, magnet
  engine::ui::Button* startButton = nullptr;
  engine::ui::Button* settingsButton = nullptr;
  engine::ui::Button* homeButton = nullptr;
  engine::ui::Button* leaderboardButton = nullptr;

  // Universal leaderboard panel (on the start menu).
  engine::GameObject* leaderboardsPanel = nullptr;
  engine::ui::Text* leaderboardCoin = nullptr;
  engine::ui::Text* leaderboardDiamond = nullptr;
  engine::ui::Text* playerRankText = nullptr;
  engine::ui::Text* playerScoreText = nullptr;
  engine::ui::Text* virtualPlayer1RankText = nullptr;
  engine::ui::Text* virtualPlayer1NameText = nullptr;
  engine::ui::Text* virtualPlayer1ScoreText = nullptr;
  engine::ui::Text* virtualPlayer2RankText = nullptr;
  engine::ui::Text* virtualPlayer2NameText = nullptr;
  engine::ui::Text* virtualPlayer2ScoreText = nullptr;
  engine::ui::Button* rewardButton = nullptr;
  engine::ui::Text* rewardButtonText = nullptr;
  engine::ui::Text* rewardtargetLevelText = nullptr;
  engine::ui::Button* leaderboardCloseButton = nullptr;

  // Match layer.
  engine::GameObject* gameCanvas = nullptr;
  engine::GameObject* steeringPanel = nullptr;
  engine::ui::Text* countDownText = nullptr;
  std::vector<Row> liveRows;  // 3
  // The match layer's panels the snakes' level labels keep off: the clock and the live board.
  std::vector<engine::GameObject*> matchPanels;

  // End of the match.
  engine::GameObject* gameOverCanvas = nullptr;
  engine::GameObject* gameOverPanel = nullptr;
  engine::ui::Text* resultTitle = nullptr;  // won or lost
  engine::ui::Text* coinsPaid = nullptr;
  engine::GameObject* newBestMark = nullptr;  // hidden unless the match set a new best
  engine::ui::Text* ranking = nullptr;
  engine::ui::Text* level = nullptr;
  std::vector<Row> endRows;  // 7
  engine::ui::Button* restartButton = nullptr;
  engine::ui::Button* gameOverHomeButton = nullptr;

  // Pop-up panels.
  engine::GameObject* panelCanvas = nullptr;
  engine::GameObject* settingPanel = nullptr;
  engine::ui::Toggle* musicToggle = nullptr;
  engine::ui::Toggle* vibrateToggle = nullptr;
  engine::ui::Button* settingHomeButton = nullptr;
  engine::ui::Button* settingCloseButton = nullptr;
  engine::GameObject* rewardPanel = nullptr;  // the upgrade reward of a short purse
  engine::ui::Button* getRewardyes = nullptr;
  engine::ui::Button* rewardPanelCloseButton = nullptr;
  engine::GameObject* resurrectionPanel = nullptr;
  engine::ui::Image* fillImage = nullptr;
  engine::ui::Text* countdownText = nullptr;
  engine::ui::Button* resurrectionButton = nullptr;
  engine::ui::Button* noResurrectionButton = nullptr;

  // Reward offer (a canvas of its own, since the offer survives scene loads).
  engine::GameObject* rewardCanvas = nullptr;
  engine::GameObject* offerPanel = nullptr;
  engine::ui::Text* offerText = nullptr;
  engine::ui::Image* offerImage = nullptr;
  engine::ui::Button* offerYesButton = nullptr;
  engine::ui::Button* offerNoButton = nullptr;

  // Builds every screen but the reward offer. Panels start hidden, the match layer too.
  static ArenaUi build();
  // The reward offer canvas, hidden panel; its widgets are filled into `ui`.
  static void buildOffer(ArenaUi& ui);
};

}  // namespace content
