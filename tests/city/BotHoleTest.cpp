/*
 * Tests how a BotHole picks, approaches and leaves its targets, using small scenes built through
 * the CityTest fixture. Some tests let frames run in a started match and watch the steering, while
 * others call getNearest by hand and check the index it returns into Unit::list. Both ways meet in
 * shared state: a pick sets isTarget on the unit, which hides it from other bots, and records its
 * uniqID in the bot's keepuniqID. Scenes therefore depend on the order in which props are created
 * and on whether the match is running when frames pass.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/MathUtil.h"
#include "tests/city/MatchFixture.h"

using namespace engine;
using city::BotHole;
using city::Hole;
using city::Unit;
using citytest::CityTest;

namespace {

class BotHoleTest : public CityTest {
 protected:
  // A bot hole at (x, z) whose steering runs in a match that has started.
  BotHole* bot(float x, float z, float width = 1.0f) {
    Hole* h = hole(x, z, width);
    BotHole* b = h->gameObject()->getComponent<BotHole>();
    // The component is enabled explicitly because a hole does not steer as a bot by default; the
    // autopilot test below relies on it being disabled.
    b->setEnabled(true);
    return b;
  }
  // Starts the match by hand: match(0) alone leaves the bots standing still.
  Match running() {
    Match m = match(0);
    m.menu->isStartGame = true;
    return m;
  }
  // Drops the height so that distances are measured along the ground.
  static Vec3 flat(const Vec3& v) { return Vec3(v.x, 0.0f, v.z); }
};

// Which single object a bot of width 1 (trigger radius 0.5) may pick.
TEST_F(BotHoleTest, TheSearchTakesOnlyWhatFitsTheOpening) {
  struct Case {
    const char* name;
    Vec3 size;
    Vec3 tilt{0.0f};
    float height = 0.0f;  // local y of the object's base
    bool building = false;
    bool removed = false;
    bool targeted = false;
    bool chosen;
  };
  // Width 3.4 at radius 2 in the footprint test means 1.7 times the radius, so the limit here is
  // 0.85: 0.84 passes, and 0.86 fails on either axis.
  const Case cases[] = {
      {"small and upright", {0.84f, 3.0f, 0.84f}, {}, 0, false, false, false, true},
      {"too wide", {0.86f, 1.0f, 0.5f}, {}, 0, false, false, false, false},
      {"too deep", {0.5f, 1.0f, 0.86f}, {}, 0, false, false, false, false},
      {"off the ground", {0.5f, 0.5f, 0.5f}, {}, 0.1f, false, false, false, false},
      {"just on the ground", {0.5f, 0.5f, 0.5f}, {}, 0.099f, false, false, false, true},
      {"on its side about x", {0.5f, 0.2f, 0.5f}, {30, 0, 0}, 0, false, false, false, false},
      {"on its side about z", {0.5f, 0.2f, 0.5f}, {0, 0, 30}, 0, false, false, false, false},
      {"tilted both ways and low", {0.5f, 0.2f, 0.5f}, {30, 0, 30}, 0, false, false, false, true},
      {"tilted both ways and tall", {0.5f, 0.3f, 0.5f}, {30, 0, 30}, 0, false, false, false, false},
      {"turned about y only", {0.5f, 2.0f, 0.5f}, {0, 75, 0}, 0, false, false, false, true},
      {"already credited", {0.5f, 0.5f, 0.5f}, {}, 0, false, true, false, false},
      {"another bot's target", {0.5f, 0.5f, 0.5f}, {}, 0, false, false, true, false},
  };
  running();
  BotHole* b = bot(0, 0);
  frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected index is 0, so each prop must be first in the registry; hence the reset here
    // and the destroy at the end of the round.
    Unit::MainReset();
    Unit* u = prop(2, 0, c.size, false);
    frames(1);
    // The pose and flags are set after the frame because the bot is live during it and may already
    // have marked the prop as its target.
    u->transform()->setLocalPosition(Vec3(2, c.height, 0));
    u->transform()->setLocalEulerAngles(c.tilt);
    u->isBuilding = c.building;
    u->isRemove = c.removed;
    u->isTarget = c.targeted;
    b->reStart();
    EXPECT_EQ(b->getNearest(), c.chosen ? 0 : -1);
    // A prop ends up marked either because this search picked it or because the case marked it
    // beforehand.
    EXPECT_EQ(u->isTarget, c.chosen || c.targeted);
    e->destroyImmediate(u->gameObject());
  }
}

// With a wide trigger the footprint rule bites before the width rule: buildings count a tenth.
TEST_F(BotHoleTest, FootprintRuleWeighsBuildingsLess) {
  running();
  BotHole* b = bot(0, 0);
  frames(1);
  b->hole->sphereCollider->setRadius(2.0f);  // footprint below 2 pi, width below 3.4
  // The footprint is 3.3 x 3.3 = 10.89, above 2 pi (about 6.28), although 3.3 is within the width
  // limit. As a building it weighs 1.09 and passes.
  Unit* block = prop(3, 0, Vec3(3.3f, 1, 3.3f), false);
  frames(1);
  EXPECT_FALSE(b->fits(*block));
  block->isBuilding = true;
  EXPECT_TRUE(b->fits(*block));
  // Now the footprint weighs only 3.5 x 1 / 10 = 0.35, so the width of 3.5 against 3.4 is the sole
  // reason to refuse.
  block->transform()->setLocalScale(Vec3(3.5f, 1, 1));
  EXPECT_FALSE(b->fits(*block)) << "too wide however light";
}

TEST_F(BotHoleTest, TheNearestWinsTiesGoToTheRegistryAndPicksAreExclusive) {
  match(0);  // the bots do not steer by themselves before the match runs
  BotHole* first = bot(0, 0);
  BotHole* second = bot(0, 1);
  // Creation order gives the indices: far 0, tieA 1, tieB 2. From the origin both ties are 2 away
  // and far is 4. The second bot at z = 1 is closer to tieA, 1 against 3, but has to settle for
  // tieB.
  Unit* far = prop(4, 0, Vec3(0.5f), false);
  Unit* tieA = prop(0, 2, Vec3(0.5f), false);
  Unit* tieB = prop(0, -2, Vec3(0.5f), false);
  frames(1);
  EXPECT_EQ(first->getNearest(), 1) << "equal distances: the earlier object";
  EXPECT_TRUE(tieA->isTarget);
  EXPECT_EQ(first->target.get(), tieA);
  EXPECT_EQ(first->keepuniqID, std::vector<int>{tieA->uniqID});
  EXPECT_EQ(second->getNearest(), 2) << "a picked object is nobody else's";
  EXPECT_EQ(first->getNearest(), 0);
  // All three props are marked by now, so the search comes back empty with -1.
  EXPECT_EQ(first->getNearest(), -1);
  EXPECT_TRUE(far->isTarget);
  (void)tieB;
}

TEST_F(BotHoleTest, ItDrivesToItsTargetLingersAndSearchesAgain) {
  running();
  BotHole* b = bot(0, 0);
  Unit* first = prop(3, 0, Vec3(0.5f, 2.0f, 0.5f), false);
  Unit* next = prop(-3, 4, Vec3(0.5f), false);
  frames(2);
  EXPECT_EQ(b->target.get(), first);
  // Speed 11: three units in about 0.25 s, facing the target on the way.
  seconds(0.1f);
  // A yaw of 90 degrees faces +x, where the first prop stands; deltaAngle keeps the comparison
  // valid across the 360 wrap.
  EXPECT_NEAR(MathUtil::deltaAngle(b->transform()->eulerAngles().y, 90.0f), 0.0f, 0.01f);
  EXPECT_GT(b->transform()->position().x, 0.5f);
  seconds(0.25f);
  EXPECT_TRUE(b->isFind);
  EXPECT_LE(MathUtil::distance(flat(b->transform()->position()), Vec3(3, 0, 0)), 0.3f);
  EXPECT_EQ(b->target.get(), first) << "lingers 0.1 x 1 x 2 = 0.2 s";
  // Arrival comes after roughly 2.7 / 11 = 0.25 s and the linger ends near 0.45 s. The check
  // above, at about 0.35 s, falls inside the linger, and this one, at about 0.65 s, falls after it
  // but before the next prop is reached.
  seconds(0.3f);
  EXPECT_EQ(b->target.get(), next);
  EXPECT_FALSE(b->isFind);
  seconds(16.0f);
  EXPECT_GT(b->keepUniqIDClearTime, 15.0f) << "the recent list is emptied every 15 s";
}

TEST_F(BotHoleTest, ATargetSwallowedElsewhereStaysTheDestinationUntilItIsGone) {
  running();
  BotHole* b = bot(0, 0);
  Unit* u = prop(10, 0, Vec3(0.5f), false);
  Unit* other = prop(-10, 0, Vec3(0.5f), false);
  frames(2);
  ASSERT_EQ(b->target.get(), u);
  // In 0.3 s the bot covers about 3.3 of the 10 units, so it cannot have arrived and any change of
  // target would come from the flag alone.
  u->isRemove = true;
  seconds(0.3f);
  EXPECT_EQ(b->target.get(), u);
  e->destroy(u->gameObject());
  frames(2);
  EXPECT_EQ(b->target.get(), other);
}

TEST_F(BotHoleTest, WithNothingToEatItWandersInsideTheMapBounds) {
  running();
  GameObject* map = GameObject::create("map");
  auto* bounds = map->addComponent<city::MapBounds>();
  auto marker = [](const Vec3& at) {
    GameObject* g = GameObject::create("bound");
    g->transform()->setPosition(at);
    return g;
  };
  // Only one coordinate of each marker matters: x runs from -10 to 30 and z from 5 to 25. The area
  // is off the origin, so points drawn around the origin would soon fall outside it.
  bounds->xMinus = marker(Vec3(-10, 0, 0));
  bounds->xPlus = marker(Vec3(30, 0, 0));
  bounds->zMinus = marker(Vec3(0, 0, 5));
  bounds->zPlus = marker(Vec3(0, 0, 25));
  BotHole* b = bot(10, 15);
  prop(0, 0, Vec3(5.0f), false);  // too big to eat
  frames(2);
  EXPECT_TRUE(b->isRandomMove);
  std::vector<Vec3> points;
  for (int i = 0; i < 1500; ++i) {
    frames(1);
    // targetPosition counts as a wander point only while isRandomVector3 is set. Repeats are
    // skipped so that the size counts draws, not frames.
    if (b->isRandomVector3 && (points.empty() || points.back() != b->targetPosition))
      points.push_back(b->targetPosition);
  }
  EXPECT_GE(points.size(), 5u) << "it keeps drawing new points";
  for (const Vec3& p : points) {
    EXPECT_GE(p.x, -10.0f);
    EXPECT_LE(p.x, 30.0f);
    EXPECT_GE(p.z, 5.0f);
    EXPECT_LE(p.z, 25.0f);
  }
  // Something that fits again ends the wandering.
  Unit* food = prop(b->transform()->position().x + 2, b->transform()->position().z, Vec3(0.5f), false);
  seconds(2.0f);
  EXPECT_FALSE(b->isRandomMove);
  EXPECT_TRUE(food->isTarget);
}

TEST_F(BotHoleTest, WithoutBoundsTheWanderingStaysNearTheCentreAndIsLogged) {
  running();
  BotHole* b = bot(0, 0);
  frames(3);
  EXPECT_TRUE(b->isRandomMove);
  EXPECT_LE(std::fabs(b->targetPosition.x), 60.0f);
  // Three frames have passed, yet the warning must appear once, not once per frame.
  EXPECT_EQ(logged(LogLevel::Warning, "the map has no bounds"), 1u);
}

TEST_F(BotHoleTest, BotsStandStillUntilTheMatchStarts) {
  match(0);
  BotHole* b = bot(0, 0);
  prop(3, 0, Vec3(0.5f), false);
  seconds(0.5f);
  EXPECT_EQ(b->targetIndex, -1);
  EXPECT_EQ(b->transform()->position(), Vec3(0.0f));
}

TEST_F(BotHoleTest, TheAutopilotSteersThePlayerLikeABot) {
  running();
  Hole* player = hole(0, 0);
  Unit* u = prop(0, -3, Vec3(0.5f), false);
  frames(1);
  player->isPlayer = true;
  player->autopilot = true;
  ASSERT_FALSE(player->botHole->enabled());
  // The smallest distance is kept because the hole may move on after reaching its target, so its
  // final position proves nothing.
  float closest = 1e9f;
  for (int i = 0; i < 25; ++i) {
    frames(1);
    closest = std::min(closest, MathUtil::distance(flat(player->transform()->position()), Vec3(0, 0, -3)));
  }
  EXPECT_TRUE(u->isTarget);
  EXPECT_LE(closest, 0.3f) << "it drove onto its target";
}

// The player's hole on autopilot keeps clear of a hole that can cover it and goes after one it can
// cover.
TEST_F(BotHoleTest, ThePilotFleesAWiderHoleAndChasesANarrowerOne) {
  struct Case {
    const char* name;
    float otherWidth;
    int closer;  // +1 the gap shrinks, -1 it grows
  };
  const Case cases[] = {
      {"a wider hole is fled", 8.0f, -1},
      {"a narrower hole is chased", 1.0f, +1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases share one test body, so the holes of the first must not influence the second.
    freshScene();
    running();
    BotHole* me = bot(0, 0, 3.0f);
    me->pilot = true;
    Hole* other = hole(c.otherWidth > 3.0f ? 6.0f : 8.0f, 0, c.otherWidth);
    frames(1);
    // The other hole is held still, so any change in the gap comes from the piloted one.
    other->speed = 0.0f;
    const float before =
        MathUtil::distance(flat(me->transform()->position()), flat(other->transform()->position()));
    frames(15);
    const float after =
        MathUtil::distance(flat(me->transform()->position()), flat(other->transform()->position()));
    if (c.closer > 0) {
      EXPECT_LT(after, before - 1.0f);
    } else {
      EXPECT_GT(after, before + 1.0f);
    }
  }
}

// The search looks around the bot first; whatever the spread, the moves and the departures since the
// last search, it must pick what a plain walk over the registry in order would pick.
TEST_F(BotHoleTest, TheSearchPicksWhatAWalkOverTheRegistryWould) {
  running();
  std::vector<BotHole*> bots;
  for (int i = 0; i < 3; ++i)
    bots.push_back(bot(-60.0f + 50.0f * static_cast<float>(i), 10.0f * static_cast<float>(i)));
  // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
  Rng rng(7);
  std::vector<Unit*> units;
  for (int i = 0; i < 300; ++i) {
    // Whole numbers make equal distances common; a few stand far off the rest.
    const float spread = i % 50 == 0 ? 400.0f : 80.0f;
    const float x = std::round(rng.range(-spread, spread)), z = std::round(rng.range(-spread, spread));
    const float side = rng.range(0.2f, 1.2f);
    units.push_back(prop(x, z, Vec3(side, 1.0f, side), false));
  }
  frames(1);
  for (BotHole* b : bots) b->setEnabled(false);  // searched by hand below
  // The reference answer: a full scan that changes nothing, using the bot's own fits so that only
  // the search order is under test.
  auto walk = [](BotHole* b) {
    const Vec3 self = b->transform()->position();
    float best = std::numeric_limits<float>::infinity();
    int index = -1;
    const std::vector<Unit*>& all = Unit::list;
    for (std::size_t i = 0; i < all.size(); ++i) {
      const Unit* u = all[i];
      if (u->isRemove || u->isTarget || !b->fits(*u)) continue;
      const float d = MathUtil::sqrMagnitude(u->worldPosition() - self);
      // Strictly less keeps the earlier unit on a tie: with two at squared distance 25, the second
      // is passed over.
      if (!(d < best)) continue;
      if (std::find(b->keepuniqID.begin(), b->keepuniqID.end(), u->uniqID) != b->keepuniqID.end()) continue;
      best = d;
      index = static_cast<int>(i);
    }
    return index;
  };
  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE(round);
    // Between searches objects move (some far), leave the registry, or are credited.
    for (int k = 0; k < 4; ++k) {
      Unit* u = units[static_cast<std::size_t>(rng.range(0, static_cast<int>(units.size())))];
      if (!u) continue;
      // The change depends on round % 4 and the bot on round % 3, so each bot meets each kind of
      // change ten times in 120 rounds.
      switch (round % 4) {
        case 0:
          u->transform()->setPosition(
              Vec3(std::round(rng.range(-90.0f, 90.0f)), 0.0f, std::round(rng.range(-90.0f, 90.0f))));
          break;
        case 1:
          u->transform()->setPosition(u->transform()->position() + Vec3(0.0f, -3.0f, 0.0f));
          break;
        case 2:
          u->isRemove = true;
          break;
        default:
          e->destroyImmediate(u->gameObject());
          // The slot is emptied, not erased, so a later draw that lands on it is skipped by the
          // null check.
          std::replace(units.begin(), units.end(), u, static_cast<Unit*>(nullptr));
      }
    }
    BotHole* b = bots[static_cast<std::size_t>(round) % bots.size()];
    b->transform()->setPosition(
        Vec3(std::round(rng.range(-100.0f, 100.0f)), 0.0f, std::round(rng.range(-100.0f, 100.0f))));
    // The walk has to come first: getNearest marks its pick as a target, and the walk would then
    // skip that very unit.
    const int expected = walk(b);
    const int got = b->getNearest();
    ASSERT_EQ(got, expected);
    if (got >= 0) {
      EXPECT_EQ(b->target.get(), Unit::list[static_cast<std::size_t>(got)]);
    }
  }
}

}  // namespace
