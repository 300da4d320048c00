/*
 * Checks the map panel and its random reward against an in-memory store, and the random draw on
 * its own. build() defines the city templates, builds the panel, counts its two callbacks and
 * opens it. Keys "map0" to "map3" hold 1 for an unlocked map, while "mapIndexSelect" holds the
 * chosen one. Pressing a cell therefore either unlocks its map or swaps the city, depending on the
 * store.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "frontend/MapMenu.h"
#include "frontend/MapWidgets.h"
#include "frontend/UnlockRegister.h"
#include "tests/common/Fixtures.h"
#include "tests/frontend/MenuTestUtil.h"

namespace {

using frontend::MapCell;
using frontend::MapMenu;

// The map panel over four stand-in cities (empty objects built from templates "city0" ... "city3").
class Maps : public frontendtest::MenuTest {
 protected:
  void build() {
    for (int m = 0; m < 4; ++m)
      e.templates().define("city" + std::to_string(m), [] { return engine::GameObject::create("city"); });
    parts = frontend::buildMapMenu(canvas, {}, {"city0", "city1", "city2", "city3"}, {"a", "b", "c", "d"});
    // Hooked up before the first frame, because the start already builds a city and calls
    // clearEdibles; later counts include that call.
    parts.menu->clearEdibles = [this] { ++cleared; };
    parts.menu->refreshModes = [this] { ++modeRefreshes; };
    frames(1);
    parts.menu->OpenMenu();
    frames(1);
  }
  MapCell& cell(int i) { return *parts.menu->cells[static_cast<std::size_t>(i)]; }
  bool badge(int i) { return cell(i).videoIcon->activeSelf(); }
  bool marked(int i) { return cell(i).checkImage->activeSelf(); }
  int cities() {
    int n = 0;
    // Counts live cities by name, "map" plus one character. A replaced city stays in the object
    // list for a while, so those marked for destruction are skipped.
    for (const auto& o : e.objects())
      if (!o->isDestroyRequested() && o->name().rfind("map", 0) == 0 && o->name().size() == 4) ++n;
    return n;
  }

  frontend::MapMenuParts parts;
  int cleared = 0;
  int modeRefreshes = 0;
};

TEST_F(Maps, AFreshProfileBuildsMapZeroAndOffersTheOthersForAVideo) {
  build();
  EXPECT_EQ(parts.menu->builtMap(), 0);
  ASSERT_TRUE(parts.menu->mapObject);
  EXPECT_EQ(parts.menu->mapObject->name(), "map0");
  EXPECT_EQ(store().getInt("map0", 0), 1);
  EXPECT_FALSE(badge(0));
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(badge(i)) << i;
  EXPECT_TRUE(marked(0));
  EXPECT_FALSE(marked(1));
  // Cell numbers are shown from one, so index 2 reads "3".
  EXPECT_EQ(cell(2).message->text(), "3");
  EXPECT_EQ(hostStates(10), 1u);
}

TEST_F(Maps, ALockedMapUnlocksByVideoWithoutBeingChosen) {
  build();
  cell(2).press();
  frames(1);
  EXPECT_EQ(store().getInt("map2", 0), 1);
  EXPECT_FALSE(badge(2));
  // The default of -1 shows that the key was not written.
  EXPECT_EQ(store().getInt("mapIndexSelect", -1), -1) << "not selected";
  EXPECT_EQ(parts.menu->builtMap(), 0);
  EXPECT_EQ(cleared, 1) << "only the start built a city";
}

TEST_F(Maps, AnUnlockedMapSwapsTheCityAtOnce) {
  store().setInt("map3", 1);
  build();
  // Kept raw to inspect the old city after the swap; destruction is only requested by then, so it
  // must be read before the next frame.
  engine::GameObject* old = parts.menu->mapObject.get();
  cell(3).press();
  EXPECT_EQ(store().getInt("mapIndexSelect", -1), 3);
  EXPECT_EQ(store().getInt("mapScrollerIndex", -1), 3);
  EXPECT_TRUE(old->isDestroyRequested());
  EXPECT_EQ(parts.menu->mapObject->name(), "map3");
  EXPECT_EQ(cleared, 2) << "the edible registry is emptied with the old city";
  EXPECT_EQ(modeRefreshes, 1);
  frames(1);
  EXPECT_EQ(cities(), 1);
  EXPECT_TRUE(marked(3));
  EXPECT_FALSE(marked(0));
  cell(3).press();
  EXPECT_EQ(cleared, 2) << "choosing the built map again keeps its city";
}

TEST_F(Maps, AStoredMapNumberOutsideTheMapsBuildsTheNearestAndStaysStored) {
  // 42 lies above the last map, so map 3 is built.
  store().setInt("mapIndexSelect", 42);
  build();
  EXPECT_EQ(parts.menu->builtMap(), 3);
  EXPECT_TRUE(marked(3));
  EXPECT_EQ(store().getInt("mapIndexSelect", 0), 42);
}

TEST_F(Maps, TheRandomRewardUnlocksALockedMapAndHidesWhenNoneIsLeft) {
  store().setInt("map1", 1);
  store().setInt("map3", 1);
  build();
  // The start unlocks map 0, and 1 and 3 are stored as unlocked, which leaves map 2.
  ASSERT_EQ(parts.reward->listMap.size(), 1u);
  EXPECT_EQ(parts.reward->listMap[0].id, "map2");
  parts.reward->GetRandomMap();
  EXPECT_EQ(store().getInt("map2", 0), 1);
  EXPECT_TRUE(parts.reward->listMap.empty());
  EXPECT_FALSE(parts.reward->gameObject()->activeSelf());
}

TEST_F(Maps, ADrawOfAMapUnlockedOnItsCellChangesNothing) {
  store().setInt("map1", 1);
  store().setInt("map3", 1);
  build();
  cell(2).press();  // unlocked by its own video after the reward listed it
  // The reward's list dates from its start, so the draw meets an entry that is already unlocked
  // and leaves the list as it is.
  parts.reward->GetRandomMap();
  EXPECT_EQ(loggedExactly("已获得该地图"), 1u);
  EXPECT_EQ(parts.reward->listMap.size(), 1u) << "the entry stays";
  EXPECT_TRUE(parts.reward->gameObject()->activeSelf());
}

TEST_F(Maps, WithEveryMapUnlockedTheRewardHidesAtStart) {
  for (const char* k : {"map1", "map2", "map3"}) store().setInt(k, 1);
  build();
  EXPECT_FALSE(parts.reward->gameObject()->activeSelf());
}

TEST(RandomUnlock, DrawsUniformlyAmongTheLockedEntries) {
  engine::Engine e;
  const testcommon::ScopedMemoryStore store;
  engine::Random::seed(5);
  int hits[3] = {};
  for (int round = 0; round < 300; ++round) {
    std::vector<frontend::UnlockRegister> list = frontend::stillLocked({"a", "b", "c"});
    ASSERT_EQ(list.size(), 3u);
    const int i = frontend::drawRandomUnlock(list, "already");
    ASSERT_GE(i, 0);
    ++hits[i];
    // Locks the entries again, as each draw unlocks one and the next round needs all three.
    for (const char* k : {"a", "b", "c"}) engine::SettingsStore::current().setInt(k, 0);
  }
  // About 100 hits each are expected with a standard deviation near 8, so 60 leaves ample room.
  for (int h : hits) EXPECT_GT(h, 60) << "each of three entries is drawn about a third of the time";
}

}  // namespace
