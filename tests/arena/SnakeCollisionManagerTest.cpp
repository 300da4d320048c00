/*
 * Checks what happens when a snake's head touches feed, power-ups, walls, other heads and bodies.
 * A test places snakes and items, then either steps frames so that the physics world delivers the
 * contact, or calls a handler on one snake's SnakeCollisionManager to see that side alone. Results
 * are read from the snake's state, the spawner's counters, the object pool, the leaderboard and
 * the log. Contacts have no effect until the match has started, so tests start it first. The last
 * fixture swaps the shared flags object for a real GameManager to follow a death through to
 * replacement or revive.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerGroup.h"
#include "tests/arena/SnakeCollisionFixture.h"

using namespace engine;
using arena::SnakeCollisionManager;
using arena::SnakeController;
using arenatest::ContactTest;

namespace {

// Adds nothing to ContactTest. The match tests further down derive from ContactTest on their own,
// because their constructor replaces the flags object these tests rely on.
class SnakeCollisionManagerTest : public ContactTest {};

// ---- feed ----

TEST_F(SnakeCollisionManagerTest, FeedRaisesTheLevelAndGrowsOnlyOnMultiplesOfFive) {
  struct Case {
    float start;
    const char* feed;
    float after;
    bool grows;
  };
  // The level rises by the number in the feed's tag, and growth looks at the new level cut to a
  // whole number: 9.0 + 1.3 = 10.3 counts as 10 and grows, 4.5 + 1.7 = 6.2 counts as 6 and does
  // not. The sums 3.3 + 1.7 and 8.7 + 1.3 must come out at the whole number in float, or they
  // would be cut to 4 and 9.
  const Case cases[] = {
      {1.0f, "Feed1.0", 2.0f, false}, {4.0f, "Feed1.0", 5.0f, true},  {3.3f, "Feed1.7", 5.0f, true},
      {8.7f, "Feed1.3", 10.0f, true}, {4.5f, "Feed1.7", 6.2f, false},  // 5 is stepped over: no growth
      {9.0f, "Feed1.3", 10.3f, true},                                  // truncated to 10
  };
  startMatch();
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.feed + std::string(" from ") + std::to_string(c.start));
    SnakeController* s = rival(c.start, Vec3(x, 0.0f, 0.0f));
    // Snakes of earlier cases stay in the arena, so the next one is built 20 units away from them.
    x += 20.0f;
    const std::size_t parts = s->bodyParts.size();
    const int counted = spawner->feedCount;
    GameObject* feed = item(c.feed, at(s));
    frames(2);
    EXPECT_NEAR(level(s), c.after, 1e-4f);
    EXPECT_EQ(spawner->feedCount, counted - 1);
    EXPECT_FALSE(feed->activeSelf()) << "eaten feed goes back to the pool";
    // Exactly one queued object is right for repeated tags too, because the Get at the end of the
    // loop empties the queue again.
    EXPECT_EQ(arena::PoolMgr::Instance().QueuedCount(c.feed), 1u);
    // Must be an ASSERT: at() on the next line throws if the name has no entry.
    ASSERT_EQ(board->leaderboard.count(state(s)->name), 1u);
    EXPECT_NEAR(board->leaderboard.at(state(s)->name), c.after, 1e-4f);
    EXPECT_EQ(s->bodyParts.size(), parts + (c.grows ? 1u : 0u));
    // Taken again from the pool for the next case.
    arena::PoolMgr::Instance().Get(c.feed);
  }
  EXPECT_EQ(logged("EatFeed时初始化为完成!"), 0u);
}

TEST_F(SnakeCollisionManagerTest, NothingIsEatenBeforeTheMatchStarts) {
  SnakeController* s = rival(3.0f, Vec3(0.0f));
  // Feed and magnet both lie within the head's reach, so it is the missing match start that keeps
  // them from being taken, not a lack of contact.
  GameObject* feed = item("Feed1.0", at(s));
  GameObject* magnet = item("Magnet", at(s) + Vec3(0.3f, 0.0f, 0.0f));
  frames(3);
  EXPECT_FLOAT_EQ(level(s), 3.0f);
  EXPECT_TRUE(feed->activeSelf());
  EXPECT_TRUE(magnet->activeSelf());
  EXPECT_FALSE(state(s)->isMagnet);
  EXPECT_EQ(spawner->feedCount, kQuietFeed);
}

TEST_F(SnakeCollisionManagerTest, FeedWithoutTheSpawnerIsLoggedAndStaysInTheArena) {
  startMatch();
  SnakeController* s = rival(2.0f, Vec3(0.0f));
  e.destroy(spawner->gameObject());
  // Gives the destruction a frame to go through, so that the feed placed next meets a snake
  // without a spawner.
  frames(1);
  GameObject* feed = item("Feed1.0", at(s));
  frames(2);
  EXPECT_EQ(logged("EatFeed时初始化为完成!"), 1u);
  EXPECT_FLOAT_EQ(level(s), 3.0f) << "the level step comes before the spawner is needed";
  EXPECT_TRUE(feed->activeSelf()) << "the rest is skipped";
}

// ---- power-ups ----

TEST_F(SnakeCollisionManagerTest, PowerUpsLastThreeSecondsAndAreNotTakenTwice) {
  // The member pointers let one loop check each tag against its own flag on the snake and its own
  // counter on the spawner.
  struct Case {
    const char* tag;
    bool arena::SnakeStateManager::*flag;
    int arena::ItemSpawnerManager::*counter;
  };
  const Case cases[] = {
      {"Magnet", &arena::SnakeStateManager::isMagnet, &arena::ItemSpawnerManager::magnetCount},
      {"Shield", &arena::SnakeStateManager::isShield, &arena::ItemSpawnerManager::shieldCount},
      {"SpeedUp", &arena::SnakeStateManager::isSpeedUp, &arena::ItemSpawnerManager::speedUpCount},
  };
  startMatch();
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    SnakeController* s = rival(3.0f, Vec3(x, 0.0f, 0.0f));
    x += 30.0f;
    arena::SnakeStateManager* st = state(s);
    GameObject* first = item(c.tag, at(s));
    frames(2);
    EXPECT_TRUE(st->*c.flag);
    // Items placed by a test are not counted in by the spawner, so the counter goes from 0 to -1
    // at the first pickup and to -2 at the second.
    EXPECT_EQ(spawner->*c.counter, -1);
    EXPECT_FALSE(first->activeSelf()) << "the pickup goes back to the pool";
    // A second one touched while the effect runs stays where it is.
    GameObject* second = item(c.tag, at(s) + Vec3(0.2f, 0.0f, 0.0f));
    frames(2);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(spawner->*c.counter, -1);
    // Four frames have already run, about 0.07 s, so this reaches roughly 2.87 s of the effect and
    // the 0.3 s below carries it past 3 s.
    seconds(2.8f);
    EXPECT_TRUE(st->*c.flag) << "still within 3 s";
    seconds(0.3f);
    EXPECT_FALSE(st->*c.flag);
    // Over: the next touch takes it (a fresh contact, the pickup is moved out and back in).
    second->transform()->setPosition(at(s) + Vec3(0.0f, 0.0f, 10.0f));
    frames(2);
    second->transform()->setPosition(at(s));
    frames(2);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_TRUE(st->*c.flag);
    EXPECT_EQ(spawner->*c.counter, -2);
  }
}

TEST_F(SnakeCollisionManagerTest, SpeedUpScalesBothSpeedsForThreeSecondsAndDividesBackAfterGrowth) {
  SnakeController* s = rival(3.0f, Vec3(0.0f));
  frames(5);  // the initial build's growths are over before the match starts: they add no speed
  startMatch();
  arena::SnakeStateManager* st = state(s);
  // Equal, known speeds make the factor visible: 9 x 1.5 = 13.5, which float holds exactly.
  st->currentmoveSpeed = 9.0f;
  st->currentnodeMoveSpeed = 9.0f;
  item("SpeedUp", at(s));
  frames(2);
  EXPECT_FLOAT_EQ(st->currentmoveSpeed, 13.5f);
  EXPECT_FLOAT_EQ(st->currentnodeMoveSpeed, 13.5f);
  GameObject* trail = s->transform()->find("SpeedUp_fx_New")->gameObject();
  EXPECT_TRUE(trail->activeSelf()) << "the head's long speed-up effect runs meanwhile";
  seconds(3.1f);
  EXPECT_NEAR(st->currentmoveSpeed, 9.0f, 1e-5f);
  EXPECT_NEAR(st->currentnodeMoveSpeed, 9.0f, 1e-5f);
  EXPECT_FALSE(trail->activeSelf());

  // A growth during the speed-up (+0.02 on the head speed) survives it, divided by 1.5.
  item("SpeedUp", at(s));
  frames(2);
  s->IncreaseLength();
  seconds(3.2f);
  // The growth lands on the scaled speed: (13.5 + 0.02) / 1.5 = 9.0133. Restoring a saved speed
  // would give 9, and adding the step to the unscaled speed 9.02; the tolerance tells all three
  // apart.
  EXPECT_NEAR(st->currentmoveSpeed, (9.0f * 1.5f + 0.02f) / 1.5f, 1e-4f);
}

TEST_F(SnakeCollisionManagerTest, MagnetPullsNearbyPropsTowardTheHead) {
  startMatch();
  SnakeController* s = rival(3.0f, Vec3(0.0f));
  // Sets the limit the three props are placed around: the feed at 8 and the shield at 9 are
  // inside, the other feed at 12 is outside.
  state(s)->magneticRange = 10.0f;
  GameObject* near = item("Feed1.0", Vec3(8.0f, 0.0f, 0.0f));
  GameObject* far = item("Feed1.3", Vec3(-12.0f, 0.0f, 0.0f));
  GameObject* otherPowerUp = item("Shield", Vec3(0.0f, 0.0f, 9.0f));
  item("Magnet", at(s));
  frames(2);
  ASSERT_TRUE(state(s)->isMagnet);
  // One pull of fixed step x 5 = 0.1 units every two frames.
  seconds(1.0f);
  const float pulled = 8.0f - near->transform()->position().x;
  // One second is 60 frames, so 30 pulls of 0.1 = 3 units. The tolerance leaves room for one pull
  // more or less, depending on where in the two-frame rhythm the second begins.
  EXPECT_NEAR(pulled, 3.0f, 0.15f);
  EXPECT_NEAR(far->transform()->position().x, -12.0f, 1e-6f) << "outside the range";
  EXPECT_LT(otherPowerUp->transform()->position().z, 9.0f) << "every prop is pulled, power-ups too";
  seconds(2.2f);
  EXPECT_FALSE(state(s)->isMagnet);
  EXPECT_FALSE(hits(s)->isEatingMagnet);
  const Vec3 stopped = near->transform()->position();
  seconds(0.5f);
  expectNear(near->transform()->position(), stopped, 1e-6f);
}

TEST_F(SnakeCollisionManagerTest, NamedShieldAndMagnetRunThreeSecondsOnceAtATime) {
  startMatch();
  SnakeController* s = rival(3.0f, Vec3(0.0f));
  SnakeCollisionManager* h = hits(s);
  ASSERT_TRUE(h->callMethod("Shield"));
  EXPECT_TRUE(h->isShield);
  EXPECT_TRUE(state(s)->isShield);
  seconds(1.5f);
  h->callMethod("Shield");  // already running: ends at once, the first keeps its end time
  // This is 3.1 s after the first call: past its end, but well before 4.5 s, where the shield
  // would end if the second call had restarted it.
  seconds(1.6f);
  EXPECT_FALSE(h->isShield);
  EXPECT_FALSE(state(s)->isShield);

  // The flags are checked with no frame in between, so the routine must set them before its first
  // wait.
  h->startRoutine(h->Magnet());
  EXPECT_TRUE(state(s)->isMagnet);
  EXPECT_TRUE(h->isEatingMagnet);
  // A magnet pickup during the named magnet is not taken.
  GameObject* pickup = item("Magnet", at(s));
  frames(2);
  EXPECT_TRUE(pickup->activeSelf());
  seconds(3.1f);
  EXPECT_FALSE(state(s)->isMagnet);
}

TEST_F(SnakeCollisionManagerTest, PowerUpsCutOffByADeactivationEndWhenTheSnakeComesBack) {
  // The player's snake is deactivated while it waits for the revive; its routines stop without their
  // end steps. Back in play, nothing of them may linger: the revive starts a fresh named shield.
  startMatch();
  SnakeController* s = rival(3.0f, Vec3(0.0f));
  SnakeCollisionManager* h = hits(s);
  h->callMethod("Shield");
  item("Magnet", at(s) + Vec3(0.1f, 0.0f, 0.0f));
  frames(2);
  ASSERT_TRUE(h->isShield);
  ASSERT_TRUE(h->isEatingMagnet);
  // Taken while the aura is in use, so that its return shows as exactly one more.
  const std::size_t shieldsBack = arena::PoolMgr::Instance().QueuedCount("Shield_fx");
  root(s)->setActive(false);
  // Longer than the effects last, so their time is over while the routines that should end them
  // are stopped.
  seconds(4.0f);
  root(s)->setActive(true);
  // No frame runs between the reactivation and these checks: the clean-up has to be finished when
  // setActive(true) returns.
  EXPECT_FALSE(h->isShield);
  EXPECT_FALSE(h->isEatingMagnet);
  EXPECT_FALSE(state(s)->isShield);
  EXPECT_FALSE(state(s)->isMagnet);
  EXPECT_EQ(arena::PoolMgr::Instance().QueuedCount("Shield_fx"), shieldsBack + 1) << "the aura went back";
  // If the old shield still counted as running, this call would end at once and the revived snake
  // would stand unprotected.
  h->callMethod("Shield");
  EXPECT_TRUE(h->isShield);
  EXPECT_TRUE(state(s)->isShield);
  seconds(3.1f);
  EXPECT_FALSE(state(s)->isShield);
}

TEST_F(SnakeCollisionManagerTest, EatenSnakeLosesItsPowerUpsAtOnce) {
  startMatch();
  SnakeController* s = rival(3.0f, Vec3(0.0f));
  SnakeCollisionManager* h = hits(s);
  item("Magnet", at(s));
  item("Shield", at(s) + Vec3(0.1f, 0.0f, 0.0f));
  item("SpeedUp", at(s) + Vec3(-0.1f, 0.0f, 0.0f));
  frames(2);
  // Fetched before FXInit, so the effect objects can still be inspected whatever becomes of the
  // manager's handles.
  GameObject* magnetFx = h->temporaryMagnetFX.get();
  GameObject* shieldFx = h->temporaryShieldFX.get();
  GameObject* speedFx = h->temporarySpeedUpFX.get();
  ASSERT_NE(magnetFx, nullptr);
  ASSERT_NE(shieldFx, nullptr);
  ASSERT_NE(speedFx, nullptr);
  // Called directly, and checked without a frame in between: flags and effects must be cleared
  // within the call, not when the routines run out.
  h->FXInit();
  EXPECT_FALSE(state(s)->isMagnet);
  EXPECT_FALSE(state(s)->isShield);
  EXPECT_FALSE(state(s)->isSpeedUp);
  EXPECT_FALSE(h->isEatingMagnet || h->isEatingShield || h->isEatingSpeedUp);
  EXPECT_FALSE(magnetFx->activeSelf());
  EXPECT_FALSE(shieldFx->activeSelf());
  EXPECT_FALSE(speedFx->activeSelf());
  EXPECT_EQ(arena::PoolMgr::Instance().QueuedCount("Magnet_fx"), 1u);
  // The routines still end on time and return nothing twice.
  seconds(3.2f);
  // A second return at the routine's own end would show here as 2.
  EXPECT_EQ(arena::PoolMgr::Instance().QueuedCount("Magnet_fx"), 1u);
  EXPECT_EQ(arena::PoolMgr::Instance().QueuedCount("Shield_fx"), 1u);
}

// ---- knock-back ----

TEST_F(SnakeCollisionManagerTest, WallKnocksTheHeadThreeUnitsBackAndTheRivalReverses) {
  startMatch();
  SnakeController* s = rival(3.0f, Vec3(0.0f), true);
  auto* ai = s->gameObject()->getComponent<arena::AISnakeController>();
  frames(1);
  ASSERT_TRUE(ai->isStartMove);
  // Drops the AI's pending timed calls, so that none of them replaces the heading set below.
  ai->cancelInvoke();
  // With no speed of its own, the head is moved by the knock-back alone and the distance can be
  // measured.
  state(s)->currentmoveSpeed = 0.0f;
  // A heading is two-dimensional: its y component is the world's z axis, so this points along +z,
  // and the reversed heading (0, -1, 0) along -z.
  ai->moveDirection = Vec3(0.0f, 1.0f, 0.0f);
  s->moveDirection = ai->moveDirection;
  frames(1);  // the head now faces +z
  const Vec3 start = at(s);
  wall(start + Vec3(0.0f, 0.0f, 0.8f), Vec3(10.0f, 2.0f, 0.5f));
  frames(2);
  // The turn is expected within two frames of the contact, while the knock-back itself still needs
  // the 0.3 s below.
  expectNear(ai->moveDirection, Vec3(0.0f, -1.0f, 0.0f));
  expectNear(s->moveDirection, Vec3(0.0f, -1.0f, 0.0f));
  seconds(0.3f);
  const Vec3 end = at(s);
  EXPECT_NEAR(end.x, start.x, 1e-3f);
  EXPECT_NEAR(end.y, start.y, 1e-5f) << "the knock-back keeps the head's height";
  EXPECT_LT(end.z, start.z - 2.6f);
  // The two bounds let the head stop a little short of 3 units but never go beyond them.
  EXPECT_GE(end.z, start.z - 3.0f - 1e-3f);
  EXPECT_FALSE(hits(s)->collisionWallRoutine.isRunning()) << "cleared when it ends";
}

TEST_F(SnakeCollisionManagerTest, EqualHeadsBothBounceTwoAndAHalfUnitsApart) {
  startMatch();
  SnakeController* a = rival(10.0f, Vec3(0.0f));
  SnakeController* b = rival(10.0f, Vec3(30.0f, 0.0f, 0.0f));
  const std::size_t na = a->bodyParts.size(), nb = b->bodyParts.size();
  // Both snakes are built 30 units apart and brought together afterwards, so the contact starts
  // between two finished snakes. Each is pushed 2.5 units from where it stood: a from 0 to -2.5, b
  // from 0.9 to 3.4.
  b->transform()->setPosition(Vec3(0.9f, 0.0f, 0.0f));
  frames(2);
  seconds(0.3f);
  EXPECT_LT(at(a).x, -2.2f);
  EXPECT_GE(at(a).x, -2.5f - 1e-3f);
  EXPECT_GT(at(b).x, 0.9f + 2.2f);
  EXPECT_LE(at(b).x, 0.9f + 2.5f + 1e-3f);
  EXPECT_EQ(a->bodyParts.size(), na);
  EXPECT_EQ(b->bodyParts.size(), nb);
  EXPECT_FLOAT_EQ(level(a), 10.0f);
}

// ---- head against head ----

TEST_F(SnakeCollisionManagerTest, HeadOnRulesByLevelAndShieldFromOneSide) {
  // Outcomes are named from the side whose handler is called: self owns the handler, other is the
  // head passed to it.
  enum class Outcome { OtherEaten, SelfBounces, OtherBounces, SelfEaten };
  struct Case {
    const char* what;
    float other, self;
    bool otherShield, selfShield;
    Outcome outcome;
    // Null means the log is not checked for that case.
    const char* log;
  };
  const Case cases[] = {
      {"smaller other is eaten", 30.0f, 40.0f, false, false, Outcome::OtherEaten, "吃头！"},
      {"shielded smaller other survives", 30.0f, 40.0f, true, false, Outcome::SelfBounces, "吃头！"},
      {"shielded smaller self survives", 40.0f, 30.0f, false, true, Outcome::OtherBounces, "被吃头！"},
      {"smaller self is eaten", 40.0f, 30.0f, false, false, Outcome::SelfEaten, "被吃头！"},
      {"equal levels bounce", 30.0f, 30.0f, false, false, Outcome::SelfBounces, nullptr},
  };
  startMatch();
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::clear();
    // Far apart: only the handler called here runs.
    SnakeController* self = rival(c.self, Vec3(x, 0.0f, 0.0f));
    SnakeController* other = rival(c.other, Vec3(x + 15.0f, 0.0f, 0.0f));
    x += 40.0f;
    state(other)->isShield = c.otherShield;
    state(self)->isShield = c.selfShield;
    GameObject* selfRoot = root(self);
    GameObject* otherRoot = root(other);
    // Level 30 builds 9 segments and the tail, level 40 eleven and the tail.
    const std::size_t selfBuilt = c.self == 30.0f ? 10u : 12u, otherBuilt = c.other == 30.0f ? 10u : 12u;
    ASSERT_EQ(self->bodyParts.size(), selfBuilt);
    ASSERT_EQ(other->bodyParts.size(), otherBuilt);
    const Vec3 selfAt = at(self), otherAt = at(other);
    const std::size_t drops = activeWithTag("Feed1.7");
    // Handles turn false once their object is destroyed, so they can be tested after the frames
    // below, when the plain pointers may no longer be used.
    Handle<GameObject> selfAlive(selfRoot), otherAlive(otherRoot);

    hits(self)->CollisionSnakeHead(*headVolume(other));
    if (c.log) {
      // Entries that contain the text are counted, so "吃头！" is also found inside "被吃头！".
      EXPECT_EQ(logged(c.log), 1u);
    }
    // Sizes and isDead are read before any frame runs: an eaten rival is destroyed during the
    // wait, and its controller must not be touched after that.
    const std::size_t selfParts = self->bodyParts.size(), otherParts = other->bodyParts.size();
    const bool selfDead = state(self)->isDead;
    seconds(0.3f);
    switch (c.outcome) {
      case Outcome::OtherEaten:
        // Being eaten halves the body, 10 to 5, and each removed element leaves one feed.
        EXPECT_EQ(otherParts, 5u);
        EXPECT_EQ(activeWithTag("Feed1.7"), drops + 5);
        EXPECT_FALSE(otherAlive) << "an eaten rival's snake is removed";
        EXPECT_TRUE(selfAlive);
        EXPECT_EQ(selfParts, selfBuilt);
        break;
      case Outcome::SelfEaten:
        EXPECT_EQ(selfParts, 5u);
        EXPECT_TRUE(selfDead) << "a rival's death asks for its replacement";
        EXPECT_FALSE(selfAlive);
        EXPECT_TRUE(otherAlive);
        EXPECT_EQ(otherParts, otherBuilt);
        break;
      case Outcome::SelfBounces:
        EXPECT_LT(at(self).x, selfAt.x - 2.0f) << "away from the other head";
        expectNear(at(other), otherAt);
        EXPECT_EQ(selfParts + otherParts, selfBuilt + otherBuilt);
        break;
      case Outcome::OtherBounces:
        // The handler of self moves the other snake here, though the other's own handler never
        // ran.
        EXPECT_GT(at(other).x, otherAt.x + 2.0f) << "the attacker bounces off";
        expectNear(at(self), selfAt);
        EXPECT_EQ(selfParts + otherParts, selfBuilt + otherBuilt);
        break;
    }
  }
}

TEST_F(SnakeCollisionManagerTest, HeadOnContactRunsBothSidesWhicheverIsDeliveredFirst) {
  // The engine delivers one contact to the two heads in an order of its own; every combination of
  // creation order and of which head moves into the other is played.
  startMatch();
  float base = 0.0f;
  for (bool eaterFirst : {true, false})
    for (bool eaterMoves : {true, false}) {
      SCOPED_TRACE(std::string(eaterFirst ? "eater made first, " : "victim made first, ") +
                   (eaterMoves ? "eater moves" : "victim moves"));
      SnakeController* eater = nullptr;
      SnakeController* victim = nullptr;
      std::size_t eaterParts = 0;
      if (eaterFirst) eater = rival(40.0f, Vec3(base, 0.0f, 0.0f));
      victim = rival(30.0f, Vec3(base + 20.0f, 0.0f, 0.0f));
      if (!eaterFirst) eater = rival(40.0f, Vec3(base, 0.0f, 0.0f));
      Handle<GameObject> victimRoot(root(victim));
      eaterParts = eater->bodyParts.size();
      // Survivors and drops of earlier rounds stay in the arena, so the checks compare with counts
      // taken just before the contact.
      const std::size_t drops = activeWithTag("Feed1.7");
      const std::size_t rivals = GameObject::findGameObjectsWithTag("Enemy").size();
      Log::clear();
      if (eaterMoves)
        eater->transform()->setPosition(at(victim) + Vec3(-0.9f, 0.0f, 0.0f));
      else
        victim->transform()->setPosition(at(eater) + Vec3(0.9f, 0.0f, 0.0f));
      frames(2);
      EXPECT_EQ(logged("被吃头！"), 1u) << "the victim's own side ran";
      EXPECT_EQ(logged("吃头！"), 2u) << "\"吃头！\" from the eater, \"被吃头！\" from the victim";
      EXPECT_FALSE(victimRoot) << "the eaten rival is gone after the frame";
      // One fewer, since nothing in this fixture spawns a replacement; the match test below covers
      // that.
      EXPECT_EQ(GameObject::findGameObjectsWithTag("Enemy").size(), rivals - 1);
      // Both handlers shrink the victim: 10 -> 5 -> 3, one dropped feed per removed segment.
      EXPECT_EQ(activeWithTag("Feed1.7"), drops + 7);
      EXPECT_EQ(eater->bodyParts.size(), eaterParts) << "the eater is unharmed";
      base += 60.0f;
    }
}

// ---- head against body ----

TEST_F(SnakeCollisionManagerTest, BitingABodyCutsItBehindTheBittenSegment) {
  struct Case {
    std::size_t bitten;
    std::size_t left;
  };
  // Ten elements: nine segments and the tail (index 9).
  const Case cases[] = {{9, 9}, {5, 5}, {2, 2}, {1, 2}, {0, 2}};
  startMatch();
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bitten);
    SnakeController* biter = rival(40.0f, Vec3(x, 0.0f, 0.0f));
    SnakeController* other = rival(30.0f, Vec3(x + 15.0f, 0.0f, 0.0f));
    x += 40.0f;
    ASSERT_EQ(other->bodyParts.size(), 10u);
    const std::size_t drops = activeWithTag("Feed1.7");
    Log::clear();
    hits(biter)->CollisionSnakeBody(*segmentVolume(other, c.bitten));
    EXPECT_EQ(logged("吃身子"), 1u);
    EXPECT_EQ(other->bodyParts.size(), c.left);
    EXPECT_EQ(activeWithTag("Feed1.7"), drops + (10 - c.left));
    // The cut ends in a tail again, and the tail handle has to follow it to the last element.
    EXPECT_EQ(other->tail.get(), other->bodyParts.back().get());
    EXPECT_FLOAT_EQ(level(other), 30.0f) << "the bitten snake keeps its level";
    EXPECT_FLOAT_EQ(level(biter), 40.0f);
  }
}

TEST_F(SnakeCollisionManagerTest, BodiesOfEqualOrHigherLevelShieldsAndOwnBodyAreNotBitten) {
  startMatch();
  SnakeController* biter = rival(30.0f, Vec3(0.0f));
  SnakeController* equal = rival(30.0f, Vec3(20.0f, 0.0f, 0.0f));
  SnakeController* small = rival(10.0f, Vec3(40.0f, 0.0f, 0.0f));
  SnakeCollisionManager* h = hits(biter);

  // An equal level is already enough to turn the bite into a bounce.
  h->CollisionSnakeBody(*segmentVolume(equal, 3));
  EXPECT_EQ(logged("对方等级大于己方而弹开"), 1u);
  EXPECT_EQ(equal->bodyParts.size(), 10u);
  EXPECT_TRUE(h->collisionWallRoutine.isRunning()) << "it bounces off";
  // Lets the first bounce finish, so that the running routine checked below can only come from the
  // second contact.
  seconds(0.3f);

  state(small)->isShield = true;
  const std::size_t smallParts = small->bodyParts.size();
  h->CollisionSnakeBody(*segmentVolume(small, 1));
  // The bite is logged even when the shield then prevents the cut.
  EXPECT_EQ(logged("吃身子"), 1u);
  EXPECT_EQ(small->bodyParts.size(), smallParts);
  EXPECT_TRUE(h->collisionWallRoutine.isRunning());
  seconds(0.3f);

  Log::clear();
  const Vec3 before = at(biter);
  h->CollisionSnakeBody(*segmentVolume(biter, 4));
  EXPECT_EQ(biter->bodyParts.size(), 10u);
  EXPECT_EQ(Log::entries().size(), 0u) << "its own body is ignored";
  // Gives a wrongly started bounce time to show in the position.
  seconds(0.3f);
  expectNear(at(biter), before);
}

// The segments' volumes share one broadphase entry on the snake's root; each still reports its own
// contacts, and the head, kept apart, still touches its own body without biting it.
TEST_F(SnakeCollisionManagerTest, ContactsThroughTheWorldFindTheTouchedSegmentAndSpareTheOwnBody) {
  startMatch();
  SnakeController* biter = rival(40.0f, Vec3(0.0f));
  SnakeController* other = rival(30.0f, Vec3(20.0f, 0.0f, 0.0f));
  frames(5);
  const auto* group = root(other)->getComponent<TriggerGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->takes(arena::ArenaLayers::SnakeSegment));
  EXPECT_FALSE(group->takes(arena::ArenaLayers::Snake));

  // The radius in world units. It assumes a sphere collider and an even scale, as it reads the x
  // scale alone.
  auto radius = [](Collider* c) {
    return static_cast<SphereCollider*>(c)->radius() * c->transform()->lossyScale().x;
  };
  // Works out the touched segments from distances, without asking the physics world. Indices come
  // out in ascending order, so front() is the one nearest the head.
  auto touched = [&](SnakeController* s, Vec3 head, float r) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < s->bodyParts.size(); ++i)
      if (glm::distance(head, s->bodyParts[i]->transform()->position()) < r + radius(segmentVolume(s, i)))
        out.push_back(i);
    return out;
  };
  const float headRadius = radius(headVolume(biter));
  ASSERT_FALSE(touched(other, at(other), radius(headVolume(other))).empty()) << "a head lies on its own body";
  // Shows that the physics world does report the head's overlap with its own first segment.
  // Without this, the empty log below could simply mean that there was no contact.
  const std::vector<Collider*> own = Physics::overlapSphere(
      at(other), radius(headVolume(other)), engine::PhysicsLayers::maskOf(arena::ArenaLayers::SnakeSegment));
  EXPECT_NE(std::find(own.begin(), own.end(), segmentVolume(other, 0)), own.end());
  Log::clear();
  frames(10);
  EXPECT_EQ(Log::entries().size(), 0u) << "its own body is ignored";
  EXPECT_EQ(other->bodyParts.size(), 10u);

  // Every segment the head reaches is bitten: the body ends at the first of them.
  const Vec3 bite = other->bodyParts[5]->transform()->position();
  // Worked out before the bite, because the cut shortens the list it is based on.
  const std::vector<std::size_t> reach = touched(other, bite, headRadius);
  ASSERT_FALSE(reach.empty());
  biter->transform()->setPosition(bite);
  frames(2);
  EXPECT_GE(logged("吃身子"), 1u);
  // The order in which the contacts arrive does not matter: if the head reached segments 4, 5 and
  // 6, the lowest index decides and 4 elements stay.
  EXPECT_EQ(other->bodyParts.size(), std::max<std::size_t>(2, reach.front()));
  EXPECT_FLOAT_EQ(level(other), 30.0f);
}

TEST_F(SnakeCollisionManagerTest, ASegmentNoLongerInItsSnakeIsIgnored) {
  startMatch();
  SnakeController* biter = rival(40.0f, Vec3(0.0f));
  SnakeController* other = rival(30.0f, Vec3(20.0f, 0.0f, 0.0f));
  // A segment under the snake's root that its body list does not hold.
  GameObject* stray = item(other->bodyPartTemplate, at(other) + Vec3(0.0f, 0.0f, -3.0f));
  stray->transform()->setParent(root(other)->transform());
  const std::size_t drops = activeWithTag("Feed1.7");
  hits(biter)->CollisionSnakeBody(*volume(stray));
  // Level 40 against 30 would allow a bite, so the segment's absence from the body list is what
  // must leave body and drops untouched.
  EXPECT_EQ(other->bodyParts.size(), 10u);
  EXPECT_EQ(activeWithTag("Feed1.7"), drops);
}

// ---- in a running match ----

class SnakeCollisionMatchTest : public ContactTest {
 protected:
  // A real match controller on the scene: the flag carrier goes, the player's snake stands at the
  // centre (no stick, so it keeps still), and four rivals are spawned around it.
  SnakeCollisionMatchTest() {
    e.destroy(flags()->gameObject());
    // The static pointer is cleared and a frame is run before the new GameManager is added, so
    // that it does not meet the old one.
    arena::GameManager::instance = nullptr;
    frames(1);
    GameObject* r = GameObject::create("Player");
    r->setTag("Player");
    player = e.templates()
                 .instantiate(arena::kPlayerHead, Vec3(0.0f), Quat(1, 0, 0, 0), r->transform())
                 ->getComponent<SnakeController>();
    GameObject* g = GameObject::create("GameManager");
    {
      Engine::BuildScope scope(e);
      gm = g->addComponent<arena::GameManager>();
      // Set inside the build scope and before the first frame, so the number is in place when the
      // rivals are spawned.
      gm->initialNumberOfEnemies = 4;
    }
    frames(2);
    // Raised after the rivals exist; until then no contact has any effect.
    gm->isGameStart = true;
  }
  std::vector<SnakeController*> rivals() const {
    std::vector<SnakeController*> out;
    // A destroyed snake can still be listed as a child for a while, so those marked for
    // destruction are left out. Each remaining child is a snake's root with the head as its first
    // child.
    for (Transform* t : GameObject::find("Enemys")->transform()->children())
      if (!t->gameObject()->isDestroyRequested())
        out.push_back(t->child(0)->gameObject()->getComponent<SnakeController>());
    return out;
  }
  // Parks a rival at a point, standing still.
  static void park(SnakeController* s, Vec3 at) {
    // The AI goes off first, or it could choose a new heading after this one is cleared.
    s->gameObject()->getComponent<arena::AISnakeController>()->setEnabled(false);
    s->moveDirection = Vec3(0.0f);
    s->transform()->setPosition(at);
  }
  SnakeController* player = nullptr;
  arena::GameManager* gm = nullptr;
};

TEST_F(SnakeCollisionMatchTest, AnEatenRivalIsReplacedByAWeakerOne) {
  std::vector<SnakeController*> r = rivals();
  ASSERT_EQ(r.size(), 4u);
  state(r[0])->setCurrentSnakeLevel(60.0f);
  state(r[1])->setCurrentSnakeLevel(40.0f);
  park(r[0], Vec3(80.0f, 0.0f, 80.0f));
  park(r[1], Vec3(80.9f, 0.0f, 80.0f));
  // Copied now, because r[1] is destroyed in the frames below.
  const std::string eaten = state(r[1])->name;
  Log::clear();
  frames(2);
  const std::vector<SnakeController*> now = rivals();
  EXPECT_EQ(now.size(), 4u) << "the population stays constant";
  EXPECT_EQ(GameObject::find(eaten), nullptr);
  EXPECT_EQ(logged("生成新敌人！"), 1u);
  // Rivals are listed in the order of their parent's children, and the newest is expected last.
  SnakeController* replacement = now.back();
  EXPECT_NE(state(replacement)->name, eaten);
  // The replacement must be at least 3 levels below the eaten rival: 37 or less for level 40.
  EXPECT_LE(level(replacement), 40.0f - 3.0f);
}

TEST_F(SnakeCollisionMatchTest, AnEatenPlayerIsOfferedTheReviveAndKeepsItsSnake) {
  std::vector<SnakeController*> r = rivals();
  state(r[0])->setCurrentSnakeLevel(90.0f);
  state(player)->setCurrentSnakeLevel(5.0f);
  const std::size_t parts = player->bodyParts.size();
  park(r[0], at(player) + Vec3(0.9f, 0.0f, 0.0f));
  frames(2);
  EXPECT_EQ(logged("被吃头！"), 1u);
  // Unlike a rival, the player's snake is switched off instead of destroyed, and the time scale of
  // 0 holds the game while the offer is open.
  EXPECT_FALSE(root(player)->activeSelf()) << "the player's snake waits for the revive";
  EXPECT_FALSE(root(player)->isDestroyRequested());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_LT(player->bodyParts.size(), parts);
  // The player's death must not trigger the replacement that a rival's death does.
  EXPECT_EQ(rivals().size(), 4u);
}

}  // namespace
