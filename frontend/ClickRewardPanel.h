#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace frontend {

// The tap panel: every tap on its button adds 0.08 to a bar that drains by 0.08 a second; once the bar
// passes half, the panel closes and asks for a rewarded video (which grants nothing). Seven quick taps
// do it.
class ClickRewardPanel : public engine::Component {
 public:
  static constexpr float kTapStep = 0.08f;
  static constexpr float kDrainPerSecond = 0.08f;
  static constexpr float kThreshold = 0.5f;

  // Pulses on every tap (restarted from its start).
  engine::Handle<engine::GameObject> playAnim;
  engine::Handle<engine::ui::Image> sliderValue;  // the fill, 0 to 1
  engine::Handle<engine::ui::Button> clickBtn;
  float ClickValue = 0.0f;

  float clickValue() const { return ClickValue; }
  void setClickValue(float v);

  void OpenPanel();
  void Init();
  void ClosePanel();
  void tap();

  ClickRewardPanel();
  void start() override;
  void update() override;

 private:
  engine::TweenHandle anim_;
};

}  // namespace frontend
