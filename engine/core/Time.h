#pragma once

#include <cstdint>

namespace engine {

// The engine's clocks. Game time advances by the frame step times the time scale; real time by the
// frame step alone. Fixed steps of fixedDeltaTime run on game time, so none run at time scale 0.
struct Clock {
  double time = 0.0;          // game time at the start of this frame
  float deltaTime = 0.0f;     // game-time step of this frame (fixedDeltaTime inside a fixed step)
  double unscaledTime = 0.0;  // real time since the engine started
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  double fixedTime = 0.0;
  float maximumDeltaTime = 1.0f / 3.0f;  // a long hitch is not replayed as hundreds of fixed steps
  std::uint64_t frameCount = 0;
  bool inFixedStep = false;
};

// Static view of the running engine's clock, for game code.
class Time {
 public:
  static float time();
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float realtimeSinceStartup() { return unscaledTime(); }
  static float timeScale();
  static void setTimeScale(float scale);
  static float fixedDeltaTime();
  static std::uint64_t frameCount();
};

}  // namespace engine
