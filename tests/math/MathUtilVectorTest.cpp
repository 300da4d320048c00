/*
 * Pins the Vec2 and Vec3 helpers: lengths, normalising, interpolation, stepping, angles and
 * projection. Inputs are mostly whole-number triangles such as 3-4-5, so many results can be
 * compared exactly. Degenerate vectors have agreed results instead of NaN.
 */
#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"

namespace engine {
namespace {

using namespace MathUtil;

TEST(MathUtilVector, LengthsAndNormalising) {
  EXPECT_EQ(magnitude(Vec3(3, 4, 12)), 13.0f);
  EXPECT_EQ(sqrMagnitude(Vec2(3, 4)), 25.0f);
  EXPECT_EQ(distance(Vec3(1, 1, 1), Vec3(4, 5, 1)), 5.0f);
  EXPECT_EQ(distance(Vec2(1, 1), Vec2(4, 5)), 5.0f);
  // Vectors too short to give a reliable direction become zero. The cut-off lies between 9e-6 here
  // and 2e-5 below.
  EXPECT_EQ(normalized(Vec3(0, 0, 9e-6f)), Vec3(0.0f));
  EXPECT_EQ(normalized(Vec2(9e-6f, 0)), Vec2(0.0f));
  EXPECT_NEAR(magnitude(normalized(Vec3(0, 2e-5f, 0))), 1.0f, 1e-6f);
  EXPECT_EQ(normalized(Vec3(0, 0, -4)), Vec3(0, 0, -1));
  EXPECT_EQ(clampMagnitude(Vec3(0, 0, 10), 2.0f), Vec3(0, 0, 2));
  EXPECT_EQ(clampMagnitude(Vec3(0, 1, 0), 2.0f), Vec3(0, 1, 0));
  // Length 10 is scaled by 5 / 10, which keeps the direction.
  EXPECT_EQ(clampMagnitude(Vec2(6, 8), 5.0f), Vec2(3, 4));
}

TEST(MathUtilVector, InterpolationAndMoveTowards) {
  EXPECT_EQ(lerp(Vec3(0), Vec3(10, 20, 30), 0.5f), Vec3(5, 10, 15));
  EXPECT_EQ(lerp(Vec3(0), Vec3(10, 20, 30), 4.0f), Vec3(10, 20, 30));
  EXPECT_EQ(lerpUnclamped(Vec3(0), Vec3(1, 2, 3), 2.0f), Vec3(2, 4, 6));
  EXPECT_EQ(lerp(Vec2(0), Vec2(2, 4), -1.0f), Vec2(0));
  EXPECT_EQ(moveTowards(Vec3(0), Vec3(0, 0, 10), 3.0f), Vec3(0, 0, 3));
  EXPECT_EQ(moveTowards(Vec2(0), Vec2(6, 8), 5.0f), Vec2(3, 4));
  const Vec3 target(1, 2, 2);
  Vec3 p(0.0f);
  float last = distance(p, target);
  int steps = 0;
  // The distance is 3: four steps cover 2.8 and the fifth lands exactly on the target, so the
  // exact comparison can end the loop.
  while (p != target && steps < 10) {
    p = moveTowards(p, target, 0.7f);
    float d = distance(p, target);
    EXPECT_LT(d, last);
    last = d;
    ++steps;
  }
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(p, target);
}

TEST(MathUtilVector, AnglesFollowTheYawSense) {
  EXPECT_NEAR(angle(Vec3(1, 0, 0), Vec3(0, 1, 0)), 90.0f, 1e-4f);
  EXPECT_NEAR(angle(Vec3(1, 0, 0), Vec3(-2, 0, 0)), 180.0f, 1e-4f);
  // A zero vector has no direction, so the angle is defined as 0.
  EXPECT_EQ(angle(Vec3(0.0f), Vec3(1, 0, 0)), 0.0f);
  EXPECT_NEAR(angle(Vec2(1, 0), Vec2(1, 1)), 45.0f, 1e-4f);
  // Turning forward onto right is a positive yaw.
  EXPECT_NEAR(signedAngle(Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 1, 0)), 90.0f, 1e-4f);
  EXPECT_NEAR(signedAngle(Vec3(0, 0, 1), Vec3(-1, 0, 0), Vec3(0, 1, 0)), -90.0f, 1e-4f);
  EXPECT_NEAR(signedAngle(Vec2(1, 0), Vec2(0, 1)), 90.0f, 1e-4f);
  EXPECT_NEAR(signedAngle(Vec2(1, 0), Vec2(0, -1)), -90.0f, 1e-4f);
}

TEST(MathUtilVector, Projection) {
  // The normal need not have unit length: 10 / 25 * 5 removes exactly the 2 along y. A zero normal
  // removes nothing.
  EXPECT_EQ(projectOnPlane(Vec3(1, 2, 3), Vec3(0, 5, 0)), Vec3(1, 0, 3));
  EXPECT_EQ(projectOnPlane(Vec3(1, 2, 3), Vec3(0.0f)), Vec3(1, 2, 3));
  EXPECT_EQ(project(Vec3(1, 2, 3), Vec3(0, 5, 0)), Vec3(0, 2, 0));
  EXPECT_EQ(project(Vec3(1, 2, 3), Vec3(0.0f)), Vec3(0.0f));
}

}  // namespace
}  // namespace engine
