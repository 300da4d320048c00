/*
 * Cycles the label's text in an endless routine.
 */
#include "frontend/LoadingAnimation.h"

#include <string>

namespace frontend {

void LoadingAnimation::start() {
  started_ = true;
  startRoutine(Animate());
}

void LoadingAnimation::onEnable() {
  // An enable before start() launches nothing; otherwise start() would add a second routine
  // writing to the same label.
  if (started_) startRoutine(Animate());
}

engine::Routine LoadingAnimation::Animate() {
  for (std::size_t i = 0;; i = (i + 1) % kSteps.size()) {
    if (engine::ui::Text* label = loadingText.get()) label->setText(std::string(kSteps[i]));
    co_await engine::waitSeconds(animationSpeed);
  }
}

}  // namespace frontend
