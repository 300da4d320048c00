#pragma once

#include "engine/core/Engine.h"

namespace engine {

// Gives the shared HTTP client its turn: each frame start advances transfers without waiting and
// runs the callbacks of finished ones, on the game thread.
class HttpPump : public EngineSystem {
 public:
  void onFrameStart() override;
};

}  // namespace engine
