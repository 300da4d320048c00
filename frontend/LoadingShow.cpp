/*
 * Compares the active scene's name with the last recorded one every frame and covers a change of
 * play scene with a timed curtain. start() records the first name, which gives update() something
 * to compare with. A button can start the same routine through the registered method, without
 * touching the recorded name.
 */
#include "frontend/LoadingShow.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace frontend {

LoadingShow* LoadingShow::_instance = nullptr;

LoadingShow::LoadingShow() {
  registerMethod("ActivateAndHideWithProgress", [this] { ActivateAndHideWithProgress(); });
}

void LoadingShow::awake() {
  if (_instance && _instance != this) {
    duplicate_ = true;
    engine::Engine::current().destroy(gameObject());
    return;
  }
  _instance = this;
  engine::Engine::current().dontDestroyOnLoad(gameObject());
}

void LoadingShow::start() {
  // A copy about to go still gets its start-up step before the end of the frame frees it.
  if (duplicate_) return;
  nowLevel = engine::Engine::current().scenes().activeSceneName();
}

void LoadingShow::update() {
  if (duplicate_) return;
  const std::string& active = engine::Engine::current().scenes().activeSceneName();
  if (active != nowLevel && active != kHomeScene) {
    ActivateAndHideWithProgress();
    // Recorded in the same frame; otherwise each following frame would see the change again and
    // start another curtain.
    nowLevel = active;
    engine::Log::info(active);
  }
}

void LoadingShow::onDestroy() {
  if (_instance == this) _instance = nullptr;
}

void LoadingShow::ActivateAndHideWithProgress() {
  engine::Log::info("loading");
  startRoutine(ShowCurtain());
}

engine::Routine LoadingShow::ShowCurtain() {
  if (engine::GameObject* curtain = objectToActivate.get()) curtain->setActive(true);
  if (engine::ui::Image* picture = imageToReplace.get()) {
    if (randomSprites.empty())
      engine::Log::warning("LoadingShow: no pictures to choose from; the curtain keeps its picture");
    else
      picture->setSprite(randomSprites[static_cast<std::size_t>(
          engine::Random::range(0, static_cast<int>(randomSprites.size())))]);
  }
  float progress = 0.0f;
  if (engine::ui::Slider* bar = progressBar.get()) bar->setValue(0.0f);
  // This wait and the 24 in the loop make 25 * 0.03 = 0.75 s; with the 0.5 s hold the curtain
  // stays up for about 1.25 s of game time, or somewhat longer since waits end on a frame.
  co_await engine::waitSeconds(kStepSeconds);
  while (true) {
    progress += kStepAmount;
    if (progress > 1.0f) break;
    if (engine::ui::Slider* bar = progressBar.get()) bar->setValue(progress);
    co_await engine::waitSeconds(kStepSeconds);
  }
  co_await engine::waitSeconds(kHoldSeconds);
  // Looked up again because the curtain may have been destroyed during the waits.
  if (engine::GameObject* curtain = objectToActivate.get()) curtain->setActive(false);
  if (engine::ui::Slider* bar = progressBar.get()) bar->setValue(0.0f);
}

}  // namespace frontend
