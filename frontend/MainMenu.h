#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/ScalePanel.h"

namespace frontend {

class MainScroller;
class MainTextScroller;

// The city scene's main menu, a scale panel (0.25 s). It is created with the match-length table and,
// outside the authoring environment and web builds, starts a usage-analytics session. When it starts it
// collapses, shows the nickname (creating "游客" and four digits on a fresh profile), opens itself and
// fills the level bar after the level check. Each time it becomes active it reports host state 1.
// Play reports host state 2, schedules the wait screen 0.4 s later and closes the menu.
//
// Scene-bound single instance: `Instance` is the newest live menu, cleared when it is destroyed.
class MainMenu : public ScalePanel {
 public:
  static MainMenu* Instance;

  // Match lengths in seconds, in selector order.
  static constexpr std::array<float, 6> kGameTimes{120.0f, 130.0f, 140.0f, 90.0f, 100.0f, 110.0f};
  static constexpr float kWaitMenuDelay = 0.4f;
  static constexpr const char* kHomeScene = "Main";

  engine::Handle<MainScroller> scroller;
  engine::Handle<MainTextScroller> timeScroller;
  engine::Handle<engine::ui::InputField> nickInputField;
  engine::Handle<engine::ui::Slider> levelSlider;
  engine::Handle<engine::ui::Text> currentLevelText;
  engine::Handle<engine::ui::Text> nextLevelText;
  engine::Handle<engine::ui::Text> pointLevelText;
  engine::Handle<engine::ui::Text> percentLevelText;
  engine::Handle<engine::ui::Image> iconPlayImage;
  std::vector<std::string> iconSpriteArray;  // one picture per mode
  std::vector<float> gameTimeArray;          // filled when the menu is created
  // keepY: ScalePanel::keepY.

  MainMenu();

  // The nickname field's end of editing: its text (empty included) goes to "nick", flushed.
  void OnChangeNick();
  // The play button.
  void OnClickPlay();
  // The home button: the scene "Main" through the scene loader.
  void BackHome();

  // What the match controller reads when a match starts: the mode selector's index (gameType) and the
  // match length at the length selector's index. Without a usable selection both log and fall back
  // to the first entry (mode 0, 120 s).
  int selectedGameType() const;
  float selectedGameTime() const;
  // The nickname as the field shows it (the player's hole label).
  std::string nickText() const;
  // The picture of a mode; null (logged once) when iconSpriteArray has none for it.
  const std::string* iconSprite(int mode);

  void awake() override;
  void onEnable() override;
  void start() override;
  void onDestroy() override;

 private:
  void showNick(const std::string& nick);
  bool iconWarned_ = false;
};

}  // namespace frontend
