/*
 * Forwards each call to the current engine's clock, so no time state is kept here and an engine
 * must be current.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

static Clock& clk() {
  return Engine::current().clock();
}

float Time::time() {
  const Clock& c = clk();
  // Inside a fixed step, game code sees the fixed-step clock instead of the frame's.
  return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
float Time::deltaTime() {
  return clk().deltaTime;
}
float Time::unscaledTime() {
  return static_cast<float>(clk().unscaledTime);
}
float Time::unscaledDeltaTime() {
  return clk().unscaledDeltaTime;
}
float Time::timeScale() {
  return clk().timeScale;
}
void Time::setTimeScale(float s) {
  // Negative scales become 0, so game time can stop but not run backwards.
  clk().timeScale = s < 0.0f ? 0.0f : s;
}
float Time::fixedDeltaTime() {
  return clk().fixedDeltaTime;
}
std::uint64_t Time::frameCount() {
  return clk().frameCount;
}

}  // namespace engine
