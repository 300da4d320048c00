#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

struct Known {
  Ease ease;
  float half;  // value at t = 0.5
};

// Halfway values of the standard curves (Back with overshoot 1.70158, Elastic with period 1/3).
const Known kKnown[] = {
    {Ease::Linear, 0.5f},       {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},   {Ease::InSine, 0.29289322f},   {Ease::OutSine, 0.70710678f},
    {Ease::InOutSine, 0.5f},    {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f}, {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

TEST(Ease, EndsAreExactAndHalfwayIsKnown) {
  for (const Known& k : kKnown) {
    SCOPED_TRACE(easeName(k.ease));
    EXPECT_EQ(evaluateEase(k.ease, 0.0f), 0.0f);
    EXPECT_EQ(evaluateEase(k.ease, 1.0f), 1.0f);
    EXPECT_NEAR(evaluateEase(k.ease, 0.5f), k.half, 1e-5f);
    // Outside [0, 1] and NaN read as the nearest end, so a clock overshoot never leaves the target.
    EXPECT_EQ(evaluateEase(k.ease, -0.3f), 0.0f);
    EXPECT_EQ(evaluateEase(k.ease, 1.7f), 1.0f);
    EXPECT_EQ(evaluateEase(k.ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
  }
}

TEST(Ease, OutMirrorsInAndInOutIsPointSymmetric) {
  struct Family {
    Ease in, out, inOut;
    bool halvesOfIn;  // the in-out curve is built from the in curve (Back and Elastic use their own tuning)
  };
  const Family families[] = {{Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
                             {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
                             {Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
                             {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
                             {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
                             {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true}};
  for (const Family& f : families) {
    SCOPED_TRACE(easeName(f.in));
    for (float t : {0.05f, 0.2f, 0.37f, 0.5f, 0.81f, 0.95f}) {
      EXPECT_NEAR(evaluateEase(f.out, t), 1.0f - evaluateEase(f.in, 1.0f - t), 1e-5f) << "t " << t;
      EXPECT_NEAR(evaluateEase(f.inOut, t) + evaluateEase(f.inOut, 1.0f - t), 1.0f, 1e-5f) << "t " << t;
      // The first half of an in-out curve is the in curve run twice as fast, at half height.
      if (f.halvesOfIn && t <= 0.5f) {
        EXPECT_NEAR(evaluateEase(f.inOut, t), evaluateEase(f.in, 2.0f * t) / 2.0f, 1e-5f);
      }
    }
  }
}

TEST(Ease, CurvesWithoutOvershootRiseSteadily) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                 Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine}) {
    SCOPED_TRACE(easeName(e));
    float last = 0.0f;
    for (int i = 1; i <= 100; ++i) {
      float v = evaluateEase(e, i / 100.0f);
      EXPECT_GE(v, last);
      EXPECT_LE(v, 1.0f);
      last = v;
    }
  }
}

}  // namespace
