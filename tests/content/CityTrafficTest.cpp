/*
 * Builds city maps straight from CityMaps, without loading a scene, and steps the engine at 0.02 s
 * to watch the cars drive. A car's waypointIndex sorts it: 0 is a car that loops, and a higher
 * number is one that makes a single run. The first test drives each map with no match present and
 * compares positions before and after. The second adds a GameMenu and sets its isStartGame flag to
 * release the single-run cars.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "city/Car.h"
#include "city/GameMenu.h"
#include "city/Traffic.h"
#include "city/Unit.h"
#include "content/CityMaps.h"
#include "content/CityTraffic.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "tests/common/Fixtures.h"

namespace {

using engine::Vec3;

// Unit::list is static and outlasts the engine that each test creates locally, so the units are
// reset after a test, once that engine is gone.
class CityTraffic : public ::testing::Test {
 protected:
  CityTraffic() { engine::Log::setConsole(false); }
  ~CityTraffic() override { city::Unit::MainReset(); }
  testcommon::ScopedMemoryStore store_;
};

// Every map's cars drive their loops for a while without touching anything: the parked city stays
// where it was, no car is knocked off its lane or tipped over, and every loop car got somewhere.
TEST_F(CityTraffic, EveryMapDrivesItsStreetsWithoutATouch) {
  for (int m = 0; m < content::CityMaps::kCount; ++m) {
    SCOPED_TRACE("map " + std::to_string(m));
    engine::Engine e;
    // The previous map's engine has been destroyed by now, so the static unit state is reset
    // before the next map fills it.
    city::Unit::MainReset();
    ASSERT_NE(content::CityMaps::build(m), nullptr);
    e.step(0.02f);
    std::vector<city::Car*> loopCars, oneShots;
    for (city::Car* c : e.findObjectsOfType<city::Car>())
      (c->waypointIndex == 0 ? loopCars : oneShots).push_back(c);
    EXPECT_GE(loopCars.size(), 12u);
    EXPECT_GE(oneShots.size(), 1u);
    // Map 2 is the small one and needs just one loop.
    EXPECT_GE(e.findObjectsOfType<city::Traffic>().size(), m == 2 ? 1u : 4u)
        << "several loops on the larger maps";
    bool anyAir = false;
    for (city::Car* c : oneShots) anyAir |= c->isAir;
    EXPECT_EQ(anyAir, m == 1) << "the harbour's one-shot cars jump";

    std::vector<Vec3> props, start;
    // Positions are stored without their units. The later pass pairs them up by walking the same
    // list in the same order, so a unit added or removed in between would shift the pairs.
    for (city::Unit* u : city::Unit::list)
      if (!u->gameObject()->getComponent<city::Car>()) props.push_back(u->transform()->position());
    for (city::Car* c : loopCars) start.push_back(c->transform()->position());
    // Sampled twice, so that a car that happens to be back at its start after whole laps still shows.
    std::vector<Vec3> middle;
    // 450 steps of 0.02 s make 9 s; the 550 steps after the sample add 11 s, for 20 s in all.
    for (int i = 0; i < 9 * 50; ++i) e.step(0.02f);
    for (city::Car* c : loopCars) middle.push_back(c->transform()->position());
    for (int i = 0; i < 11 * 50; ++i) e.step(0.02f);

    std::size_t k = 0, moved = 0;
    for (city::Unit* u : city::Unit::list)
      if (!u->gameObject()->getComponent<city::Car>())
        moved += glm::distance(props[k++], u->transform()->position()) > 1e-4f;
    EXPECT_EQ(moved, 0u);
    for (std::size_t i = 0; i < loopCars.size(); ++i) {
      engine::Transform* t = loopCars[i]->transform();
      EXPECT_TRUE(loopCars[i]->pathTween.isActive());
      EXPECT_NEAR(t->position().y, 0.0f, 0.05f) << loopCars[i]->gameObject()->name();
      // An up vector of 0.99 allows a tilt of about 8 degrees.
      EXPECT_GT(t->up().y, 0.99f) << "upright";
      // Adds the straight distances of both legs. A car that ends where it began but was 6 units
      // away at the sample scores 6 + 6 = 12 and passes.
      EXPECT_GT(glm::distance(start[i], middle[i]) + glm::distance(middle[i], t->position()), 10.0f)
          << loopCars[i]->gameObject()->name();
    }
  }
}

// The one-shot cars wait in the margin for the match, and the harbour's land on the street after
// their jump, one behind the other.
TEST_F(CityTraffic, OneShotCarsComeInOnceTheMatchRuns) {
  engine::Engine e;
  city::Unit::MainReset();
  // The map choice is stored before the GameMenu is created, and it matches the map built on the
  // next line.
  engine::SettingsStore::current().setInt("mapIndexSelect", 1);
  ASSERT_NE(content::CityMaps::build(1), nullptr);
  auto* match = engine::GameObject::create("match")->addComponent<city::GameMenu>();
  e.step(0.02f);
  match->gameObject()->setActive(true);
  std::vector<city::Car*> shots;
  for (city::Car* c : e.findObjectsOfType<city::Car>())
    if (c->waypointIndex > 0) shots.push_back(c);
  ASSERT_EQ(shots.size(), 4u);
  const Vec3 waiting = shots[0]->transform()->position();
  // Two seconds pass with isStartGame unset, and the first car must not move at all: the
  // comparison below is exact.
  for (int i = 0; i < 100; ++i) e.step(0.02f);
  EXPECT_EQ(shots[0]->transform()->position(), waiting) << "no match yet";
  match->isStartGame = true;
  // Allows 23 s for all four cars to start, jump and finish their paths.
  for (int i = 0; i < 23 * 50; ++i) e.step(0.02f);
  std::vector<float> z;
  for (city::Car* c : shots) {
    EXPECT_FALSE(c->pathTween.isActive()) << "every path is done";
    EXPECT_NEAR(c->transform()->position().y, 0.0f, 0.2f) << "landed";
    z.push_back(c->transform()->position().z);
    const float yaw = engine::MathUtil::eulerAngles(c->transform()->rotation()).y;
    // The heading is checked only for the cars numbered 3 and up; the others have no expected yaw
    // here.
    if (c->waypointIndex >= 3) {
      EXPECT_NEAR(yaw, 180.0f, 1.0f);
    }
  }
  // Each car must stop more than 4 units lower in z than the one before: after a car at 20, the
  // next has to be below 16.
  for (std::size_t i = 1; i < z.size(); ++i)
    EXPECT_LT(z[i], z[i - 1] - 4.0f) << "each lands short of the one before";
}

}  // namespace
