/*
 * Pins the conventions of the rotation helpers: degrees, y up, z forward, and angles read back in
 * [0, 360). Angles or directions are turned into a quaternion and read back as angles or as the
 * axes it moves. Results are compared as rotations where one rotation has several names, and by
 * components where the sign matters too. The level-turn functions, for turns about y alone, are
 * held to the results of the general ones.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"

namespace engine {
namespace {

using namespace MathUtil;

// q and -q are the same rotation.
bool sameRotation(const Quat& a, const Quat& b, float tolerance = 1e-5f) {
  // For unit quaternions the dot product is the cosine of half the angle between them, so the
  // default tolerance accepts about half a degree. Input that is not of unit length could pass
  // wrongly.
  return std::fabs(glm::dot(a, b)) > 1.0f - tolerance;
}

void expectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// Angles compared on the circle, so 359.9999 matches 0.
void expectAngles(const Vec3& actual, const Vec3& expected, float tolerance = 2e-3f) {
  EXPECT_NEAR(deltaAngle(actual.x, expected.x), 0.0f, tolerance) << "x " << actual.x;
  EXPECT_NEAR(deltaAngle(actual.y, expected.y), 0.0f, tolerance) << "y " << actual.y;
  EXPECT_NEAR(deltaAngle(actual.z, expected.z), 0.0f, tolerance) << "z " << actual.z;
}

// expectAngles alone would accept -90 for 270; this holds the angles to the half-open range, where
// a full turn must come out as 0.
void expectInRange(const Vec3& angles) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(angles[i], 0.0f);
    EXPECT_LT(angles[i], 360.0f);
  }
}

// in holds angles in the Euler tests and a direction in the look test; out holds the expected
// angles.
struct EulerCase {
  Vec3 in;
  Vec3 out;
};

TEST(MathUtilEuler, ReadsBackNormalisedAngles) {
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{0, 90, 0}, {0, 90, 0}},
      {{0, 180, 0}, {0, 180, 0}},
      {{0, 270, 0}, {0, 270, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{0, 450, 0}, {0, 90, 0}},
      {{70, 0, 0}, {70, 0, 0}},
      {{-30, -90, 0}, {330, 270, 0}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{30, 45, 60}, {30, 45, 60}},
      {{10, 200, 350}, {10, 200, 350}},
      {{89, 10, 20}, {89, 10, 20}},
      {{0, 0, 90}, {0, 0, 90}},
      // Pitches beyond 90 are read back as the equivalent with x in [270, 360) or [0, 90].
      {{180, 0, 0}, {0, 180, 180}},
      {{120, 30, 0}, {60, 210, 180}},
  };
  // {120, 30, 0} reads back as {60, 210, 180}: pitch is 180 - 120, and yaw and roll each turn by
  // 180.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
    Vec3 angles = eulerAngles(euler(c.in));
    expectInRange(angles);
    expectAngles(angles, c.out);
  }
}

TEST(MathUtilEuler, AppliesRollThenPitchThenYaw) {
  // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y.
  const Quat composed = angleAxis(40, {0, 1, 0}) * angleAxis(25, {1, 0, 0}) * angleAxis(60, {0, 0, 1});
  EXPECT_TRUE(sameRotation(euler(25, 40, 60), composed));
  // The order shows in where the right axis goes: yaw after pitch keeps it level.
  expectVec(right(euler(90, 90, 0)), {0, 0, -1});
  expectVec(forward(euler(0, 90, 0)), {1, 0, 0});
  expectVec(forward(euler(0, -90, 0)), {-1, 0, 0});
  expectVec(forward(euler(0, 180, 0)), {0, 0, -1});
  // A positive pitch looks down; a positive roll tips the top toward -x.
  expectVec(forward(euler(90, 0, 0)), {0, -1, 0});
  expectVec(up(euler(0, 0, 90)), {-1, 0, 0});
}

// At a pitch of 90 or -90, yaw and roll turn about the same line, so one number is left and roll
// reads 0. Looking down it is yaw - roll, 30 - 10 = 20; looking up it is yaw + roll, 0 + 45 = 45.
TEST(MathUtilEuler, PolesFoldRollIntoYaw) {
  const EulerCase cases[] = {
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 30, 10}, {90, 20, 0}},
      {{-90, 0, 45}, {270, 45, 0}},
      {{270, 200, 0}, {270, 200, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
    Quat q = euler(c.in);
    Vec3 angles = eulerAngles(q);
    expectInRange(angles);
    // Wider than the default, as near the poles a small rounding error in the quaternion moves the
    // angles much further.
    expectAngles(angles, c.out, 0.05f);
    EXPECT_TRUE(sameRotation(euler(angles), q));
  }
}

// Many of the 9 * 13 * 9 = 1053 grid points name the same rotation, so the rotations are compared
// and not the angles.
TEST(MathUtilEuler, EveryGridRotationRoundTrips) {
  for (int x = -180; x <= 180; x += 45) {
    for (int y = -180; y <= 360; y += 45) {
      for (int z = -90; z <= 270; z += 45) {
        Quat q = euler(float(x), float(y), float(z));
        Vec3 angles = eulerAngles(q);
        expectInRange(angles);
        EXPECT_TRUE(sameRotation(euler(angles), q)) << x << " " << y << " " << z;
      }
    }
  }
}

TEST(MathUtilEuler, AngleAxisIgnoresAxisLengthAndZeroAxis) {
  // An axis five units long must be normalised, or the quaternion would not have unit length; a
  // zero axis has no direction and gives the identity.
  EXPECT_TRUE(sameRotation(angleAxis(90, {0, 5, 0}), euler(0, 90, 0)));
  EXPECT_TRUE(sameRotation(angleAxis(30, {0, 0, 0}), Quat(1, 0, 0, 0)));
}

TEST(MathUtilLookRotation, ZeroForwardIsIdentity) {
  Quat q = lookRotation(Vec3(0.0f));
  EXPECT_EQ(q, Quat(1, 0, 0, 0));
}

TEST(MathUtilLookRotation, FacesTheGivenDirection) {
  const EulerCase cases[] = {
      {{0, 0, 1}, {0, 0, 0}},    {{1, 0, 0}, {0, 90, 0}},  {{0, 0, -3}, {0, 180, 0}},
      {{-1, 0, 0}, {0, 270, 0}}, {{0, -1, 1}, {45, 0, 0}}, {{1, 1, 1}, {324.7356f, 45, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "look(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
    Quat q = lookRotation(c.in);
    // The length of the direction does not matter. {1, 1, 1} rises by 35.2644 degrees, and as
    // looking up is negative pitch it reads 360 - 35.2644 = 324.7356.
    expectVec(forward(q), normalized(c.in));
    expectAngles(eulerAngles(q), c.out);
  }
}

// With forward along up, or with a zero up, their cross product is zero and gives no right axis,
// so another has to be chosen; forward must still come out right.
TEST(MathUtilLookRotation, ForwardParallelToUpStillTurns) {
  Quat upward = lookRotation({0, 1, 0});
  expectVec(forward(upward), {0, 1, 0});
  expectAngles(eulerAngles(upward), {270, 0, 0});
  Quat downward = lookRotation({0, -5, 0});
  expectVec(forward(downward), {0, -1, 0});
  expectAngles(eulerAngles(downward), {90, 0, 0});
  Quat zeroUp = lookRotation({1, 0, 0}, Vec3(0.0f));
  expectVec(forward(zeroUp), {1, 0, 0});
  Quat backward = lookRotation({0, 0, -1}, {0, 0, 1});
  expectVec(forward(backward), {0, 0, -1});
}

TEST(MathUtilLookRotation, HonoursCustomUp) {
  Quat q = lookRotation({0, 0, 1}, {1, 0, 0});
  expectVec(up(q), {1, 0, 0});
  // Roll 90 tips the top toward -x, so a top at +x is roll 270.
  expectAngles(eulerAngles(q), {0, 0, 270});
  // An up that is not perpendicular is straightened.
  Quat tilted = lookRotation({1, 0, 0}, {1, 1, 0});
  expectVec(forward(tilted), {1, 0, 0});
  // {1, 1, 0} without its part along forward, {1, 0, 0}, leaves {0, 1, 0}.
  expectVec(up(tilted), {0, 1, 0});
}

TEST(MathUtilFromTo, TurnsOneDirectionOntoAnother) {
  const Vec3 pairs[][2] = {
      {{0, 0, 1}, {1, 0, 0}}, {{1, 2, 3}, {-3, 0.5f, 2}}, {{0, 0, 1}, {0, 0, -1}}, {{0, 1, 0}, {0, -2, 0}}};
  for (const auto& p : pairs) {
    // The last two pairs are opposite, where any axis at right angles gives a valid half turn, so
    // just the direction reached is checked.
    expectVec(fromToRotation(p[0], p[1]) * normalized(p[0]), normalized(p[1]));
  }
  EXPECT_EQ(fromToRotation({0, 0, 0}, {1, 0, 0}), Quat(1, 0, 0, 0));
}

TEST(MathUtilQuat, SlerpClampsAndTakesTheShortArc) {
  Quat a = euler(0, 0, 0);
  Quat b = euler(0, 90, 0);
  EXPECT_TRUE(sameRotation(slerp(a, b, 0.5f), euler(0, 45, 0)));
  EXPECT_TRUE(sameRotation(slerp(a, b, 2.0f), b));
  EXPECT_TRUE(sameRotation(slerp(a, b, -1.0f), a));
  EXPECT_TRUE(sameRotation(slerpUnclamped(a, b, 2.0f), euler(0, 180, 0)));
  // -b is b; the halfway point must still be 45, not the long way round.
  EXPECT_TRUE(sameRotation(slerp(a, -b, 0.5f), euler(0, 45, 0)));
  // Two nearly equal rotations bring the sine in the usual slerp weights close to zero; the result
  // must keep unit length.
  EXPECT_NEAR(glm::length(slerp(a, euler(0, 0.01f, 0), 0.5f)), 1.0f, 1e-6f);
}

// Stricter than sameRotation: q and -q count as different.
void expectQuat(const Quat& actual, const Quat& expected, float tolerance) {
  EXPECT_NEAR(actual.w, expected.w, tolerance) << "w";
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

TEST(MathUtilQuat, LevelTurnsMatchTheGeneralLookAndBlend) {
  // Headings all round, straight back, on the boundary between the two half-angle forms, tiny and zero.
  const Vec2 headings[] = {{0, 1},      {0, -1},     {1, 0},         {-1, 0}, {3, 4},         {-0.2f, -7},
                           {5, -0.01f}, {-2, 1e-4f}, {1e-6f, 1e-6f}, {0, 0},  {-3e-3f, 2e-3f}};
  for (const Vec2& h : headings) {
    const Quat look = levelLookRotation(h.x, h.y);
    expectQuat(look, lookRotation(Vec3(h.x, 0.0f, h.y)), 1e-6f);
    EXPECT_TRUE(isLevelTurn(look)) << h.x << " " << h.y;
  }
  // Pairs of yaws: apart either way, the long way round (the short arc wins), nearly and exactly the
  // same, half a turn apart; and q against -q. t past either end is clamped.
  const float yaws[][2] = {{0, 90}, {80, -30}, {170, -170}, {10, 10.001f}, {45, 45}, {0, 180}, {-120, 300}};
  const float ts[] = {-0.5f, 0.0f, 0.15f, 0.5f, 0.9f, 1.0f, 2.0f};
  // Seven pairs, seven values of t and both signs of b make 98 blends. From 170 to -170 the blend
  // crosses 180, a turn of 20 degrees and not 340.
  for (const auto& y : yaws)
    for (float t : ts)
      for (float sign : {1.0f, -1.0f}) {
        const Quat a = euler(0, y[0], 0);
        const Quat b = euler(0, y[1], 0) * sign;
        const Quat blend = levelSlerp(a, b, t);
        expectQuat(blend, slerp(a, b, t), 2e-6f);
        EXPECT_TRUE(isLevelTurn(blend));
      }
  // The product and the forward give the general ones' values exactly (== takes -0 for 0).
  for (const auto& y : yaws) {
    const Quat a = euler(0, y[0], 0);
    const Quat b = euler(0, y[1], 0);
    const Quat product = levelProduct(a, b);
    const Quat general = a * b;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(product[i], general[i]) << y[0] << " " << y[1] << " " << i;
    const Vec3 forward = levelForward(a);
    const Vec3 expected = a * Vec3(0, 0, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(forward[i], expected[i]) << y[0] << " " << i;
  }
  // Level means that x and z are zero: -0 counts as zero, and neither the sign of w nor unit
  // length matters.
  EXPECT_TRUE(isLevelTurn(Quat(-1.0f, -0.0f, 0.3f, 0.0f)));
  EXPECT_FALSE(isLevelTurn(euler(10, 30, 0)));
  EXPECT_FALSE(isLevelTurn(euler(0, 30, 5)));
  EXPECT_FALSE(isLevelTurn(Quat(1.0f, std::nanf(""), 0.0f, 0.0f)));
}

TEST(MathUtilQuat, AngleBetweenRotations) {
  EXPECT_NEAR(angle(euler(0, 0, 0), euler(0, 90, 0)), 90.0f, 1e-3f);
  EXPECT_NEAR(angle(euler(0, 10, 0), euler(0, 350, 0)), 20.0f, 1e-3f);
  EXPECT_NEAR(angle(euler(30, 0, 0), euler(0, 0, 0)), 30.0f, 1e-3f);
  Quat q = euler(10, 20, 30);
  EXPECT_EQ(angle(q, -q), 0.0f);
}

TEST(MathUtilQuat, RotateTowardsStepsWithoutPassing) {
  const Quat target = euler(0, 90, 0);
  Quat current = euler(0, 0, 0);
  float last = angle(current, target);
  int steps = 0;
  // Ends on exact equality, so the last step must return target itself; the limit of 20 keeps a
  // near miss from looping forever.
  while (current != target && steps < 20) {
    current = rotateTowards(current, target, 10.0f);
    float now = angle(current, target);
    // A step covers 10 degrees or what is left, so 90 degrees take the nine steps expected below.
    EXPECT_NEAR(last - now, std::min(10.0f, last), 0.2f);
    last = now;
    ++steps;
  }
  EXPECT_EQ(steps, 9);
  EXPECT_EQ(current, target);
  EXPECT_EQ(rotateTowards(euler(0, 0, 0), target, 500.0f), target);
}

TEST(MathUtilQuat, TrsComposesScaleRotationTranslation) {
  Mat4 m = trs({1, 2, 3}, euler(0, 90, 0), {2, 2, 2});
  Vec4 p = m * Vec4(0, 0, 1, 1);
  // {0, 0, 1} is scaled to {0, 0, 2}, turned to {2, 0, 0}, then moved by {1, 2, 3} to {3, 2, 3}.
  expectVec(Vec3(p), {3, 2, 3});
}

}  // namespace
}  // namespace engine
