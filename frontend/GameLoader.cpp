/*
 * Starts the load in awake() and polls it in update(), leaving the slider alone when there is no
 * load.
 */
#include "frontend/GameLoader.h"

#include "engine/core/Engine.h"

namespace frontend {

void GameLoader::awake() {
  load_ = engine::Engine::current().scenes().loadSceneAsync(kTargetScene);
}

void GameLoader::update() {
  if (!load_ || load_->isDone()) return;
  if (engine::ui::Slider* s = slider.get()) s->setValue(load_->progress());
}

}  // namespace frontend
