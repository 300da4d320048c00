#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Animator.h"

namespace frontend {

// A pulsing button. While the game runs at normal speed the button steps its own scale by 0.01 per
// axis every scaleCD seconds between scaleStartValue and scaleEndValue (the direction turns in the
// physics step, so a bound can be overshot by the steps between two physics steps). As soon as the game
// is paused (time scale other than 1) it hands the pulse to its animation controller
// ("My/Animations/Controller/ButtonScale"), which runs on real time until the button is next
// activated.
class ButtonScaleEff : public engine::Component {
 public:
  static constexpr const char* kControllerResource = "My/Animations/Controller/ButtonScale";
  static constexpr float kStep = 0.01f;
  static constexpr const char* kBadRange = "缩放参数错误，请重新设置";

  float scaleStartValue = 1.0f;
  float scaleEndValue = 1.4f;
  float scaleCD = 0.015f;
  engine::Handle<engine::Animator> animator;
  bool isAdd = true;

  // The button's animator on real time, given the stored pulse, and disabled.
  void AnimatorComInit();
  engine::Routine ButtonScaleAni();

  void onEnable() override;
  void fixedUpdate() override;

 private:
  engine::RoutineHandle pulse_;
};

}  // namespace frontend
