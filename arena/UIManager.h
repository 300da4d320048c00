#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace arena {

// The arena's panel switchboard: shows and hides its panels and reports each opening to the host.
class UIManager : public engine::Component {
 public:
  static UIManager* instance;

  engine::Handle<engine::GameObject> leaderboardsPanel;
  engine::Handle<engine::GameObject> settingPanel;
  engine::Handle<engine::GameObject> rewardPanel;  // the upgrade-reward panel
  engine::Handle<engine::GameObject> gameOverPanel;
  engine::Handle<engine::GameObject> resurrectionPanel;
  engine::Handle<engine::ui::Button> getRewardyes;  // the upgrade-reward panel's accept button

  UIManager();

  void OpenOrCloseLeaderboards(bool OpenOrClose);
  void OpenOrCloseSettingPanel(bool OpenOrClose);
  void OpenOrCloseRewardPanel(bool OpenOrClose);
  void OpenOrCloseResurrectionPanel(bool OpenOrClose);
  void OpenOrCloseGameOverPanel(bool OpenOrClose);
  void OpenOrClosePanel(engine::GameObject* Panel, bool OpenOrClose);

  void awake() override;
  void onDestroy() override;

 private:
  void switchPanel(engine::GameObject* panel, bool open, int openCode, const char* what);
};

}  // namespace arena
