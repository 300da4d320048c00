/*
 * Shows the tap reward panel repeatedly while isEnable is set, from one instance that outlives
 * scene loads. The loop waits for the flag, then for `timer` seconds, then for the panel to close
 * before it counts anew.
 */
#include "frontend/DeepLinkMgr.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Screen.h"
#include "frontend/ClickRewardPanel.h"

namespace frontend {

DeepLinkMgr* DeepLinkMgr::instance = nullptr;

void DeepLinkMgr::awake() {
  if (instance && instance != this) {
    engine::Engine::current().destroy(gameObject());
    return;
  }
  instance = this;
  engine::Engine::current().dontDestroyOnLoad(gameObject());
}

void DeepLinkMgr::onDestroy() {
  if (instance == this) instance = nullptr;
}

void DeepLinkMgr::start() {
  // A duplicate that awake has marked for destruction must not start a second loop if its start
  // still runs.
  if (instance != this) return;
  isEnable = false;
  isLandscape = engine::Screen::width() > engine::Screen::height();
  StartRewardRoutine();
}

void DeepLinkMgr::onDisable() {
  StopRewardRoutine();
}

void DeepLinkMgr::StartRewardRoutine() {
  if (loop_.isRunning()) return;
  loop_ = startRoutine(rewardLoop());
}

void DeepLinkMgr::StopRewardRoutine() {
  stopRoutine(loop_);
}

engine::Routine DeepLinkMgr::rewardLoop() {
  for (;;) {
    co_await engine::waitUntil([this] { return isEnable; });
    co_await engine::waitSeconds(timer);
    engine::Log::info("开始显示奖励面板");
    // The flag can be cleared during the wait; then no panel is shown and the loop goes back to
    // waiting for it.
    if (!isEnable) continue;
    ShowPanel();
    // ClickRewardPanel::ClosePanel deactivates the panel, which ends this wait; with no panel
    // assigned it ends at once.
    co_await engine::waitUntil([this] {
      engine::GameObject* p = currentPanel.get();
      return !p || !p->activeSelf();
    });
  }
}

void DeepLinkMgr::ShowPanel() {
  // The orientation was read once in start; a square screen counts as portrait.
  currentPanel = isLandscape ? rewardPanelTemplate.rewardPanel_L : rewardPanelTemplate.rewardPanel_P;
  engine::GameObject* panel = currentPanel.get();
  if (!panel) {
    engine::Log::warning("当前方向的奖励面板未赋值");
    return;
  }
  panel->setActive(true);
  if (ClickRewardPanel* tap = panel->getComponent<ClickRewardPanel>())
    tap->OpenPanel();
  else
    engine::Log::warning("ClickRewardPanel 脚本未挂在面板");
}

}  // namespace frontend
