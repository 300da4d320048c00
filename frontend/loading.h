#pragma once

#include "engine/core/Component.h"

namespace frontend {

// Boot loader: at its start-up step it logs "LOADING" and, two seconds of game time later, loads the
// scene at build index 2 (the city scene) at once, without a loading screen.
class loading : public engine::Component {
 public:
  static constexpr int kTargetIndex = 2;
  static constexpr float kDelaySeconds = 2.0f;

  loading();
  void start() override;
  // Loads the scene at kTargetIndex at the end of this frame.
  void sceneload();
};

}  // namespace frontend
