/*
 * Ties the shared host kit to the engine: installHostKit sets its config and dispatcher, then adds
 * the pump that polls it at each frame start.
 */
#include "engine/platform/PlatformServices.h"

#include "engine/platform/HostKit.h"
#include "engine/platform/HostKitConfig.h"

namespace engine {

void HostKitPump::onFrameStart() {
  HostKit::shared().poll(Engine::current().clock().unscaledDeltaTime);
}

void installHostKit(Engine& engine) {
  HostKit::shared().setConfig(HostKitConfig::loadFromDataFolder());
  HostKit::shared().setDispatcher(
      [](const std::string& object, const std::string& method, const std::string& arg) {
        // With no engine alive, the callback counts as received by nothing.
        return Engine::exists() && Engine::current().sendMessage(object, method, arg);
      });
  engine.system<HostKitPump>();
}

}  // namespace engine
