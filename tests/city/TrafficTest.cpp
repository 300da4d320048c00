#include <string>
#include <vector>

#include "city/Car.h"
#include "city/CarEnterAccident.h"
#include "city/Traffic.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/SphereCollider.h"
#include "frontend/SaveKeys.h"
#include "tests/city/MatchFixture.h"

using namespace engine;
using city::Car;
using city::CarEnterAccident;
using city::Traffic;

namespace {

class TrafficTest : public citytest::CityTest {
 protected:
  // A traffic object with a loop of the given waypoints and one-shot groups after it.
  Traffic* traffic(const std::vector<Vec3>& loop, const std::vector<std::vector<Vec3>>& oneShots = {}) {
    Engine::BuildScope scope(*e);
    GameObject* root = GameObject::create("traffic");
    auto* tr = root->addComponent<Traffic>();
    int k = 0;
    std::vector<std::vector<Vec3>> groups{loop};
    groups.insert(groups.end(), oneShots.begin(), oneShots.end());
    for (const auto& g : groups) {
      GameObject* group = GameObject::create("group" + std::to_string(k++), root->transform());
      for (const Vec3& p : g) GameObject::create("w", group->transform())->transform()->setPosition(p);
      tr->waypointTransformArray.emplace_back(group);
    }
    return tr;
  }

  // A car under the object "car", as the maps place them: kinematic, collider off, with its Unit and a
  // front sensor child.
  Car* car(int startIndex, int waypointIndex = 0, float speed = 10.0f) {
    if (!cars_) cars_ = GameObject::create("car");
    Engine::BuildScope scope(*e);
    GameObject* g = GameObject::create("car-model", cars_->transform());
    g->setLayer(city::CityLayers::Unit);
    auto* box = g->addComponent<BoxCollider>();
    box->setCenter({0, 0.5f, 0});
    box->setEnabled(false);
    auto* body = g->addComponent<Rigidbody>();
    body->setKinematic(true);
    body->setConstraints(RigidbodyConstraints::FreezeRotation);
    g->addComponent<city::Unit>();
    Car* c = g->addComponent<Car>();
    c->startIndex = startIndex;
    c->waypointIndex = waypointIndex;
    c->speed = speed;
    GameObject* sensor = GameObject::create("front", g->transform());
    sensor->setLayer(city::CityLayers::Zone);
    sensor->addComponent<BoxCollider>()->setTrigger(true);
    sensor->addComponent<CarEnterAccident>();
    return c;
  }

  // Something the cars react to: a trigger sphere on an object tagged "player".
  Collider* playerCollider() {
    GameObject* g = GameObject::create("hole");
    g->setTag(Car::kPlayerTag);
    g->transform()->setPosition({0, -50, 0});  // out of everyone's way: the tests call the contacts
    return g->addComponent<SphereCollider>();
  }
  static Collider* bodyOf(Car* c) { return c->gameObject()->getComponent<BoxCollider>(); }
  static CarEnterAccident* sensorOf(Car* c) {
    return c->transform()->children().front()->gameObject()->getComponent<CarEnterAccident>();
  }
  static float along(Car* c) { return c->transform()->position().x; }

  GameObject* cars_ = nullptr;
};

const std::vector<Vec3> kSquare{{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}};

TEST_F(TrafficTest, PathsOfLoopsAndOneShotGroups) {
  Traffic* tr = traffic(kSquare, {{{5, 1, 5}, {6, 2, 6}, {7, 3, 7}}});
  frames(1);
  ASSERT_EQ(tr->pathTransformArray.size(), 4u);
  const Vec3 w0 = kSquare[0], w1 = kSquare[1], w2 = kSquare[2], w3 = kSquare[3];
  struct Case {
    int waypointIndex, startIndex;
    std::vector<Vec3> path;
  };
  const std::vector<Case> cases{
      {0, 2, {w2, w3, w0, w1, w2}},
      {0, 0, {w0, w1, w2, w3, w0}},
      {0, 3, {w3, w0, w1, w2, w3}},
      {1, 0, {{5, 1, 5}, {6, 2, 6}, {7, 3, 7}}},
      {1, 7, {{5, 1, 5}, {6, 2, 6}, {7, 3, 7}}},  // a one-shot path ignores the start waypoint
      {0, 4, {}},                                 // outside the loop
      {0, -1, {}},
      {2, 0, {}},  // no such group
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.waypointIndex) + "/" + std::to_string(c.startIndex));
    EXPECT_EQ(tr->getPath(c.waypointIndex, c.startIndex), c.path);
  }
}

TEST_F(TrafficTest, LoopCarsDriveRoundParkedCarsStay) {
  ground();
  traffic(kSquare);
  Car* driver = car(1);
  Car* parked = car(-1);
  parked->transform()->setPosition({50, 0, 50});
  frames(1);
  EXPECT_EQ(driver->gameObject()->name(), "1");
  EXPECT_EQ(parked->gameObject()->name(), "-1");
  EXPECT_TRUE(driver->unit);
  EXPECT_FALSE(bodyOf(driver)->enabled()) << "the collider comes on when the path begins";
  seconds(0.2f);
  EXPECT_TRUE(driver->driving());
  EXPECT_TRUE(bodyOf(driver)->enabled());
  EXPECT_FALSE(driver->unit->rigidbody->isKinematic());
  // From w1 = (100, 0, 0) towards w2 at 10 units a second, facing +z.
  seconds(5.0f);
  EXPECT_NEAR(driver->transform()->position().x, 100.0f, 0.05f);
  EXPECT_NEAR(driver->transform()->position().z, 50.0f, 2.0f);
  EXPECT_NEAR(MathUtil::eulerAngles(driver->transform()->rotation()).y, 0.0f, 1.0f);
  // Round the 400-unit lap and past the start again: the loop has no end.
  seconds(40.0f);
  EXPECT_TRUE(driver->driving());
  EXPECT_NEAR(driver->transform()->position().x, 100.0f, 0.05f);
  EXPECT_EQ(parked->transform()->position(), Vec3(50, 0, 50));
  EXPECT_FALSE(parked->pathTween.isActive());
}

TEST_F(TrafficTest, BadWaypointsParkTheCarWithOneLine) {
  struct Case {
    std::vector<Vec3> loop;
    int startIndex;
    const char* line;
  };
  const std::vector<Case> cases{
      {kSquare, 4, "outside the loop of 4"}, {{{3, 0, 3}}, 0, "has 1 point(s)"}, {{}, 0, "has 0 point(s)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    freshScene();
    cars_ = nullptr;
    Log::clear();
    traffic(c.loop);
    Car* a = car(c.startIndex);
    Car* b = car(c.startIndex);
    a->transform()->setPosition({7, 0, 7});
    seconds(0.5f);
    EXPECT_EQ(a->transform()->position(), Vec3(7, 0, 7));
    EXPECT_FALSE(a->pathTween.isActive());
    EXPECT_FALSE(b->pathTween.isActive());
    // The group's fault is told once for all its cars; a car's own start once per car.
    const std::size_t expected = std::string(c.line).starts_with("outside") ? 2u : 1u;
    EXPECT_EQ(logged(LogLevel::Warning, c.line), expected);
  }
}

TEST_F(TrafficTest, PlayerContactsHoldTheCar) {
  ground();
  traffic(kSquare);
  Car* c = car(0);
  Collider* hole = playerCollider();
  Collider* otherCatch = hole->gameObject()->addComponent<SphereCollider>();
  seconds(1.0f);
  const float x0 = along(c);
  c->onTriggerEnter(*hole);
  c->onTriggerEnter(*otherCatch);  // a hole touches with more than one sphere
  EXPECT_FALSE(c->isPlay);
  seconds(1.0f);
  EXPECT_FLOAT_EQ(along(c), x0);
  c->onTriggerExit(*hole);
  seconds(0.5f);
  EXPECT_FLOAT_EQ(along(c), x0) << "still touched by the hole's second sphere";
  c->onTriggerExit(*otherCatch);
  EXPECT_TRUE(c->isPlay);
  seconds(1.0f);
  EXPECT_NEAR(along(c), x0 + 10.0f, 0.3f);

  // A hole that takes the car off the ground and leaves in the same step: the car stays put while it
  // falls, and drives on if the hole's rim put it back on the ground.
  c->onTriggerEnter(*hole);
  c->gameObject()->setLayer(city::CityLayers::Falling);
  c->onTriggerExit(*hole);
  EXPECT_FALSE(c->isPlay);
  c->gameObject()->setLayer(city::CityLayers::Unit);
  frames(1);
  EXPECT_TRUE(c->isPlay);
  EXPECT_TRUE(c->driving());

  // Below y = -1 a car is falling: contacts change nothing.
  c->transform()->setPosition({c->transform()->position().x, -2.0f, 0.0f});
  c->onTriggerEnter(*hole);
  EXPECT_TRUE(c->isPlay);
  EXPECT_TRUE(c->driving());
}

TEST_F(TrafficTest, FrontSensorQueuesAndResumesLater) {
  ground();
  traffic(kSquare);
  Car* c = car(0);
  Car* ahead = car(-1);
  Collider* aheadBody = bodyOf(ahead);
  CarEnterAccident* sensor = sensorOf(c);
  seconds(1.0f);
  ASSERT_TRUE(c->driving());

  // Its own body is no car ahead.
  sensor->onTriggerEnter(*bodyOf(c));
  EXPECT_TRUE(c->driving());

  sensor->onTriggerEnter(*aheadBody);
  EXPECT_FALSE(c->driving());
  EXPECT_TRUE(c->isPlay) << "a car ahead is no player contact";
  sensor->onTriggerExit(*aheadBody);
  EXPECT_TRUE(c->isInvoking("carPlay"));
  seconds(0.48f);
  EXPECT_FALSE(c->driving()) << "no sooner than 0.5 s";
  seconds(0.34f);
  EXPECT_TRUE(c->driving()) << "no later than 0.8 s";

  struct Case {
    const char* what;
    bool playerContact;
  };
  Collider* hole = playerCollider();
  for (Case k : {Case{"a new car ahead", false}, Case{"a player contact", true}}) {
    SCOPED_TRACE(k.what);
    sensor->onTriggerEnter(*aheadBody);
    sensor->onTriggerExit(*aheadBody);
    seconds(0.2f);
    if (k.playerContact)
      c->onTriggerEnter(*hole);
    else
      sensor->onTriggerEnter(*aheadBody);
    EXPECT_FALSE(c->isInvoking("carPlay")) << "the pending resume is cancelled";
    seconds(2.0f);
    EXPECT_FALSE(c->driving());
    if (k.playerContact) {
      c->onTriggerExit(*hole);
    } else {
      sensor->onTriggerExit(*aheadBody);
      seconds(1.0f);
    }
    EXPECT_TRUE(c->driving());
  }

  // A car held by a player contact is set going by its sensor's resume when that fires meanwhile.
  c->onTriggerEnter(*hole);
  sensor->onTriggerEnter(*aheadBody);
  sensor->onTriggerExit(*aheadBody);
  seconds(1.0f);
  EXPECT_FALSE(c->isPlay);
  EXPECT_TRUE(c->driving());
}

TEST_F(TrafficTest, OneShotCarsWaitForTheMatchAndLandAtTheEnd) {
  ground();
  const std::vector<Vec3> ramp{{0, 0, 0}, {0, 3, 10}, {0, 3, 20}};
  traffic(kSquare, {ramp, ramp, ramp, ramp});
  store().setInt(std::string(frontend::SaveKeys::kMapIndexSelect), 1);
  Car* flyer = car(0, 1);
  flyer->isAir = true;
  flyer->startDelay = 1.0f;
  Car* turner = car(0, 3, 20.0f);
  Match m = match(0);
  flyer->transform()->setPosition({30, 0, 30});
  seconds(2.0f);
  EXPECT_FALSE(flyer->pathTween.isActive()) << "no match yet";
  EXPECT_EQ(flyer->transform()->position(), Vec3(30, 0, 30));
  m.menu->isStartGame = true;
  seconds(0.9f);
  EXPECT_TRUE(turner->pathTween.isActive());
  EXPECT_FALSE(flyer->pathTween.isActive()) << "its start delay runs";
  seconds(1.0f);
  ASSERT_TRUE(flyer->pathTween.isActive());
  EXPECT_FALSE(bodyOf(flyer)->enabled()) << "in the air the car has no physics";
  EXPECT_TRUE(bodyOf(turner)->enabled());
  seconds(2.5f);  // the 20.4-unit path at 10 units a second
  EXPECT_FALSE(flyer->pathTween.isActive());
  EXPECT_TRUE(bodyOf(flyer)->enabled());
  EXPECT_FALSE(flyer->unit->rigidbody->isKinematic());
  EXPECT_EQ(flyer->unit->rigidbody->constraints(), RigidbodyConstraints::None);
  seconds(1.5f);
  EXPECT_LT(flyer->transform()->position().y, 1.0f) << "it dropped from the end of the ramp";
  // On map 1, paths 3 and 4 end facing yaw 180; path 1 keeps the heading of its last leg.
  EXPECT_NEAR(MathUtil::eulerAngles(turner->transform()->rotation()).y, 180.0f, 0.01f);
}

}  // namespace

namespace {

// A car drives into a hole that is wide enough for it: it stops at the opening, drops through and is
// credited like any object; one too big for the hole waits at the rim until the hole moves off.
TEST_F(TrafficTest, AHoleOnTheRoadSwallowsTheCarOrHoldsIt) {
  ground();
  traffic({{-40, 0, 0}, {40, 0, 0}, {40, 0, 40}, {-40, 0, 40}});
  running(0);
  Car* c = car(0, 0, 8.0f);
  c->transform()->setLocalScale({1.7f, 1.2f, 3.6f});
  city::Hole* big = hole(0, 0, 4.0f);
  seconds(6.0f);
  EXPECT_FALSE(c->isPlay) << "it stopped at the opening";
  const Vec3 stopped = c->transform()->position();
  EXPECT_LT(stopped.x, -4.0f);
  EXPECT_NEAR(stopped.y, 0.0f, 0.05f);
  seconds(1.0f);
  EXPECT_EQ(c->transform()->position(), stopped) << "and waits there";
  // The hole moves on over it.
  for (int i = 0; i < 80; ++i) {
    big->transform()->setPosition(big->transform()->position() - Vec3(0.2f, 0, 0));
    frames(1);
  }
  seconds(3.0f);
  EXPECT_LT(c->transform()->position().y, -5.0f);
  EXPECT_GT(big->score, 0.0f) << "it fell through and was credited to the hole";

  // A hole too small for the next car holds it at its rim; once the hole is gone the car drives on.
  big->transform()->setPosition({0, 0, 80});
  Car* next = car(0, 0, 8.0f);
  next->transform()->setLocalScale({1.7f, 1.2f, 3.6f});
  city::Hole* small = hole(-20, 0, 1.0f);
  seconds(3.0f);
  EXPECT_FALSE(next->isPlay);
  const Vec3 held = next->transform()->position();
  EXPECT_NEAR(held.y, 0.0f, 0.05f);
  for (int i = 0; i < 60; ++i) {
    small->transform()->setPosition(small->transform()->position() + Vec3(0, 0, 0.3f));
    frames(1);
  }
  seconds(1.0f);
  EXPECT_TRUE(next->isPlay);
  EXPECT_GT(next->transform()->position().x, held.x + 5.0f);
}

}  // namespace
