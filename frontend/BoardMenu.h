#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/BoardMatch.h"
#include "frontend/LevelBar.h"

namespace frontend {

// The results board: the fade panel that closes a city match. The match controller fills the
// standings rows, the coins label and the mode's result widgets and opens the board at game end; the
// board hides the match overlays, shows the mode's result group, refreshes the level bar and offers
// the level-points bonus. Closing it (which the match controller does once when a match starts) shows
// the match overlays again.
//
// Scene-bound single instance: `Instance` is the newest board created and is cleared when it goes.
class BoardMenu : public engine::Component {
 public:
  static BoardMenu* Instance;

  static constexpr float kFadeSeconds = 0.3f;

  // ---- scene references, in the board's order ----
  engine::Handle<engine::ui::CanvasGroup> canvasGroup;
  engine::Handle<engine::GameObject> gameDoneParent;  // the end-of-match content
  engine::Handle<engine::GameObject> percentPanel;    // mode 2 only
  engine::Handle<engine::ui::Text> percentText;
  engine::Handle<engine::ui::Slider> percentSlider;
  // One label per place, index 0 at the top: "1. " and the nickname, displayed score, kills, deaths.
  std::vector<engine::Handle<engine::ui::Text>> nameTextArray;
  std::vector<engine::Handle<engine::ui::Text>> scoreTextArray;
  std::vector<engine::Handle<engine::ui::Text>> killTextArray;
  std::vector<engine::Handle<engine::ui::Text>> deadTextArray;
  engine::Handle<engine::GameObject> teamRect;  // mode 3 only
  engine::Handle<engine::ui::Slider> teamSlider;
  engine::Handle<engine::ui::Text> team1Text;
  engine::Handle<engine::ui::Text> team2Text;
  engine::Handle<engine::ui::Image> team1Image;
  engine::Handle<engine::ui::Image> team2Image;
  LevelBar levelBar;  // levelSlider, currentLevelText, nextLevelText, pointLevelText, percentLevelText
  engine::Handle<engine::ui::Button> rewardScoreButton;
  engine::Handle<engine::ui::Text> rewardScoreText;
  engine::Handle<engine::ui::Text> CoinsRewardText;
  // Leaves the match through the match controller's OnClick (autoplay presses it too).
  engine::Handle<engine::ui::Button> continueButton;
  // The match controller (a component implementing BoardMatch). When unset or gone, the first such
  // component in the scene is used.
  engine::Handle<engine::Component> match;

  BoardMenu();
  ~BoardMenu() override;

  // Fade in over 0.3 s, hide the match overlays, show the mode's result group, refresh, report host
  // state 7.
  void OpenMenu();
  // Only while the match runs: fade out over 0.3 s, then show the match overlays and hide the board.
  void CloseMenu();
  // The same after waitTime seconds on the board's own timer; a later direct call does not cancel it.
  void OpenMenu(float waitTime);
  void CloseMenu(float waitTime);

  // Level check, level bar (rising over 1.1 s), "+" and the bonus rounded half to even, button on.
  void startCheckRewardVideoScore();
  // The bonus button: grants the bonus at once.
  void OnClickRewardVideo();
  // Level points += the bonus; the bonus halves; refresh.
  void AdCallbackhandler();
  // The continue control: leaves the match.
  void OnClickContinue();

  // The match controller the board talks to, or null (logged once) when the scene has none.
  BoardMatch* matchLink();

  void awake() override;
  void start() override;

 private:
  void setAlpha(float a);
  void fadeTo(float to, std::function<void()> done);
  void showOverlay(BoardMatch* m, BoardMatch::Overlay which, bool shown);

  bool opened_ = false;  // OpenMenu ran, so the start-up hiding must not undo it
  bool warnedNoMatch_ = false;
};

// The board's widgets as the city scene lays them out, and the match controller's double-coins button
// that sits on the board.
struct BoardMenuWidgets {
  BoardMenu* board = nullptr;
  // The match controller's double-coins offer (its doubelCoinsButton); hidden until game end. Its
  // click is the match controller's to bind (GameOverVideoReward).
  engine::ui::Button* doubelCoinsButton = nullptr;
};

// Builds the board under a canvas: a full-screen backdrop with a fading group, the end-of-match area
// with eight standings rows (rank and name, score, kills, deaths), the percent group, the team group,
// the coins label with the double-coins button, the level bar with the bonus button, and continue.
// The board starts active so that its start-up hides it on the first frame.
BoardMenuWidgets buildBoardMenu(engine::Transform* canvas, int rows = 8);

}  // namespace frontend
