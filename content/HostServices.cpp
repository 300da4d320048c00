#include "content/HostServices.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "frontend/LoadingManager.h"
#include "frontend/LoadingShow.h"
#include "frontend/LoadingWidgets.h"
#include "services/ConnectApi.h"
#include "services/Constant.h"
#include "services/HostVideoOverlay.h"
#include "services/RewardNode.h"

namespace content {
void addHostServices() {
  engine::Engine& e = engine::Engine::current();
  engine::GameObject* bridge = engine::GameObject::create("Constant");
  // Test mode off: desktop builds answer from the bridge's configured values (advisory shown, rewarded
  // videos complete at once); on the android profile the host stand-in answers.
  auto* constant = bridge->addComponent<services::Constant>();
  constant->isTest = false;
  // A web build has no host kit and so no distribution channel to report: the bridge answers "none",
  // which neither waits on the advisory nor offers a channel's buttons.
  if (engine::Platform::isWeb()) constant->sChannel = "none";

  // The host addresses the receiver by this object name.
  if (!e.findObjectOfType<services::RewardNode>(true))
    engine::GameObject::create("RewardNode")->addComponent<services::RewardNode>();
  if (!e.findObjectOfType<services::HostVideoOverlay>(true)) {
    engine::GameObject* overlay = services::buildHostOverlay();
    e.dontDestroyOnLoad(overlay);
  }
  // The promotion downloader lives for the whole run (its icon requests outlast a scene).
  if (!services::ConnectApi::Instance)
    engine::GameObject::create("ConnectApi")->addComponent<services::ConnectApi>();
  if (!frontend::LoadingManager::instance) frontend::buildLoadingManager();
  if (!frontend::LoadingShow::Instance())
    frontend::buildLoadingShow({"loading/city", "loading/harbour", "loading/park"});
}

}  // namespace content
