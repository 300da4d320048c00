#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace frontend {

// The tap panel's timer: while enabled, it shows the tap panel of the screen's orientation every
// `timer` seconds once the last one was closed. It starts disabled and nothing in the game enables it;
// a build that wants the panel sets `isEnable` on `instance` (for instance when its channel asks for
// it) and the loop takes it from there.
//
// One per run: the first copy survives scene loads and becomes `instance`; later copies destroy
// themselves.
class DeepLinkMgr : public engine::Component {
 public:
  static DeepLinkMgr* instance;

  struct RewardPanels {
    engine::Handle<engine::GameObject> rewardPanel_L, rewardPanel_P;
  };

  float timer = 5.0f;
  bool isEnable = false;
  bool isLandscape = false;
  RewardPanels rewardPanelTemplate;
  engine::Handle<engine::GameObject> currentPanel;

  void StartRewardRoutine();
  void StopRewardRoutine();
  void ShowPanel();
  bool looping() const { return loop_.isRunning(); }

  void awake() override;
  void start() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  engine::Routine rewardLoop();
  engine::RoutineHandle loop_;
};

}  // namespace frontend
