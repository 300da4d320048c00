/*
 * Steps a follow camera through engine frames beside a player's snake and checks where it stands,
 * how it tilts and how its orthographic size changes. The fixture puts one camera and one player
 * head in the scene; the tests then run frames and read the transform, the Camera or the
 * component's own fields. Position is eased by a fixed share per frame, while size and tilt
 * changes are timed, size on real time and tilt on game time. Losing the player's snake must leave
 * the camera where it is, and a player added later must be found.
 */
#include <gtest/gtest.h>

#include "SnakeFixture.h"
#include "arena/CameraFollow.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"

using namespace engine;
using arena::CameraFollow;

namespace {

class CameraFollowTest : public arenatest::SnakeTest {
 protected:
  CameraFollowTest() {
    services();
    GameObject* g = GameObject::create("Main Camera");
    cam = g->addComponent<Camera>();
    follow = g->addComponent<CameraFollow>();
    head = snake(arena::kPlayerHead, "Player", 1.0f, Vec3(10.0f, 0.0f, 30.0f))->gameObject();
  }
  Camera* cam;
  CameraFollow* follow;
  GameObject* head;
};

TEST_F(CameraFollowTest, StartsOrthographicAtSizeTwentyAndFindsThePlayersHead) {
  EXPECT_TRUE(cam->orthographic());
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 20.0f);
  EXPECT_TRUE(follow->player == head);
  EXPECT_TRUE(follow->snakeStateManager == head->getComponent<arena::SnakeStateManager>());
}

TEST_F(CameraFollowTest, ClosesAnEighthOfTheGapEachFrameAndNeverOvershoots) {
  // The goal is worked out once, 20 above the head and 7 behind it along z, so the head has to
  // stay still for the whole loop.
  const Vec3 goal = head->transform()->position() + Vec3(0.0f, 20.0f, -7.0f);
  Transform* t = follow->transform();
  t->setPosition(Vec3(0.0f));
  for (int i = 0; i < 30; ++i) {
    const float before = MathUtil::distance(t->position(), goal);
    frames(1);
    const float after = MathUtil::distance(t->position(), goal);
    // Closing an eighth leaves 0.875 of the gap: 32 units become 28, then 24.5.
    EXPECT_NEAR(after, before * 0.875f, 1e-3f) << i;
  }
  // Per frame, not per second: a long frame closes the same share.
  const float before = MathUtil::distance(t->position(), goal);
  frames(1, 0.2f);
  EXPECT_NEAR(MathUtil::distance(t->position(), goal), before * 0.875f, 1e-4f);
  EXPECT_NEAR(MathUtil::angle(t->rotation(), MathUtil::euler(70.0f, 0.0f, 0.0f)), 0.0f, 1e-2f);
  // 70 degrees of tilt: the camera looks down and ahead.
  EXPECT_LT(t->forward().y, -0.9f);
  EXPECT_GT(t->forward().z, 0.3f);
}

TEST_F(CameraFollowTest, SizeChangeRunsOnRealTimeEvenWhilePaused) {
  Log::clear();
  Time::setTimeScale(0.0f);
  follow->CamerUp(25.0f);
  EXPECT_TRUE(Log::contains("相机抬升"));
  frames(15, 1.0f / 60.0f);  // a quarter second
  // Halfway through, the size must be between its ends of 20 and 25; the 20 frames after that
  // bring the total to 35/60, about 0.58 s, and by then it has to sit exactly on 25.
  EXPECT_GT(cam->orthographicSize(), 21.0f);
  EXPECT_LT(cam->orthographicSize(), 24.0f);
  frames(20, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 25.0f);
  EXPECT_FALSE(follow->camerUpRoutine.isRunning());
  // The time scale is set through a static call, not on an object of this fixture, so the test
  // puts it back itself.
  Time::setTimeScale(1.0f);
}

TEST_F(CameraFollowTest, RotationChangeEasesTheTiltOnGameTime) {
  follow->CamerRotate(Vec3(50.0f, 0.0f, 0.0f));
  frames(15);
  // The midpoint between the 70 degrees at the start and the target of 50 is 60; the bounds allow
  // 5 either side.
  EXPECT_GT(follow->targetRotation.x, 55.0f);
  EXPECT_LT(follow->targetRotation.x, 65.0f);
  frames(20);
  EXPECT_FLOAT_EQ(follow->targetRotation.x, 50.0f);
}

TEST_F(CameraFollowTest, PicksUpAPlayerAddedAfterItStarted) {
  GameObject* g = GameObject::create("Second Camera");
  g->addComponent<Camera>();
  auto* late = g->addComponent<CameraFollow>();
  // The head's parent is the snake's root, so destroying it takes the head along and leaves the
  // second camera nothing to find when it starts.
  e.destroy(head->transform()->parent()->gameObject());
  frames(2);  // started with no player in the scene
  EXPECT_FALSE(late->player);
  GameObject* again = snake(arena::kPlayerHead, "Player", 1.0f, Vec3(-20.0f, 0.0f, 0.0f))->gameObject();
  frames(1);
  EXPECT_TRUE(late->player == again);
}

TEST_F(CameraFollowTest, FreezesOnceThePlayersSnakeIsGone) {
  frames(5);
  // Five frames leave about half of the starting gap (0.875 to the fifth is 0.51), so a camera
  // that went on easing towards an old goal would visibly move in the ten frames below.
  e.destroy(head->transform()->parent()->gameObject());
  frames(1);
  const Vec3 where = follow->transform()->position();
  frames(10);
  EXPECT_EQ(follow->transform()->position(), where);
}

}  // namespace
