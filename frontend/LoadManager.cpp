/*
 * Makes LoadScene callable by name and hands the scene's name to the registered loader; without a
 * loader it logs an error and loads nothing.
 */
#include "frontend/LoadManager.h"

#include "engine/core/Log.h"
#include "frontend/LoadingManager.h"

namespace frontend {

LoadManager::LoadManager() {
  registerMethod("LoadScene", [this](const std::string& name) { LoadScene(name); });
}

void LoadManager::LoadScene(const std::string& name) {
  if (!LoadingManager::instance) {
    engine::Log::error("LoadManager: no scene loader is running; \"" + name + "\" is not loaded");
    return;
  }
  LoadingManager::instance->Load(name);
}

}  // namespace frontend
