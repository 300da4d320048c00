#pragma once

#include "engine/core/Component.h"

namespace frontend {

// The star effect: starAnim() plays one scale punch of 0.07 on every axis over 0.55 s, 10
// oscillations, full elasticity. `Instance` is set when it starts.
class StarUIEfect : public engine::Component {
 public:
  static StarUIEfect* Instance;
  void starAnim();
  void start() override;
  void onDestroy() override;
};

}  // namespace frontend
