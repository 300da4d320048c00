/*
 * Keeps the build list of scenes and switches between them. loadScene only records a request and
 * loadSceneAsync queues an operation; frameEnd later carries out both, the request first, while
 * loadNow does not wait. All these routes end in activate, which clears the old scene, runs the
 * builder and then calls the listeners.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

int SceneManager::addScene(const std::string& name, Builder builder) {
  scenes_.push_back({name, std::move(builder)});
  return static_cast<int>(scenes_.size()) - 1;
}

// addScene does not check for duplicates, so the first match wins and a later scene of the same
// name is reached only by index.
int SceneManager::indexOf(const std::string& name) const {
  for (std::size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string SceneManager::nameOf(int index) const {
  if (index < 0 || index >= sceneCount()) return {};
  return scenes_[static_cast<std::size_t>(index)].name;
}

bool SceneManager::loadScene(const std::string& name) {
  int i = indexOf(name);
  if (i < 0) {
    Log::error("scene \"" + name + "\" is not in the build list and cannot be loaded");
    return false;
  }
  return loadScene(i);
}

bool SceneManager::loadScene(int index) {
  if (index < 0 || index >= sceneCount()) {
    Log::error("scene index " + std::to_string(index) + " is not in the build list and cannot be loaded");
    return false;
  }
  // There is one slot, so a later call before frameEnd replaces this request.
  requested_ = index;
  return true;
}

void SceneManager::loadNow(const std::string& name) {
  int i = indexOf(name);
  if (i < 0) {
    Log::error("scene \"" + name + "\" is not in the build list and cannot be loaded");
    return;
  }
  activate(i);
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(const std::string& name) {
  int i = indexOf(name);
  if (i < 0) {
    Log::error("scene \"" + name + "\" is not in the build list and cannot be loaded");
    return nullptr;
  }
  return loadSceneAsync(i);
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int index) {
  if (index < 0 || index >= sceneCount()) {
    Log::error("scene index " + std::to_string(index) + " is not in the build list and cannot be loaded");
    return nullptr;
  }
  auto op = std::make_shared<AsyncLoad>();
  op->scene_ = scenes_[static_cast<std::size_t>(index)].name;
  op->index_ = index;
  op->startedFrame_ = engine_.clock().frameCount;
  async_.push_back(op);
  return op;
}

void SceneManager::activate(int index) {
  engine_.clearScene();
  activeIndex_ = index;
  const auto at = static_cast<std::size_t>(index);
  activeName_ = scenes_[at].name;
  {
    Engine::BuildScope scope(engine_);
    if (scenes_[at].builder) scenes_[at].builder();
  }
  ++loadCount_;
  // Iterates over a copy, so a listener may call onSceneLoaded; the one it adds is first called at
  // the next load.
  auto listeners = loaded_;
  for (auto& fn : listeners) fn(activeName_);
}

void SceneManager::frameEnd() {
  if (requested_ >= 0) {
    int i = requested_;
    // Cleared before activate, so that a loadScene call from the builder or a listener survives
    // until the next frameEnd.
    requested_ = -1;
    activate(i);
  }
  // Scene content is built by code, so a background load is ready one frame after it began;
  // only the switch itself (activation) does the work.
  for (std::size_t k = 0; k < async_.size(); ++k) {
    // Holds its own reference, because a builder that calls loadSceneAsync can make async_
    // reallocate during activate.
    auto op = async_[k];
    // A load started at frameCount 10 stays at 0 while the count is 10; at 11 it reaches 0.9 and,
    // if allowed, switches in this same pass.
    if (op->progress_ < 0.9f && engine_.clock().frameCount > op->startedFrame_) op->progress_ = 0.9f;
    if (op->progress_ >= 0.9f && op->allowSceneActivation) {
      activate(op->index_);
      op->progress_ = 1.0f;
      op->done_ = true;
    }
  }
  std::erase_if(async_, [](const std::shared_ptr<AsyncLoad>& op) { return op->done_; });
}

}  // namespace engine
