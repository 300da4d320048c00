#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace frontend {

// The unlock-key prize: a chest panel that grants one key ("UnLockKey" + 1), or two when the player
// watches a rewarded video. Pressing the chest plays a video at once two times in three when videos
// are available. A video that does not complete grants nothing and leaves the panel open.
class ShowReward : public engine::Component {
 public:
  engine::Handle<engine::GameObject> ShowRewardPanel;
  engine::Handle<engine::GameObject> HandOpen, HandClose;

  ShowReward();

  void OpenReward();
  void TKVideoOpendYes();
  void TKVideoOpendNo();
  void close(int WaitTime);

  void grantOne();
  void grantTwo();

 private:
  void grant(int keys, const char* tip);
  engine::Routine closeAfter(float seconds);
  engine::RoutineHandle closing_;
};

}  // namespace frontend
