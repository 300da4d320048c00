#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

namespace tweentest {

// A fresh engine with the log kept quiet, one object to animate, and a fixed frame step.
class TweenFixture : public ::testing::Test {
 protected:
  struct QuietLog {
    QuietLog() {
      engine::Log::setConsole(false);
      engine::Log::clear();
    }
  } quiet;
  engine::Engine e;
  engine::GameObject* go = engine::GameObject::create("target");
  engine::Transform* t = go->transform();

  void frames(int n, float dt = 0.05f) {
    for (int i = 0; i < n; ++i) e.step(dt);
  }
};

// Heading seen from above, in [0, 360): 0 along +z, 90 along +x (positive yaw turns clockwise).
inline float yawOf(const engine::Transform* t) {
  engine::Vec3 f = t->forward();
  float y = std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
  return y < 0.0f ? y + 360.0f : y;
}

// Smallest difference between two headings in degrees.
inline float yawGap(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

}  // namespace tweentest
