/*
 * Opens and closes the arena's panels, called from code or by method name from scene buttons. The
 * public methods only pick a panel, a host code and a label; switchPanel does the work for all of
 * them. A single live instance is kept from awake() to onDestroy().
 */
#include "arena/UIManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "services/Constant.h"
#include "services/HostState.h"

namespace arena {

UIManager* UIManager::instance = nullptr;

namespace {

// The match is exact: any other text, an empty one or "TRUE" included, means close.
bool truthy(const std::string& arg) {
  return arg == "true" || arg == "True" || arg == "1";
}

}  // namespace

UIManager::UIManager() {
  // Scene buttons pass "true" or "false".
  registerMethod("OpenOrCloseLeaderboards",
                 [this](const std::string& a) { OpenOrCloseLeaderboards(truthy(a)); });
  registerMethod("OpenOrCloseSettingPanel",
                 [this](const std::string& a) { OpenOrCloseSettingPanel(truthy(a)); });
  registerMethod("OpenOrCloseRewardPanel",
                 [this](const std::string& a) { OpenOrCloseRewardPanel(truthy(a)); });
  registerMethod("OpenOrCloseResurrectionPanel",
                 [this](const std::string& a) { OpenOrCloseResurrectionPanel(truthy(a)); });
  registerMethod("OpenOrCloseGameOverPanel",
                 [this](const std::string& a) { OpenOrCloseGameOverPanel(truthy(a)); });
}

void UIManager::awake() {
  if (instance && instance != this) {
    // A second manager removes its whole game object, not just this component, and leaves the
    // first in charge.
    engine::Engine::current().destroy(gameObject());
    return;
  }
  instance = this;
}

void UIManager::onDestroy() {
  // The check matters for such a duplicate: its destruction must not clear the pointer to the live
  // manager.
  if (instance == this) instance = nullptr;
}

void UIManager::switchPanel(engine::GameObject* panel, bool open, int openCode, const char* what) {
  // The report comes before the panel check, so an opening reaches the host even when the scene
  // has no such panel. Closings are not reported, nor is a panel with code 0.
  if (open && openCode > 0) {
    if (services::Constant* c = services::Constant::instance)
      c->changeState(openCode);
    else
      engine::Log::warning("UIManager: no host bridge (Constant); the opening is not reported");
  }
  if (!panel) {
    // Closing what the scene never had is harmless; only a wanted panel is worth a line.
    if (open) engine::Log::warning(std::string("UIManager: the scene set no ") + what);
    return;
  }
  panel->setActive(open);
}

void UIManager::OpenOrCloseLeaderboards(bool OpenOrClose) {
  switchPanel(leaderboardsPanel.get(), OpenOrClose, services::HostState::ArenaLeaderboard,
              "leaderboardsPanel");
}

void UIManager::OpenOrCloseSettingPanel(bool OpenOrClose) {
  switchPanel(settingPanel.get(), OpenOrClose, services::HostState::ArenaSettings, "settingPanel");
}

void UIManager::OpenOrCloseRewardPanel(bool OpenOrClose) {
  switchPanel(rewardPanel.get(), OpenOrClose, services::HostState::ArenaReward, "rewardPanel");
}

void UIManager::OpenOrCloseResurrectionPanel(bool OpenOrClose) {
  switchPanel(resurrectionPanel.get(), OpenOrClose, services::HostState::ArenaRevive, "resurrectionPanel");
}

void UIManager::OpenOrCloseGameOverPanel(bool OpenOrClose) {
  // Code 0 means the opening is not reported to the host from here.
  switchPanel(gameOverPanel.get(), OpenOrClose, 0, "gameOverPanel");
}

void UIManager::OpenOrClosePanel(engine::GameObject* Panel, bool OpenOrClose) {
  switchPanel(Panel, OpenOrClose, 0, "panel");
}

}  // namespace arena
