/*
 * Follows a prop through its life as food: it registers on its first frame and sleeps, a hole's
 * swallow zone wakes it and drops it to the Falling layer, and the depth it reaches decides when
 * it is credited and when it is destroyed. The state passed between the parts is the object's
 * layer, its height and eatHoleUniqID, the index of the hole to be paid, with -1 for nobody. Some
 * tests let physics move real holes over real props; others place a prop by hand and call the
 * triggers directly, so that one threshold is checked at a time.
 */
#include "city/EnableController.h"
#include "engine/physics/SphereCollider.h"
#include "tests/city/MatchFixture.h"

using namespace engine;
using city::Hole;
using city::Unit;
using citytest::CityTest;

namespace {

class UnitTest : public CityTest {
 protected:
  // A woken prop without a body, placed by hand.
  Unit* loose(const Vec3& at, float height = 1.0f) {
    Unit* u = prop(0, 0, Vec3(1, height, 1), false);
    // The prop must start before it is woken, because starting puts it to sleep; setEnabled(true)
    // ahead of this frame would be undone.
    frames(1);
    u->setEnabled(true);
    u->transform()->setPosition(at);
    return u;
  }
};

TEST_F(UnitTest, ObjectsRegisterAndSleepUntilTouched) {
  Unit* a = prop(0, 0, Vec3(1));
  Unit* b = prop(3, 0, Vec3(1));
  // Ids are handed out on creation, before any frame has run, while the list fills only on start.
  EXPECT_EQ(a->uniqID, 0);
  EXPECT_EQ(b->uniqID, 1);
  EXPECT_TRUE(Unit::list.empty()) << "registered when it starts";
  frames(1);
  ASSERT_EQ(Unit::list.size(), 2u);
  EXPECT_EQ(Unit::list[1], b);
  EXPECT_EQ(a->gameObject()->tag(), "Unit");
  EXPECT_FALSE(a->enabled());
  EXPECT_NE(a->boxCollider.get(), nullptr);
  EXPECT_NE(a->rigidbody.get(), nullptr);
  e->destroy(a->gameObject());
  frames(1);
  EXPECT_EQ(Unit::list, std::vector<Unit*>{b});
  Unit::MainReset();
  EXPECT_TRUE(Unit::list.empty());
  // The id counter restarts as well as the list; otherwise this third prop would get 2.
  EXPECT_EQ(prop(0, 0, Vec3(1))->uniqID, 0);
}

// A hole of width 1 sweeps across one box at 4 and at 11 units a second (a starting hole's full
// speed): what fits the opening falls through the ground and is credited; what does not is held on
// the ground by the rim.
TEST_F(UnitTest, ASweepingHoleSwallowsWhatFitsItsOpening) {
  struct Case {
    float width;
    float speed;
    bool falls;
  };
  // At speed 4 the 1.2 box falls and the 2.5 box is held, so the number given to the hole is not
  // the widest box it takes.
  for (Case c : {Case{0.4f, 4, true}, Case{0.85f, 4, true}, Case{1.2f, 4, true}, Case{2.5f, 4, false},
                 Case{0.4f, 11, true}, Case{0.85f, 11, true}, Case{2.1f, 11, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + " at " + std::to_string(c.speed));
    freshScene();
    running(0);
    ground();
    Unit* u = prop(0, 0, Vec3(c.width, 0.6f, c.width));
    Hole* h = hole(-4, 0);
    frames(1);
    const float worth = u->value();
    // The handle turns false if the object is destroyed, so it is checked before u is read again
    // after the fall.
    Handle<Unit> watched(u);
    // A frame lasts 0.02 s, so the hole advances 0.08 units a frame at speed 4 and 0.22 at speed
    // 11; the faster sweep leaves far fewer frames over the box.
    for (float x = -4.0f; x < 4.0f; x += c.speed * 0.02f) {
      h->transform()->setPosition(Vec3(x, 0, 0));
      frames(1);
    }
    seconds(1.5f);
    ASSERT_TRUE(watched);
    if (c.falls) {
      EXPECT_LT(u->transform()->position().y, -5.0f);
      EXPECT_TRUE(u->isEat);
      EXPECT_FLOAT_EQ(h->score, worth);
    } else {
      EXPECT_NEAR(u->transform()->position().y, 0.0f, 0.02f);
      EXPECT_EQ(u->gameObject()->layer(), city::CityLayers::Unit);
      EXPECT_EQ(u->eatHoleUniqID, -1) << "it slid off the rim and lost the credit";
      EXPECT_FLOAT_EQ(h->score, 0.0f);
    }
  }
}

TEST_F(UnitTest, FallenObjectsAreCreditedOnceAndDestroyedDeepDown) {
  running(0);
  Hole* h = hole(50, 50);
  Unit* u = loose(Vec3(0, -4.9f, 0), 2.0f);
  u->boxCollider->setSize(Vec3(1, 2, 1));  // the depth rule reads the collider's own height
  // Index 0 is the only hole here, so it is the one paid once the prop passes -5.
  u->eatHoleUniqID = 0;
  frames(1);
  EXPECT_FALSE(u->isEat);
  u->transform()->setPosition(Vec3(0, -5.1f, 0));
  frames(1);
  EXPECT_TRUE(u->isEat);
  EXPECT_TRUE(u->isRemove);
  // A 1 x 2 x 1 prop is worth 0.3, twice the 0.15 of the unit cubes in the tests below.
  EXPECT_FLOAT_EQ(h->score, 2.0f * 0.15f);
  frames(3);
  EXPECT_FLOAT_EQ(h->score, 2.0f * 0.15f) << "credited once";
  Handle<Unit> watched(u);
  u->transform()->setPosition(Vec3(0, -251.9f, 0));  // above -250 minus its collider height 2
  frames(2);
  EXPECT_TRUE(watched);
  // The limit is -250 - 2 = -252: the prop survived at -251.9 and goes at -252.1, leaving the
  // registry too.
  u->transform()->setPosition(Vec3(0, -252.1f, 0));
  frames(2);
  EXPECT_FALSE(watched);
  EXPECT_TRUE(Unit::list.empty());
}

TEST_F(UnitTest, WhoGetsTheCreditOfAFall) {
  struct Case {
    const char* name;
    int mode;
    int creditor;  // eatHoleUniqID when it passes -5
    bool playerIsDead;
    bool done;      // isEat: the object is finished with
    bool credited;  // the hole got its value
  };
  // One hole exists, at index 0, so creditors 1 and 5 name no hole. Solo (mode 2) replaces such an
  // index with the player's; classic (mode 0) finishes the object without paying anyone.
  const Case cases[] = {
      {"solo: to the player whatever touched it", 2, -1, false, true, true},
      {"solo: a credit elsewhere goes to the player too", 2, 1, false, true, true},
      {"classic: no creditor, no credit", 0, -1, false, false, false},
      {"a dead creditor is still credited", 0, 0, true, true, true},
      {"an index past the registry credits nobody", 0, 5, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshScene();
    running(c.mode);
    Hole* player = hole(50, 50);
    frames(1);
    player->isDead = c.playerIsDead;
    Unit* u = loose(Vec3(0, -6.0f, 0));
    u->eatHoleUniqID = c.creditor;
    frames(1);
    EXPECT_EQ(u->isEat, c.done);
    EXPECT_FLOAT_EQ(player->score, c.credited ? 0.15f : 0.0f);
    if (c.mode == 2) {
      EXPECT_EQ(u->eatHoleUniqID, 0);
    }
  }
}

TEST_F(UnitTest, NothingScoresBeforeTheMatchStartsOrAfterItEnds) {
  Match m = match(0);
  Hole* h = hole(50, 50);
  // -300 is past both the credit depth and the destruction depth, so one position shows that both
  // wait for the match.
  Unit* u = loose(Vec3(0, -300.0f, 0));
  u->eatHoleUniqID = 0;
  Handle<Unit> watched(u);
  frames(3);
  EXPECT_FALSE(u->isEat) << "the countdown holds the credit";
  EXPECT_TRUE(watched) << "and the object";
  m.menu->isStartGame = true;
  frames(1);
  EXPECT_TRUE(u->isEat);
  EXPECT_FLOAT_EQ(h->score, 0.15f);

  // loose() spends its frame before lowering the prop, so no frame runs between the drop to -300
  // and the end of the match; a running frame there would credit it.
  Unit* late = loose(Vec3(0, -300.0f, 0));
  late->eatHoleUniqID = 0;
  Handle<Unit> lateWatched(late);
  m.menu->isStartGame = false;
  m.menu->isGameDone = true;
  frames(3);
  EXPECT_FALSE(late->isEat);
  EXPECT_TRUE(lateWatched);
}

TEST_F(UnitTest, TheLastSwallowTriggerTakesTheCredit) {
  running(0);
  Hole* a = hole(0, 0);
  Hole* b = hole(30, 0);
  // At x = 60 the prop is clear of both holes, so only the direct calls below touch it.
  Unit* u = prop(60, 0, Vec3(0.5f), false);
  frames(1);
  Collider& c = *u->boxCollider;
  a->onTriggerEnter(c);
  EXPECT_EQ(u->eatHoleUniqID, 0);
  EXPECT_EQ(u->gameObject()->layer(), city::CityLayers::Falling);
  EXPECT_TRUE(u->enabled()) << "its fall check runs from now on";
  b->onTriggerEnter(c);
  EXPECT_EQ(u->eatHoleUniqID, 1);

  // Below -2 an object is already on its way down; untagged objects are no food.
  u->eatHoleUniqID = 5;
  u->transform()->setPosition(Vec3(60, -2.5f, 0));
  a->onTriggerEnter(c);
  // Neither hole has index 5, so finding it unchanged shows that the trigger did not claim the
  // prop.
  EXPECT_EQ(u->eatHoleUniqID, 5);
  GameObject* other = GameObject::create("scenery");
  // It shares the props' layer but not their tag, so the tag alone must rule it out.
  other->setLayer(city::CityLayers::Unit);
  auto* box = other->addComponent<BoxCollider>();
  a->onTriggerEnter(*box);
  EXPECT_EQ(other->layer(), city::CityLayers::Unit);
}

// A hole of width 3 set down over props: one inside the opening is still seen by the swallow
// zone and falls to its credit, one across the rim is held on the ground by the rim markers, and
// one beyond the rim is left alone.
TEST_F(UnitTest, ARestingHoleSwallowsWhatLiesInItsOpeningAndItsRimHoldsTheRest) {
  running(0);
  ground();
  Unit* inside = prop(0.9f, 0.9f, Vec3(0.6f, 0.6f, 0.6f));
  // Its width covers x from 2.5 to 3.5, while the prop beyond comes no nearer than -5.7.
  Unit* across = prop(3.0f, 0.0f, Vec3(1.0f, 0.6f, 1.0f));
  Unit* beyond = prop(-6.0f, 0.0f, Vec3(0.6f, 0.6f, 0.6f));
  Hole* h = hole(0, 0, 3.0f);
  frames(1);
  h->transform()->setLocalScale(Vec3(3, 1, 3));
  seconds(2.0f);
  EXPECT_TRUE(inside->isEat);
  EXPECT_GT(h->score, 0.0f);
  EXPECT_NEAR(across->transform()->position().y, 0.0f, 0.05f);
  EXPECT_EQ(across->gameObject()->layer(), city::CityLayers::Unit) << "held by the rim";
  EXPECT_FALSE(across->isEat);
  EXPECT_NEAR(beyond->transform()->position().y, 0.0f, 0.02f);
  EXPECT_EQ(beyond->eatHoleUniqID, -1);
}

TEST_F(UnitTest, RimMarkersHoldStraddlersAndStripTheCreditOfLeavers) {
  running(0);
  Hole* h = hole(0, 0);
  Unit* u = prop(40, 0, Vec3(0.5f), false);
  frames(1);
  city::HoleExit* rim = h->holeExitArray.front().get();
  ASSERT_NE(rim, nullptr);
  EXPECT_EQ(rim->hole.get(), h);
  Collider& c = *u->boxCollider;
  u->gameObject()->setLayer(city::CityLayers::Falling);
  u->eatHoleUniqID = 0;
  // Staying on a marker restores the layer but keeps the creditor; only leaving it resets the
  // index to -1.
  rim->onTriggerStay(c);
  EXPECT_EQ(u->gameObject()->layer(), city::CityLayers::Unit);
  EXPECT_EQ(u->eatHoleUniqID, 0) << "held, not stripped";
  // The stay has just restored the layer, so it is set to Falling again; otherwise the layer check
  // after the exit would pass by itself.
  u->gameObject()->setLayer(city::CityLayers::Falling);
  rim->onTriggerExit(c);
  EXPECT_EQ(u->gameObject()->layer(), city::CityLayers::Unit);
  EXPECT_EQ(u->eatHoleUniqID, -1);
  // Already below -2 it is left to fall.
  u->gameObject()->setLayer(city::CityLayers::Falling);
  u->eatHoleUniqID = 0;
  u->transform()->setPosition(Vec3(40, -2.1f, 0));
  rim->onTriggerStay(c);
  rim->onTriggerExit(c);
  EXPECT_EQ(u->gameObject()->layer(), city::CityLayers::Falling);
  EXPECT_EQ(u->eatHoleUniqID, 0);
}

TEST_F(UnitTest, AWakeUpZoneStartsTheFallCheckOfWhatItTouches) {
  ground();
  Unit* inside = prop(0, 0, Vec3(1));
  Unit* outside = prop(20, 0, Vec3(1));
  // Both props must be asleep before the zone exists, so that waking can only come from its
  // contact.
  frames(1);
  ASSERT_FALSE(inside->enabled());
  GameObject* zone = GameObject::create("zone");
  zone->setLayer(city::CityLayers::Zone);
  zone->addComponent<city::EnableController>();
  auto* box = zone->addComponent<BoxCollider>();
  box->setTrigger(true);
  // Centred on the origin, the box reaches 2 units each way: over the prop at 0, far short of the
  // one at 20.
  box->setSize(Vec3(4, 4, 4));
  frames(2);
  EXPECT_TRUE(inside->enabled());
  EXPECT_FALSE(outside->enabled());
}

}  // namespace
