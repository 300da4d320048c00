#pragma once

#include "engine/core/Component.h"

namespace services {

// The receiver the host calls back by method name ("RewardSuccess") once a rewarded video was watched.
// It survives scene loads, so a callback that arrives after a scene change still finds it; a copy
// brought by a later scene while one already survives removes its own object.
class RewardNode : public engine::Component {
 public:
  // Logs "RewardSuccess" and runs the bridge's pending completion.
  void RewardSuccess();

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  static RewardNode* survivor_;
};

}  // namespace services
