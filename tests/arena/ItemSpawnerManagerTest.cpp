/*
 * Exercises the item spawner on a stepped engine. A test builds its own spawner, places a player's
 * head where distance matters, runs frames, then compares the spawner's counters with the tagged
 * objects in the scene. Two tests raise the feed count far above the refresh threshold so that no
 * refresh runs, and call the position draw directly.
 */
#include <map>

#include "tests/arena/SnakeCollisionFixture.h"

using namespace engine;
using arena::ItemSpawnerManager;
using arenatest::ContactTest;

namespace {

class ItemSpawnerManagerTest : public ContactTest {
 protected:
  ItemSpawnerManagerTest() {
    // The fixture's quiet spawner goes; each test makes the one it needs.
    e.destroy(spawner->gameObject());
    // The destroy is carried out by a step, so the old spawner is gone before a test adds its own.
    frames(1);
  }
  // The feed count is set before any frame runs, so the first refresh test already sees it.
  ItemSpawnerManager* fresh(Vec3 at = Vec3(0.0f), int feedCount = 0) {
    GameObject* g = GameObject::create("ItemSpawner");
    g->transform()->setPosition(at);
    ItemSpawnerManager* s = g->addComponent<ItemSpawnerManager>();
    s->feedCount = feedCount;
    return s;
  }
  void playerAt(Vec3 at) {
    GameObject* r = GameObject::create("Player");
    r->setTag("Player");
    GameObject* head = GameObject::create("Normal_1_head", r->transform());
    head->transform()->setPosition(at);
    flags()->playerHead = head;
  }
  static std::vector<GameObject*> feed() {
    std::vector<GameObject*> out;
    for (const char* tag : {"Feed1.0", "Feed1.3", "Feed1.7"})
      for (GameObject* g : GameObject::findGameObjectsWithTag(tag)) out.push_back(g);
    return out;
  }
};

TEST_F(ItemSpawnerManagerTest, SceneStartFillsTheArenaWithTwoOverlappingRefreshes) {
  playerAt(Vec3(0.0f));
  ItemSpawnerManager* s = fresh();
  frames(8);
  EXPECT_EQ(logged("道具刷新！"), 2u) << "450 is below 700, so the second frame refreshes again";
  // Traced: 0 is below 700, so 450 are added; 450 is still below, so 900; the third frame finds
  // 900 and stops. Magnets and shields come five per refresh, hence ten.
  EXPECT_EQ(s->feedCount, 900);
  EXPECT_EQ(s->magnetCount, 10);
  EXPECT_EQ(s->shieldCount, 10);
  // The first refresh cancels the newest in the frame the second would place its speed-ups.
  EXPECT_GE(s->speedUpCount, 5);
  EXPECT_LE(s->speedUpCount, 10);
  EXPECT_EQ(static_cast<int>(activeWithTag("SpeedUp")), s->speedUpCount);
  EXPECT_EQ(activeWithTag("Magnet"), 10u);

  const std::vector<GameObject*> all = feed();
  ASSERT_EQ(all.size(), 900u);
  std::map<std::string, int> kinds;
  for (GameObject* g : all) {
    const Vec3 p = g->transform()->position();
    // Head and spawner both sit at the origin here, so one length checks both the keep-clear
    // distance and the disc radius.
    EXPECT_GE(glm::length(p), 35.0f) << "clear of the player's head";
    EXPECT_LE(glm::length(p), 130.0f + 1e-3f) << "inside the spawn disc";
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    ++kinds[g->tag()];
  }
  // An even split gives 300 of each kind with a spread of about 14, so 240 leaves room for chance.
  for (const auto& [tag, n] : kinds) EXPECT_GT(n, 240) << tag << ": kinds are drawn uniformly";
}

TEST_F(ItemSpawnerManagerTest, OneRefreshFromJustBelowTheThreshold) {
  playerAt(Vec3(50.0f, 0.0f, 50.0f));
  ItemSpawnerManager* s = fresh(Vec3(0.0f), 690);
  frames(6);
  EXPECT_EQ(logged("道具刷新！"), 1u);
  // 690 + 450 = 1140, which is above 700, so no second refresh follows.
  EXPECT_EQ(s->feedCount, 1140);
  EXPECT_EQ(s->magnetCount, 5);
  EXPECT_EQ(s->shieldCount, 5);
  EXPECT_EQ(s->speedUpCount, 5);
  // Eating lowers the count; power-ups are never limited and pile up with every refresh.
  s->feedCount = 699;
  frames(6);
  EXPECT_EQ(s->feedCount, 1149);
  EXPECT_EQ(activeWithTag("Shield"), 10u);
}

TEST_F(ItemSpawnerManagerTest, TheRefreshTestRunsWhilePausedAndSkipsEmptyKinds) {
  ItemSpawnerManager* s = fresh();
  s->feedItemCount = 10;
  s->magnetItemCount = 0;
  s->shieldItemCount = -3;
  s->speedUpItemCount = 1;
  Time::setTimeScale(0.0f);
  frames(3);
  // The time scale is zero, yet three frames give 3 x 10 feed, as the test goes by frames and not
  // by elapsed game time.
  EXPECT_EQ(s->feedCount, 30) << "one refresh per frame while below the threshold";
  EXPECT_EQ(s->magnetCount, 0);
  EXPECT_EQ(s->shieldCount, 0);
  EXPECT_EQ(activeWithTag("Magnet") + activeWithTag("Shield"), 0u);
}

TEST_F(ItemSpawnerManagerTest, KeepClearGivesUpAfterTwentyDrawsAndCentresOnTheSpawner) {
  const Vec3 centre(300.0f, 2.0f, -40.0f);
  playerAt(centre);
  ItemSpawnerManager* s = fresh(centre, 1000000);
  frames(1);
  // A disc smaller than the keep-clear distance: no draw can pass, the 21st is taken untested.
  s->spawnRadius = 10.0f;
  for (int i = 0; i < 200; ++i) {
    const Vec3 p = s->GetRandomPositionWithDistanceCheck(35.0f);
    EXPECT_LE(glm::length(p - centre), 10.0f + 1e-3f);
    EXPECT_FLOAT_EQ(p.y, centre.y);
  }
  // With room to spare every point keeps clear.
  s->spawnRadius = 130.0f;
  // About 7% of the disc lies within 35 of the head, so twenty failed draws in a row practically
  // never happen and the untested draw is not reached.
  for (int i = 0; i < 500; ++i)
    EXPECT_GE(glm::length(s->GetRandomPositionWithDistanceCheck(35.0f) - centre), 35.0f);
}

TEST_F(ItemSpawnerManagerTest, WithoutAPlayersHeadItemsGoAnywhereInTheDisc) {
  ItemSpawnerManager* s = fresh(Vec3(0.0f), 1000000);
  frames(1);
  int inside = 0;
  for (int i = 0; i < 400; ++i)
    if (glm::length(s->GetRandomPositionWithDistanceCheck(35.0f)) < 35.0f) ++inside;
  // (35 / 130)^2 of the disc: about 29 of 400.
  EXPECT_GT(inside, 10);
  // The upper bound also tells area-uniform draws from radius-uniform ones: the latter would put
  // 35 / 130, or about 108 of 400, inside.
  EXPECT_LT(inside, 60);
}

}  // namespace
