#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Slider.h"
#include "frontend/ScalePanel.h"

namespace frontend {

// The wait screen between the main menu and a match, a scale panel (0.4 s) hidden at start. Each open
// empties the bar, waits a moment, fills it (the match is "being found"), and when it is full asks the
// match controller to open 0.4 s later and closes itself. In the authoring environment the wait is
// short (0.05 s, no delay); elsewhere it fills over 2.5 to 5 s after 0.5 to 1.2 s.
//
// Scene-bound single instance: `Instance` is the newest live wait screen, cleared when it is destroyed.
class WaitMenu : public ScalePanel {
 public:
  static WaitMenu* Instance;

  static constexpr float kOpenSeconds = 0.4f;
  static constexpr float kMatchDelay = 0.4f;
  static constexpr float kEditorDuration = 0.05f;
  static constexpr float kMinDuration = 2.5f, kMaxDuration = 5.0f;
  static constexpr float kMinDelay = 0.5f, kMaxDelay = 1.2f;

  engine::Handle<engine::ui::Slider> slider;  // the bar, 0 to 1
  // keepY: ScalePanel::keepY.

  // The match controller's OpenMenu(waitTime), set by the scene builder. Unset, a full bar only closes
  // the wait screen (and says so in the log).
  std::function<void(float waitTime)> openGameMenu;

  // The fill of the newest open: its duration and the delay before it.
  float fillDuration() const { return fillDuration_; }
  float fillDelay() const { return fillDelay_; }

  WaitMenu();

  void awake() override;
  void start() override;
  void onDestroy() override;

 protected:
  void onOpen() override;

 private:
  void barFull();
  engine::TweenHandle fill_;
  float fillDuration_ = 0.0f;
  float fillDelay_ = 0.0f;
};

}  // namespace frontend
