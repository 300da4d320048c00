/*
 * Checks how computer-steered snakes pick and change their heading. Most tests hold a rival still,
 * call the steering by hand and let game time run until the turn is over; one starts a real match
 * to see the timer at work. The heading lives in the steering component and is copied to the
 * snake's body, so several tests compare both. Choices are random, and counts over many trials are
 * therefore checked against wide ranges.
 */
#include <cmath>

#include "tests/arena/SnakeCollisionFixture.h"

using namespace engine;
using arena::AISnakeController;
using arena::SnakeController;
using arenatest::ContactTest;

namespace {

class AISnakeControllerTest : public ContactTest {
 protected:
  // The player's head stands at `at`; the match controller knows it.
  GameObject* playerAt(Vec3 at) {
    // Naming and tagging alone are not relied on: the head is also handed to the match controller,
    // whose field stays unset in the test without a player.
    GameObject* r = GameObject::create("Player");
    r->setTag("Player");
    GameObject* head = GameObject::create("Normal_1_head", r->transform());
    head->transform()->setPosition(at);
    flags()->playerHead = head;
    return head;
  }
  // A steered rival that neither moves nor re-aims by itself: the tests call the steering directly.
  AISnakeController* still(float lvl, Vec3 at) {
    // The match is not started, so the steering timer stays off, and with both speeds at zero the
    // distance to the player cannot change between trials.
    SnakeController* s = rival(lvl, at, true);
    state(s)->currentmoveSpeed = 0.0f;
    state(s)->currentnodeMoveSpeed = 0.0f;
    return s->gameObject()->getComponent<AISnakeController>();
  }
  static SnakeController* body(AISnakeController* ai) {
    return ai->gameObject()->getComponent<SnakeController>();
  }
  static Vec2 heading(AISnakeController* ai) { return Vec2(ai->moveDirection.x, ai->moveDirection.y); }
  // Lets every running turn finish (1.2 s) and returns the heading it settled on.
  Vec2 settle(AISnakeController* ai) {
    // Slightly longer than the 1.2 s turn, so frame rounding cannot leave it unfinished.
    seconds(1.25f);
    return heading(ai);
  }
};

TEST_F(AISnakeControllerTest, SteeringStartsWithTheMatchAndFollowsTheGameClock) {
  AISnakeController* ai = rival(5.0f, Vec3(0.0f), true)->gameObject()->getComponent<AISnakeController>();
  // Before the match starts, frames alone must neither set a heading nor arm the timer.
  frames(5);
  EXPECT_FALSE(ai->isStartMove);
  expectNear(ai->moveDirection, Vec3(0.0f));
  EXPECT_FALSE(ai->isInvoking("ChangeDirection"));

  startMatch();
  frames(1);
  EXPECT_TRUE(ai->isStartMove);
  const Vec3 first = ai->moveDirection;
  EXPECT_FLOAT_EQ(first.z, 0.0f);
  EXPECT_GT(glm::length(Vec2(first.x, first.y)), 0.0f);
  // The height part of the random unit vector is dropped, so the length may be anything up to 1,
  // not exactly 1.
  EXPECT_LE(glm::length(Vec2(first.x, first.y)), 1.0f + 1e-5f) << "ground part of a unit vector";
  expectNear(body(ai)->moveDirection, first);
  EXPECT_TRUE(ai->isInvoking("ChangeDirection"));

  // Paused, the re-aim timer stands still: no new heading however long the pause.
  Time::setTimeScale(0.0f);
  seconds(10.0f);
  expectNear(ai->moveDirection, first);
  // The time scale is global; it goes back to 1 so the timer can run out.
  Time::setTimeScale(1.0f);
  seconds(6.1f);
  EXPECT_GT(glm::length(Vec2(ai->moveDirection) - Vec2(first)), 1e-4f) << "re-aimed within 6 s of game time";
}

TEST_F(AISnakeControllerTest, FarRivalsChaseThePlayerAndOftenCatchUpInSize) {
  playerAt(Vec3(100.0f, 0.0f, 0.0f));
  AISnakeController* ai = still(10.0f, Vec3(0.0f));
  SnakeController* s = body(ai);
  int grew = 0;
  const int trials = 30;
  for (int i = 0; i < trials; ++i) {
    const float before = level(s);
    const std::size_t parts = s->bodyParts.size();
    ai->ChangeDirection();
    const float gained = level(s) - before;
    // Growth comes in steps of 5 levels. Rounding finds the number of steps, and the check below
    // then rejects a gain that is no whole multiple, such as 7.
    const int steps = static_cast<int>(std::lround(gained / 5.0f));
    EXPECT_FLOAT_EQ(gained, 5.0f * static_cast<float>(steps));
    EXPECT_GE(steps, 0);
    EXPECT_LE(steps, 3);
    EXPECT_EQ(s->bodyParts.size(), parts + static_cast<std::size_t>(steps)) << "one segment per step";
    grew += steps > 0 ? 1 : 0;
  }
  // The range of 10 to 26 in 30 leaves room for chance while still ruling out never and nearly
  // always.
  EXPECT_GE(grew, 10);
  EXPECT_LE(grew, 26);
  // No time passes inside the loop, so all its turns are still running here. They share one
  // target, since a far rival always chases, and so they settle on the same heading.
  const Vec2 h = settle(ai);
  EXPECT_NEAR(h.x, 1.0f, 0.03f) << "turned toward the player (+x)";
  EXPECT_NEAR(h.y, 0.0f, 0.03f);
}

TEST_F(AISnakeControllerTest, NearRivalsChaseAboutAThirdOfTheTimeAndOtherwiseWander) {
  // The player stands along +z, which the heading stores as its y: a chase ends at (0, 1).
  playerAt(Vec3(0.0f, 0.0f, 20.0f));
  AISnakeController* ai = still(10.0f, Vec3(0.0f));
  int chased = 0, shortWander = 0;
  const int trials = 60;
  for (int i = 0; i < trials; ++i) {
    ai->ChangeDirection();
    const Vec2 h = settle(ai);
    // Each trial settles before the next, so turns do not mix. Anything within 0.03 of the
    // player's direction counts as a chase, even a wander that happens to point there.
    if (glm::length(h - Vec2(0.0f, 1.0f)) < 0.03f)
      ++chased;
    else if (glm::length(h) < 0.9f)
      ++shortWander;
  }
  EXPECT_FLOAT_EQ(level(body(ai)), 10.0f) << "no catch-up within the chase distance";
  // A third of 60 is 20; the limits lie well to both sides of it.
  EXPECT_GE(chased, 10);
  EXPECT_LE(chased, 34);
  EXPECT_GE(shortWander, 10) << "wandering headings have random lengths";
}

TEST_F(AISnakeControllerTest, WithoutAPlayersHeadEveryRivalWanders) {
  AISnakeController* ai = still(10.0f, Vec3(0.0f));
  for (int i = 0; i < 10; ++i) {
    ai->ChangeDirection();
    const Vec2 h = settle(ai);
    // With nobody to chase, growth must stay away as well, which the level check after the loop
    // confirms.
    EXPECT_LE(glm::length(h), 1.0f + 1e-4f);
  }
  EXPECT_FLOAT_EQ(level(body(ai)), 10.0f);
}

TEST_F(AISnakeControllerTest, ReversalIsImmediateAndHolds) {
  AISnakeController* ai = still(3.0f, Vec3(0.0f));
  ai->moveDirection = Vec3(0.6f, 0.8f, 0.0f);
  ai->NegativeDirection();
  expectNear(ai->moveDirection, Vec3(-0.6f, -0.8f, 0.0f));
  expectNear(body(ai)->moveDirection, Vec3(-0.6f, -0.8f, 0.0f));
  // Longer than a full turn, so a turn still running in the background would have changed the
  // heading by now.
  seconds(1.5f);
  expectNear(body(ai)->moveDirection, Vec3(-0.6f, -0.8f, 0.0f));
}

TEST_F(AISnakeControllerTest, TurnsAreLinearAndTheFirstToFinishCancelsTheNewest) {
  AISnakeController* ai = still(3.0f, Vec3(0.0f));
  ai->moveDirection = Vec3(1.0f, 0.0f, 0.0f);
  ai->smoothChangeDirectionRoutine =
      ai->startRoutine(ai->SmoothChangeDirection(Vec3(0.0f, 1.0f, 0.0f), 1.2f));
  seconds(0.6f);
  // Halfway from (1, 0) to (0, 1) a straight blend gives (0.5, 0.5), shorter than 1: headings are
  // not normalised during a turn.
  expectNear(ai->moveDirection, Vec3(0.5f, 0.5f, 0.0f), 0.02f);
  expectNear(body(ai)->moveDirection, ai->moveDirection);
  // A second turn starts halfway; the first ends 0.6 s later and cancels it.
  ai->smoothChangeDirectionRoutine =
      ai->startRoutine(ai->SmoothChangeDirection(Vec3(-1.0f, 0.0f, 0.0f), 1.2f));
  // A copy of the handle, so the second turn can still be asked about whatever happens to the
  // controller's field.
  const RoutineHandle second = ai->smoothChangeDirectionRoutine;
  // The first turn has now run 1.25 s and is over, while the second has had only 0.65 of its 1.2
  // s. That it no longer runs shows that the first one stopped it on ending.
  seconds(0.65f);
  EXPECT_FALSE(second.isRunning());
  const Vec3 frozen = ai->moveDirection;
  // Time enough for the second turn to finish had it survived; the heading must not move at all.
  seconds(1.0f);
  expectNear(ai->moveDirection, frozen, 1e-6f);
  EXPECT_GT(frozen.x, -1.0f + 0.1f) << "the second turn never completed";
}

}  // namespace
