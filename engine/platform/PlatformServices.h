#pragma once

#include "engine/core/Engine.h"

namespace engine {

// Gives the simulated host kit its turn in the frame: each frame start it delivers due host
// callbacks to receiver objects by name, through the engine's send-message.
class HostKitPump : public EngineSystem {
 public:
  void onFrameStart() override;
};

// Connects the host kit to this engine (dispatcher, configuration from the data folder, frame turn).
void installHostKit(Engine& engine);

}  // namespace engine
