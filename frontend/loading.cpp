/*
 * Registers the scene change under a name in the constructor, because start schedules it by that
 * same name.
 */
#include "frontend/loading.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace frontend {

loading::loading() {
  registerMethod("sceneload", [this] { sceneload(); });
}

void loading::start() {
  engine::Log::info("LOADING");
  invoke("sceneload", kDelaySeconds);
}

void loading::sceneload() {
  engine::Engine::current().scenes().loadScene(kTargetIndex);
}

}  // namespace frontend
