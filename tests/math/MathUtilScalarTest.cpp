/*
 * Pins the results of the scalar math helpers: clamping, interpolation, wrapping, angles,
 * stepping, rounding and damped smoothing. Where the result can be held exactly the checks use
 * EXPECT_EQ, and elsewhere a tolerance. Larger sets of inputs sit in small tables that a loop
 * walks. The smoothing tests feed position and velocity from each call into the next, because
 * smoothDamp updates the velocity argument in place.
 */
#include <climits>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"

namespace engine {
namespace {

using namespace MathUtil;

TEST(MathUtilScalar, ClampAndInterpolate) {
  EXPECT_EQ(clamp(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(clamp(-1.0f, 0.0f, 3.0f), 0.0f);
  EXPECT_EQ(clamp(7, 0, 5), 5);
  EXPECT_EQ(clamp01(1.5f), 1.0f);
  EXPECT_EQ(lerp(2.0f, 4.0f, 0.5f), 3.0f);
  // lerp limits the fraction to 0..1, so 3 acts as 1 and gives 4. lerpUnclamped keeps it: 2 + 2 *
  // 3 = 8.
  EXPECT_EQ(lerp(2.0f, 4.0f, 3.0f), 4.0f);
  EXPECT_EQ(lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_EQ(lerpUnclamped(2.0f, 4.0f, 3.0f), 8.0f);
  // The short way from 350 to 10 is +20, so halfway is 360. The result is not wrapped back to 0.
  EXPECT_EQ(lerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
  EXPECT_EQ(inverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  EXPECT_EQ(inverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
  // Equal ends leave a range of zero, which must give 0 rather than a division by zero.
  EXPECT_EQ(inverseLerp(2.0f, 2.0f, 9.0f), 0.0f);
  EXPECT_EQ(smoothStep(0.0f, 10.0f, 0.5f), 5.0f);
  // The curve is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625, times the range of 10.
  EXPECT_NEAR(smoothStep(0.0f, 10.0f, 0.25f), 1.5625f, 1e-6f);
  EXPECT_EQ(smoothStep(0.0f, 10.0f, 2.0f), 10.0f);
}

struct AngleCase {
  float a, b, expected;
};

TEST(MathUtilScalar, WrappingAndAngles) {
  // A plain fmod would leave -1 negative; repeat brings it to 359. An exact multiple such as 720
  // gives 0, so the upper end is excluded.
  const AngleCase repeats[] = {
      {-1, 360, 359}, {370, 360, 10}, {720, 360, 0}, {2.5f, 1, 0.5f}, {-0.25f, 1, 0.75f}};
  for (const auto& c : repeats) EXPECT_NEAR(repeat(c.a, c.b), c.expected, 1e-5f) << c.a;
  // Length 2 means a period of 4: 3 is on the way back at 1, and 5 is on the way up again at 1.
  const AngleCase pings[] = {{0, 2, 0}, {1, 2, 1}, {3, 2, 1}, {4, 2, 0}, {5, 2, 1}, {-1, 2, 1}};
  for (const auto& c : pings) EXPECT_NEAR(pingPong(c.a, c.b), c.expected, 1e-5f) << c.a;
  // Results lie above -180 and up to 180, so a half turn is +180 from either side. Whole turns
  // drop out: 720 to 30 is 30.
  const AngleCase deltas[] = {{10, 350, -20}, {350, 10, 20},  {0, 180, 180},
                              {0, -180, 180}, {0, 190, -170}, {720, 30, 30}};
  for (const auto& c : deltas) EXPECT_NEAR(deltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " " << c.b;
}

TEST(MathUtilScalar, MoveTowardsNeverPassesTarget) {
  EXPECT_EQ(moveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_EQ(moveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  EXPECT_EQ(moveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  float v = 0.0f;
  // Three steps reach about 0.9 and the fourth lands on 1. The remaining six check that it stays
  // there.
  for (int i = 0; i < 10; ++i) {
    v = moveTowards(v, 1.0f, 0.3f);
    EXPECT_LE(v, 1.0f);
  }
  EXPECT_EQ(v, 1.0f);
  // Angles go the short way and land on the target as given, not on an equivalent.
  EXPECT_EQ(moveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
  EXPECT_EQ(moveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
  EXPECT_EQ(moveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f);
}

TEST(MathUtilScalar, SignAndApproximately) {
  EXPECT_EQ(sign(0.0f), 1.0f);
  // Negative zero compares equal to zero, so it counts as positive too.
  EXPECT_EQ(sign(-0.0f), 1.0f);
  EXPECT_EQ(sign(-2.0f), -1.0f);
  EXPECT_TRUE(approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(approximately(1.0f, 1.00001f));
  // The tolerance grows with the values: 0.5 is accepted at a million, while 0.00001 is refused at
  // 1. Next to zero just a minute difference passes.
  EXPECT_TRUE(approximately(1000000.0f, 1000000.5f));
  EXPECT_TRUE(approximately(0.0f, 1e-45f));
  EXPECT_FALSE(approximately(0.0f, 1e-30f));
}

struct RoundCase {
  float in;
  float out;
};

TEST(MathUtilRound, HalfToEven) {
  // Ties go to the even neighbour. 0.49999997 catches an add-half-and-floor method, whose float
  // sum rounds up to 1. 8388607.5 is the largest float with a fraction; the same method would also
  // shift the odd 8388609.
  const RoundCase cases[] = {
      {0.5f, 0.0f},
      {1.5f, 2.0f},
      {2.5f, 2.0f},
      {3.5f, 4.0f},
      {-1.5f, -2.0f},
      {-2.5f, -2.0f},
      {2.4f, 2.0f},
      {2.6f, 3.0f},
      {-2.6f, -3.0f},
      {122.5f, 122.0f},
      {0.49999997f, 0.0f},
      {1425.0f, 1425.0f},
      {8388607.5f, 8388608.0f},
      {8388609.0f, 8388609.0f},
      {1e30f, 1e30f},
      {-1e30f, -1e30f},
  };
  for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
  // Zero results keep the input's sign, as the runtime's rounding does.
  for (float negative : {-0.5f, -0.3f, -0.0f}) {
    float r = roundHalfEven(negative);
    EXPECT_EQ(r, 0.0f);
    // EXPECT_EQ treats -0 and 0 as equal, so the sign needs its own check.
    EXPECT_TRUE(std::signbit(r)) << negative;
  }
  EXPECT_FALSE(std::signbit(roundHalfEven(0.3f)));
  EXPECT_TRUE(std::isnan(roundHalfEven(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_EQ(roundHalfEven(infinity), infinity);
}

TEST(MathUtilRound, ToIntSaturates) {
  EXPECT_EQ(roundToInt(2.5f), 2);
  EXPECT_EQ(roundToInt(3.5f), 4);
  EXPECT_EQ(roundToInt(-2.5f), -2);
  EXPECT_EQ(roundToInt(12.25f * 10.0f), 122);
  EXPECT_EQ(floorToInt(-0.5f), -1);
  EXPECT_EQ(floorToInt(2.999f), 2);
  EXPECT_EQ(ceilToInt(-0.5f), 0);
  EXPECT_EQ(ceilToInt(2.001f), 3);
  // Converting an out-of-range float to int is undefined in C++, so the limits must be handled
  // before the cast. 2147483520 is the largest float below INT_MAX and must still convert exactly.
  EXPECT_EQ(roundToInt(1e20f), INT_MAX);
  EXPECT_EQ(roundToInt(-1e20f), INT_MIN);
  EXPECT_EQ(floorToInt(-infinity), INT_MIN);
  EXPECT_EQ(ceilToInt(2147483520.0f), 2147483520);
  EXPECT_EQ(roundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

struct DampCase {
  float current, target, velocity, smoothTime, maxSpeed, dt;
  float output, velocityOut;
};

TEST(MathUtilSmoothDamp, MatchesTheCriticallyDampedStep) {
  // References computed in double from the same closed form.
  const DampCase cases[] = {
      {0, 10, 0, 0.3f, infinity, 0.02f, 0.0795709f, 7.7807287f},
      {0, 10, 0, 0.3f, infinity, 1.0f / 60.0f, 0.0559201f, 6.6293866f},
      {5, -5, 2, 1.0f, infinity, 0.1f, 4.9911554f, -1.9654732f},
      {0, 10, 0, 0.5f, 4, 0.02f, 0.0058943f, 0.5908461f},
      {0, 100, 0, 0.3f, 10, 0.5f, 2.2923387f, 3.6290323f},
  };
  for (const auto& c : cases) {
    // A copy, since the call overwrites its velocity argument and the table is const.
    float velocity = c.velocity;
    float out = smoothDamp(c.current, c.target, velocity, c.smoothTime, c.maxSpeed, c.dt);
    EXPECT_NEAR(out, c.output, 2e-5f) << c.current << " -> " << c.target;
    EXPECT_NEAR(velocity, c.velocityOut, 2e-4f) << c.current << " -> " << c.target;
  }
}

TEST(MathUtilSmoothDamp, ReachesTargetWithoutOvershoot) {
  float position = 0.0f;
  float velocity = 0.0f;
  float last = position;
  int frames = 0;
  // The cap of 600 ends the loop if the value never converges. The bounds below ask for between
  // one and three seconds at 60 frames each.
  for (; frames < 600 && position < 9.999f; ++frames) {
    position = smoothDamp(position, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
    EXPECT_LE(position, 10.0f);
    EXPECT_GE(position, last);
    last = position;
  }
  EXPECT_GT(frames, 60);
  EXPECT_LT(frames, 180);
}

TEST(MathUtilSmoothDamp, OvershootLandsOnTargetAndStops) {
  // At this speed a step of 0.1 would run far past the gap of 0.01. Velocity must drop to zero as
  // well, or the next call would carry on beyond the target.
  float velocity = 100.0f;
  EXPECT_EQ(smoothDamp(9.99f, 10.0f, velocity, 0.3f, 0.1f), 10.0f);
  EXPECT_EQ(velocity, 0.0f);
  // Already there: stays, with a finite velocity.
  velocity = 0.0f;
  EXPECT_EQ(smoothDamp(10.0f, 10.0f, velocity, 0.3f, 0.02f), 10.0f);
  EXPECT_EQ(velocity, 0.0f);
}

TEST(MathUtilSmoothDamp, ZeroTimeStepChangesNothing) {
  // Deriving velocity from distance over time would divide by zero here, so both values must come
  // back untouched.
  float velocity = 3.0f;
  EXPECT_EQ(smoothDamp(1.0f, 10.0f, velocity, 0.3f, 0.0f), 1.0f);
  EXPECT_EQ(velocity, 3.0f);
  velocity = 0.0f;
  EXPECT_EQ(smoothDamp(10.0f, 10.0f, velocity, 0.3f, 0.0f), 10.0f);
  EXPECT_EQ(velocity, 0.0f);
  Vec3 v3(1.0f);
  EXPECT_EQ(smoothDamp(Vec3(0.0f), Vec3(5.0f), v3, 0.3f, 0.0f), Vec3(0.0f));
  EXPECT_EQ(v3, Vec3(1.0f));
}

TEST(MathUtilSmoothDamp, VectorFollowsAndRespectsMaxSpeed) {
  const Vec3 target(3.0f, -4.0f, 12.0f);
  Vec3 position(0.0f);
  Vec3 velocity(0.0f);
  float lastDistance = distance(position, target);
  for (int i = 0; i < 300; ++i) {
    position = smoothDamp(position, target, velocity, 0.2f, 1.0f / 60.0f);
    float d = distance(position, target);
    EXPECT_LE(d, lastDistance + 1e-6f);
    lastDistance = d;
  }
  EXPECT_LT(lastDistance, 1e-3f);
  // Each component matches the scalar version while the speed limit does not bite.
  Vec3 vv(0.0f);
  float vx = 0.0f;
  Vec3 step = smoothDamp(Vec3(0.0f), Vec3(10.0f, 0.0f, 0.0f), vv, 0.3f, 0.02f);
  EXPECT_FLOAT_EQ(step.x, smoothDamp(0.0f, 10.0f, vx, 0.3f, 0.02f));
  EXPECT_FLOAT_EQ(vv.x, vx);
  // With a speed limit the whole change vector is shortened, not each axis.
  Vec3 slow(0.0f);
  // The gap of about 141 is cut to a length of 1 * 0.3 = 0.3, the same as in the scalar call.
  // Limiting each axis separately would make the step longer by the square root of 2.
  Vec3 limited = smoothDamp(Vec3(0.0f), Vec3(100.0f, 100.0f, 0.0f), slow, 0.3f, 1.0f, 0.02f);
  float free = 0.0f;
  float scalar = smoothDamp(0.0f, 100.0f, free, 0.3f, 1.0f, 0.02f);
  EXPECT_NEAR(magnitude(limited), scalar, 1e-5f);
  EXPECT_NEAR(limited.x, limited.y, 1e-6f);
}

TEST(MathUtilSmoothDamp, AngleGoesTheShortWay) {
  // The path runs upwards through 360 and settles at 370, the equivalent of 10 nearest the start,
  // so no frame jumps back by a turn.
  float angleNow = 350.0f;
  float velocity = 0.0f;
  for (int i = 0; i < 240; ++i) {
    float next = smoothDampAngle(angleNow, 10.0f, velocity, 0.2f, 1.0f / 60.0f);
    EXPECT_GE(next, angleNow);
    EXPECT_LE(next, 370.0f);
    angleNow = next;
  }
  EXPECT_NEAR(angleNow, 370.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
