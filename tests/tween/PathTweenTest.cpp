#include <cmath>
#include <vector>

#include "engine/math/MathUtil.h"
#include "tests/tween/TweenTestUtil.h"

using namespace engine;
using tweentest::yawGap;
using tweentest::yawOf;

namespace {

class Paths : public tweentest::TweenFixture {
 protected:
  // An L: 10 units along +x, then 10 along +z.
  const std::vector<Vec3> corner{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  // A square lap that ends where it starts, as a loop car's path does.
  const std::vector<Vec3> lap{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 0}};

  void expectAt(const Vec3& p, float tolerance = 1e-4f) {
    EXPECT_LT(glm::distance(t->position(), p), tolerance)
        << "at " << t->position().x << ", " << t->position().y << ", " << t->position().z;
  }
};

TEST_F(Paths, DrivesAtFixedSpeedAndTurnsAtTheCorner) {
  int starts = 0, completes = 0;
  Tween::path(t, corner, 10.0f).setOnStart([&] { ++starts; }).setOnComplete([&] { ++completes; });
  frames(5, 0.1f);
  expectAt({5, 0, 0});
  EXPECT_LT(yawGap(yawOf(t), 90.0f), 0.01f);
  EXPECT_EQ(starts, 1);
  frames(10, 0.1f);
  expectAt({10, 0, 5});
  EXPECT_LT(yawGap(yawOf(t), 0.0f), 0.01f) << "after the corner the car heads along +z";
  EXPECT_EQ(completes, 0);
  frames(5, 0.1f);
  EXPECT_EQ(t->position(), Vec3(10, 0, 10));
  EXPECT_LT(yawGap(yawOf(t), 0.0f), 0.01f) << "at the end it keeps facing along the last segment";
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(starts, 1);
}

TEST_F(Paths, LooksAheadAlongThePath) {
  // Two units ahead of the point 1 unit before the corner lies 1 unit into the next leg.
  Tween::path(t, corner, 10.0f, Tween::PathLoop::Once, 2.0f);
  frames(9, 0.1f);
  expectAt({9, 0, 0});
  EXPECT_LT(yawGap(yawOf(t), 45.0f), 0.01f);
}

TEST_F(Paths, LookAheadWrapsOnlyOnALoopThatCloses) {
  struct Case {
    Tween::PathLoop loop;
    float yaw;  // one unit before the end of the lap, looking two units ahead
  };
  for (Case c : {Case{Tween::PathLoop::Once, 180.0f}, Case{Tween::PathLoop::Restart, 135.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.loop));
    TweenHandle h = Tween::path(t, lap, 10.0f, c.loop, 2.0f);
    frames(39, 0.1f);
    expectAt({0, 0, 1}, 1e-3f);
    EXPECT_LT(yawGap(yawOf(t), c.yaw), 0.05f) << yawOf(t);
    h.cancel();
  }
}

TEST_F(Paths, RestartLoopBeginsTheLapAgain) {
  int completes = 0;
  TweenHandle h = Tween::path(t, corner, 10.0f, Tween::PathLoop::Restart).setOnComplete([&] { ++completes; });
  frames(25, 0.1f);  // 25 units: 5 into the second run
  expectAt({5, 0, 0}, 1e-3f);
  EXPECT_LT(yawGap(yawOf(t), 90.0f), 0.01f);
  EXPECT_TRUE(h.isActive());
  EXPECT_EQ(completes, 0);
}

TEST_F(Paths, ClosedLoopDrivesBackToTheStartFirst) {
  TweenHandle h = Tween::path(t, corner, 10.0f, Tween::PathLoop::Closed);
  frames(25, 0.1f);  // 25 units: 5 along the closing leg from (10, 0, 10) back to the start
  const float d = 5.0f / std::sqrt(2.0f);
  expectAt({10 - d, 0, 10 - d}, 1e-3f);
  EXPECT_LT(yawGap(yawOf(t), 225.0f), 0.01f);
  frames(10, 0.1f);  // the lap is 20 + 14.14 units long: 0.86 into the next one
  expectAt({0.858f, 0, 0}, 1e-2f);
  EXPECT_TRUE(h.isActive());
}

TEST_F(Paths, PausedCarStopsAndGoesOn) {
  int completes = 0;
  TweenHandle h = Tween::path(t, corner, 10.0f).setOnComplete([&] { ++completes; });
  frames(5, 0.1f);
  h.pause();
  frames(10, 0.1f);
  expectAt({5, 0, 0});
  Tween::resume(t);  // the car's own contact rule resumes by target
  frames(5, 0.1f);
  expectAt({10, 0, 0});
  Tween::pause(t);
  frames(3, 0.1f);
  h.resume();
  frames(10, 0.1f);
  EXPECT_EQ(t->position(), Vec3(10, 0, 10));
  EXPECT_EQ(completes, 1);
}

TEST_F(Paths, EndedPathStaysWhereItWasWithoutCompletion) {
  int completes = 0;
  TweenHandle h = Tween::path(t, corner, 10.0f).setOnComplete([&] { ++completes; });
  frames(3, 0.1f);
  h.cancel();
  frames(30, 0.1f);
  expectAt({3, 0, 0});
  EXPECT_EQ(completes, 0);
}

TEST_F(Paths, RampTiltsTheNoseIn3D) {
  Tween::path(t, {{0, 0, 0}, {0, 10, 10}}, 5.0f);
  frames(4, 0.1f);
  expectAt({0, std::sqrt(2.0f), std::sqrt(2.0f)});
  EXPECT_LT(glm::distance(t->forward(), glm::normalize(Vec3(0, 1, 1))), 1e-4f);
}

TEST_F(Paths, RepeatedPointsAndSinglePointsAreHandled) {
  int completes = 0;
  Tween::path(t, {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 10.0f).setOnComplete([&] { ++completes; });
  frames(10, 0.1f);
  expectAt({10, 0, 0});
  EXPECT_FALSE(std::isnan(t->rotation().w));
  frames(5, 0.1f);
  expectAt({10, 0, 5});
  EXPECT_LT(yawGap(yawOf(t), 0.0f), 0.01f);
  frames(5, 0.1f);
  EXPECT_EQ(completes, 1);

  Tween::path(t, {{3, 4, 5}}, 10.0f).setOnComplete([&] { ++completes; });
  e.step(0.1f);
  EXPECT_EQ(t->position(), Vec3(3, 4, 5));
  EXPECT_EQ(completes, 2);
}

TEST_F(Paths, RefusesPathsItCannotDrive) {
  t->setPosition({1, 2, 3});
  EXPECT_FALSE(Tween::path(t, {}, 10.0f).isActive());
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "has no points"));
  EXPECT_FALSE(Tween::path(t, corner, 0.0f).isActive());
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "speed 0"));
  EXPECT_FALSE(Tween::path(nullptr, corner, 10.0f).isActive());
  frames(3);
  EXPECT_EQ(t->position(), Vec3(1, 2, 3));
}

TEST_F(Paths, FollowsWorldPositionsUnderAMovedParent) {
  GameObject* parent = GameObject::create("parent");
  parent->transform()->setPosition({100, 0, 0});
  parent->transform()->setEulerAngles({0, 90, 0});
  t->setParent(parent->transform(), false);
  Tween::path(t, corner, 10.0f);
  frames(15, 0.1f);
  expectAt({10, 0, 5});
  EXPECT_LT(yawGap(yawOf(t), 0.0f), 0.01f) << "the heading is in world space too";
}

}  // namespace

TEST_F(Paths, HeadingIsExactlyTheLegsOwnRotationLapAfterLap) {
  // A kept rotation must match the one worked out afresh, bit for bit, on every leg and every lap.
  Tween::path(t, lap, 10.0f, Tween::PathLoop::Restart);
  const Quat legs[] = {MathUtil::lookRotation(lap[1] - lap[0]), MathUtil::lookRotation(lap[2] - lap[1]),
                       MathUtil::lookRotation(lap[3] - lap[2]), MathUtil::lookRotation(lap[4] - lap[3])};
  for (int frame = 1; frame <= 90; ++frame) {
    frames(1, 0.1f);
    const int into = frame % 10;  // units into the current leg
    if (into == 0) continue;      // on a corner the leg ahead is a matter of rounding
    const int leg = (frame / 10) % 4;
    SCOPED_TRACE(frame);
    const Quat q = t->rotation();
    EXPECT_TRUE(q == legs[leg]) << q.w << " " << q.x << " " << q.y << " " << q.z;
  }
}
