/*
 * Switches scenes in one routine: a timed bar, a background load held until it is ready, the
 * switch, and a delay before the panel goes. Load() starts that routine, whether called directly
 * or by its registered name.
 */
#include "frontend/LoadingManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace frontend {

LoadingManager* LoadingManager::instance = nullptr;

LoadingManager::LoadingManager() {
  registerMethod("Load", [this](const std::string& scene) { Load(scene); });
}

void LoadingManager::awake() {
  if (instance && instance != this) {
    duplicate_ = true;
    engine::Engine::current().destroy(gameObject());
    return;
  }
  instance = this;
  engine::Engine::current().dontDestroyOnLoad(gameObject());
}

void LoadingManager::onDisable() {
  setBar(0.0f);
}

void LoadingManager::onDestroy() {
  if (instance == this) instance = nullptr;
}

void LoadingManager::Load(const std::string& sceneName) {
  // A duplicate's object is about to be destroyed, and a routine started on it would go too, so
  // the surviving loader does the work.
  if (duplicate_ && instance) return instance->Load(sceneName);
  setPanel(true);
  startRoutine(LoadAsyncScene(sceneName));
}

engine::Routine LoadingManager::LoadAsyncScene(std::string sceneName) {
  setPanel(true);
  float elapsed = 0.0f;
  // Checked before the frame's time is added, so the full bar shows for one frame before loading.
  while (elapsed < kFakeSeconds) {
    elapsed += engine::Time::unscaledDeltaTime();
    // A last step that brings the time to 2.03 s would give 1.015; the clamp holds the bar at 1.
    setBar(std::clamp(elapsed / kFakeSeconds, 0.0f, 1.0f));
    co_await engine::nextFrame();
  }
  auto op = engine::Engine::current().scenes().loadSceneAsync(sceneName);
  if (!op) {
    setPanel(false);
    co_return;
  }
  // Set before the first wait, so that a quick load cannot switch scenes while the loop is still
  // waiting.
  op->allowSceneActivation = false;
  while (op->progress() < kReadyProgress) co_await engine::nextFrame();
  op->allowSceneActivation = true;
  co_await engine::waitRealSeconds(kHideAfterSeconds);
  setPanel(false);
}

void LoadingManager::setPanel(bool shown) {
  if (engine::GameObject* panel = loadingPanel.get()) panel->setActive(shown);
}

void LoadingManager::setBar(float value) {
  if (engine::ui::Slider* s = loadingSlider.get()) s->setValue(value);
}

}  // namespace frontend
