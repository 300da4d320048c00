/*
 * Pulses a button's scale in two ways: a routine steps it while time runs at normal speed, and an
 * animator takes over once the routine sees another time scale. onEnable sets up both; the routine
 * steps in the direction of isAdd, which fixedUpdate flips at the bounds.
 */
#include "frontend/ButtonScaleEff.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/AnimatorControllerLibrary.h"

namespace frontend {

void ButtonScaleEff::AnimatorComInit() {
  engine::Animator* a = gameObject()->getComponent<engine::Animator>();
  if (!a) a = gameObject()->addComponent<engine::Animator>();
  animator = a;
  a->setUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  if (auto controller = engine::AnimatorControllerLibrary::find(kControllerResource))
    a->setController(controller);
  else
    engine::Log::error(std::string("ButtonScaleEff: the animation controller resource ") +
                       kControllerResource + " was not found");
  // Stays off until ButtonScaleAni hands over, so the two pulses do not run together.
  a->setEnabled(false);
}

void ButtonScaleEff::onEnable() {
  AnimatorComInit();
  if (scaleStartValue >= scaleEndValue) {
    engine::Log::error(kBadRange);
    scaleStartValue = 1.0f;
    scaleEndValue = 1.4f;
  }
  pulse_ = startRoutine(ButtonScaleAni());
}

engine::Routine ButtonScaleEff::ButtonScaleAni() {
  for (;;) {
    if (engine::Time::timeScale() != 1.0f) {
      if (engine::Animator* a = animator.get()) a->setEnabled(true);
      co_return;
    }
    engine::Transform* t = transform();
    // With the defaults, 1.0 to 1.4 takes 40 steps, at least 40 * 0.015 = 0.6 s each way.
    const float d = isAdd ? kStep : -kStep;
    t->setLocalScale(t->localScale() + engine::Vec3(d));
    co_await engine::waitSeconds(scaleCD);
  }
}

void ButtonScaleEff::fixedUpdate() {
  const float x = transform()->localScale().x;
  if (x >= scaleEndValue && isAdd)
    isAdd = false;
  else if (x <= scaleStartValue && !isAdd)
    isAdd = true;
}

}  // namespace frontend
