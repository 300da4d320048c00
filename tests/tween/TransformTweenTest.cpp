/*
 * Runs tweens that write a transform's scale, position and rotation, and compares the result with
 * hand-worked values after a counted number of frames. Each test starts tweens on the fixture's
 * object, steps the engine, and reads the transform back. Unless a test passes its own step, a
 * frame is 0.05 s, so a 0.2 s tween takes four. Headings are compared through yawGap, which treats
 * 359 and 1 degrees as 2 apart. The punch tests also check that the scale returns to its resting
 * value.
 */
#include <algorithm>

#include "engine/math/MathUtil.h"
#include "tests/tween/TweenTestUtil.h"

using namespace engine;
using tweentest::yawGap;
using tweentest::yawOf;

namespace {

using Transforms = tweentest::TweenFixture;

// Tweens on different axes of one scale must not overwrite each other, and y, which has no tween,
// must keep its value throughout.
TEST_F(Transforms, AxisScalesRunSideBySideAndTheNewerTweenWins) {
  t->setLocalScale({2.0f, 1.0f, 2.0f});
  Tween::scaleX(t, 3.0f, 0.2f);
  Tween::scaleZ(t, 3.0f, 0.2f);
  frames(2);
  EXPECT_NEAR(t->localScale().x, 2.5f, 1e-5f);
  EXPECT_NEAR(t->localScale().z, 2.5f, 1e-5f);
  EXPECT_EQ(t->localScale().y, 1.0f);

  // A second growth toward 5 starts from wherever the first has got to when it starts (2.75).
  Tween::scaleX(t, 5.0f, 0.2f);
  // The new pair first runs in the next frame, after the old pair has written 2.75. Two frames are
  // half of its 0.2 s, so it reaches 2.75 + 0.5 * (5 - 2.75) = 3.875.
  Tween::scaleZ(t, 5.0f, 0.2f);
  frames(2);  // the first pair ends on 3 in this frame, but the newer pair writes after it
  EXPECT_NEAR(t->localScale().x, 3.875f, 1e-5f);
  EXPECT_NEAR(t->localScale().z, 3.875f, 1e-5f);
  frames(2);
  EXPECT_EQ(t->localScale(), Vec3(5.0f, 1.0f, 5.0f));
  EXPECT_FALSE(Tween::isTweening(t));
}

TEST_F(Transforms, MoveInWorldAndLocalSpace) {
  GameObject* parent = GameObject::create("parent");
  parent->transform()->setPosition({5.0f, 0.0f, 0.0f});
  // Passing false keeps the local position, so the child moves to world x 5. Halfway from 5 to the
  // world target 10 is 7.5, and the end is 5 in local terms.
  t->setParent(parent->transform(), false);
  Tween::move(t, {10.0f, 0.0f, 0.0f}, 0.2f);
  frames(2);
  EXPECT_NEAR(t->position().x, 7.5f, 1e-5f);
  frames(2);
  EXPECT_NEAR(glm::distance(t->position(), Vec3(10.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
  EXPECT_NEAR(t->localPosition().x, 5.0f, 1e-5f);

  // The same object now has a local target, so the parent's offset of 5 shows up only in the world
  // position.
  Tween::moveLocal(t, {0.0f, 3.0f, 0.0f}, 0.2f);
  frames(4);
  EXPECT_EQ(t->localPosition(), Vec3(0.0f, 3.0f, 0.0f));
  EXPECT_NEAR(glm::distance(t->position(), Vec3(5.0f, 3.0f, 0.0f)), 0.0f, 1e-5f);
}

TEST_F(Transforms, QuaternionRotateTakesTheShortArcAndLandsOnTheTarget) {
  const Quat target = MathUtil::euler(0.0f, 270.0f, 0.0f);  // a quarter turn to the left
  Tween::rotate(t, target, 0.2f);
  frames(2);
  EXPECT_LT(yawGap(yawOf(t), 315.0f), 0.01f) << "halfway along the short arc, not through 135";
  frames(2);
  Quat q = t->localRotation();
  // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::fabs(glm::dot(q, target)), 1.0f, 1e-6f);
}

TEST_F(Transforms, EulerRotateTurnsEachAngleOnItsOwn) {
  // Two full turns end on the starting orientation, so a tween between quaternions would not move
  // at all. Interpolating the angle gives 720 / 8 = 90 degrees per frame.
  Tween::rotate(t, Vec3(0.0f, 720.0f, 0.0f), 0.4f);
  frames(1);
  EXPECT_LT(yawGap(yawOf(t), 90.0f), 0.01f);
  frames(4);  // 0.25 s: 450 degrees
  EXPECT_LT(yawGap(yawOf(t), 90.0f), 0.01f);
  frames(3);
  EXPECT_LT(yawGap(yawOf(t), 0.0f), 0.01f);
  EXPECT_FALSE(Tween::isTweening(t));
}

TEST_F(Transforms, EndlessTurnsRestartOrKeepGoing) {
  struct Case {
    LoopType type;
    float yawAfterSevenFrames;  // 1.75 cycles of a 90 degree turn
  };
  // Seven frames are 0.35 s, or 1.75 cycles. Restart shows 0.75 * 90 = 67.5, Incremental adds the
  // finished turn for 157.5, and PingPong is on its way back at 0.25 * 90 = 22.5.
  for (Case c : {Case{LoopType::Restart, 67.5f}, Case{LoopType::Incremental, 157.5f},
                 Case{LoopType::PingPong, 22.5f}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Each case must begin unrotated, since the cancelled tween before it left the object turned.
    t->setLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    TweenHandle h = Tween::rotateAroundLocal(t, Vec3(0.0f, 1.0f, 0.0f), 90.0f, 0.2f).setLoops(-1, c.type);
    frames(7);
    EXPECT_LT(yawGap(yawOf(t), c.yawAfterSevenFrames), 0.01f) << yawOf(t);
    h.cancel();
  }
}

TEST_F(Transforms, SpinningIconTurnsSmoothlyForever) {
  // A turn of -359.999 degrees every 0.6 s, each turn continuing where the last ended.
  Tween::rotateAroundLocal(t, Vec3(0.0f, 1.0f, 0.0f), -359.999f, 0.6f).setLoops(-1, LoopType::Incremental);
  frames(3);
  EXPECT_LT(yawGap(yawOf(t), 270.0f), 0.01f);
  frames(12);  // 0.75 s
  EXPECT_LT(yawGap(yawOf(t), 270.0f), 0.01f);
  frames(108);  // 6.15 s: ten and a quarter turns
  // Each turn falls 0.001 degrees short of a full circle, so ten turns are about 0.01 off, hence
  // the wider tolerance.
  EXPECT_LT(yawGap(yawOf(t), 270.0f), 0.05f);
}

TEST_F(Transforms, LocalAxisTurnsWithTheObjectWorldAxisDoesNot) {
  GameObject* other = GameObject::create("other");
  const Quat rolled = MathUtil::euler(0.0f, 0.0f, 90.0f);  // rolled on its side: its up lies along world x
  t->setLocalRotation(rolled);
  other->transform()->setLocalRotation(rolled);
  Tween::rotateAroundLocal(t, Vec3(0.0f, 1.0f, 0.0f), 90.0f, 0.2f);
  Tween::rotateAround(other->transform(), Vec3(0.0f, 1.0f, 0.0f), 90.0f, 0.2f);
  frames(4);
  EXPECT_NEAR(std::fabs(t->forward().y), 1.0f, 1e-5f) << "turning about its own up pitches the nose";
  // Yaw about world up takes the forward direction from +z to +x, whatever the roll.
  EXPECT_NEAR(other->transform()->forward().x, 1.0f, 1e-5f) << "turning about world up is a yaw of 90";
}

struct Swing {
  float high = 0.0f, low = 0.0f;
};

// With elasticity 1 the scale swings to both sides of its resting value, and with 0 it stays on
// the side of the punch.
TEST_F(Transforms, PunchSwingsAndReturnsExactlyToTheOriginal) {
  struct Case {
    float elasticity;
    bool dipsBelow;
  };
  for (Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
    SCOPED_TRACE(c.elasticity);
    t->setLocalScale(Vec3(1.3f));
    int completes = 0;
    Tween::punchScale(t, Vec3(0.07f), 0.55f, 10.0f, c.elasticity).setOnComplete([&] { ++completes; });
    Swing s{1.3f, 1.3f};
    // 109 steps of 0.005 s reach 0.545 s, one step short of the 0.55 s duration, so completion
    // must come with the step after the loop.
    for (int i = 0; i < 109; ++i) {
      e.step(0.005f);
      Vec3 sc = t->localScale();
      EXPECT_EQ(sc.x, sc.y);
      EXPECT_EQ(sc.x, sc.z);
      s.high = std::max(s.high, sc.x);
      s.low = std::min(s.low, sc.x);
    }
    EXPECT_GT(s.high, 1.3f + 0.05f);
    EXPECT_LE(s.high, 1.3f + 0.07f + 1e-6f);
    if (c.dipsBelow)
      EXPECT_LT(s.low, 1.3f - 0.03f);
    else
      EXPECT_GE(s.low, 1.3f);
    EXPECT_EQ(completes, 0);
    e.step(0.005f);
    EXPECT_EQ(t->localScale(), Vec3(1.3f));
    EXPECT_EQ(completes, 1);
  }
}

// A zero component of the punch must leave its axis exactly at rest in every frame, not just at
// the end.
TEST_F(Transforms, PunchStrengthIsPerAxis) {
  Tween::punchScale(t, Vec3(0.0f, 0.5f, 0.0f), 0.4f, 2.0f, 1.0f);
  float high = 1.0f;
  for (int i = 0; i < 40; ++i) {
    e.step(0.01f);
    EXPECT_EQ(t->localScale().x, 1.0f);
    EXPECT_EQ(t->localScale().z, 1.0f);
    high = std::max(high, t->localScale().y);
  }
  EXPECT_GT(high, 1.3f);
  EXPECT_EQ(t->localScale(), Vec3(1.0f));
}

TEST_F(Transforms, LoopingPunchComesBackEveryCycle) {
  // A pulse of 0.02 over 1.3 s with 2 oscillations, forever.
  Tween::punchScale(t, Vec3(0.02f), 1.3f, 2.0f, 1.0f).setLoops(-1);
  for (int cycle = 1; cycle <= 3; ++cycle) {
    float off = 0.0f;
    // Twelve steps cover 1.2 s of the 1.3 s cycle and record the largest swing; the thirteenth
    // lands on the cycle boundary.
    for (int i = 0; i < 12; ++i) {
      e.step(0.1f);
      off = std::max(off, std::fabs(t->localScale().x - 1.0f));
    }
    EXPECT_GT(off, 0.008f) << "cycle " << cycle;
    e.step(0.1f);
    EXPECT_NEAR(t->localScale().x, 1.0f, 1e-6f) << "cycle " << cycle;
  }
  EXPECT_TRUE(Tween::isTweening(t));
}

TEST_F(Transforms, RepeatedPunchDoesNotDrift) {
  t->setLocalScale(Vec3(2.0f));
  int completes = 0;
  Tween::punchScale(t, Vec3(0.07f), 0.55f, 10.0f, 1.0f).setOnComplete([&] { ++completes; });
  frames(1, 0.012f);  // mid swing
  // If the scale were at rest here, the second punch would start from 2 anyway and the test would
  // prove nothing.
  ASSERT_NE(t->localScale().x, 2.0f);
  Tween::punchScale(t, Vec3(0.07f), 0.55f, 10.0f, 1.0f).setOnComplete([&] { ++completes; });
  frames(60, 0.01f);
  // The new punch must return to the scale from before the first one. Taking the mid-swing value
  // as its base would shift the object a little with every repeat.
  EXPECT_EQ(t->localScale(), Vec3(2.0f));
  EXPECT_EQ(completes, 1) << "the replaced punch was cancelled";
}

}  // namespace
