#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Types.h"

namespace rendertest {

// A fresh engine (whose screen starts at the 1366 x 768 reference size) and a quiet log.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    engine::Log::setConsole(false);
    engine::Log::clear();
  }

  void steps(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) e.step(dt);
  }

  engine::Engine e;
};

inline void expectNear(const engine::Vec3& a, const engine::Vec3& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace rendertest
