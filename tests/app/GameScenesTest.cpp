/*
 * Tests the registered scenes as a player meets them: their order, the boot from advisory to city
 * menu, the choice of map and the way in from the home scene. Each test loads a scene by name,
 * steps the engine for a stretch of game time and looks at which scene is active and what it
 * holds. The waits are chosen to fall on either side of the scenes' own delays, so changing a
 * delay means changing them too.
 */
#include <gtest/gtest.h>

#include "city/GameMenu.h"
#include "city/Unit.h"
#include "content/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "frontend/MainMenu.h"
#include "tests/common/Fixtures.h"

namespace {

class GameScenes : public ::testing::Test {
 protected:
  // The body runs after all members are constructed, so the in-memory store is already in place
  // when the scenes are registered.
  GameScenes() { start_ = content::registerScenes(e); }
  void run(float seconds) {
    // Advances in steps of 0.05 s; the summed float may round, so the number of steps can be off
    // by one.
    for (float t = 0; t < seconds; t += 0.05f) e.step(0.05f);
  }
  const std::string& scene() { return e.scenes().activeSceneName(); }

  engine::Engine e;
  std::string start_;
  testcommon::QuietLog quiet_;
  testcommon::ScopedMemoryStore store_;
};

TEST_F(GameScenes, TheBuildListPutsTheCityAtIndexTwoAndStartsWithTheAdvisory) {
  EXPECT_EQ(start_, "health");
  const char* order[] = {"health", "game", "city", "Main", "arena", "showcase", "soak"};
  // Stops on a wrong count, so the loop below does not ask for indices that are not there.
  ASSERT_EQ(e.scenes().sceneCount(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(e.scenes().nameOf(i), order[i]);
}

TEST_F(GameScenes, BootGoesFromTheAdvisoryThroughTheLoaderToTheCityMainMenu) {
  e.scenes().loadNow("health");
  run(1.0f);
  EXPECT_EQ(scene(), "health") << "the advisory shows for 3 s outside test mode";
  EXPECT_NE(engine::GameObject::find("RewardNode"), nullptr);
  // Brings the total to about 3.3 s, just past the 3 s advisory. The next 2.3 s likewise outlast
  // the loader.
  run(2.3f);
  EXPECT_EQ(scene(), "game");
  EXPECT_EQ(engine::SettingsStore::current().getString("lang", ""), "zh");
  run(2.3f);
  ASSERT_EQ(scene(), "city");
  run(0.5f);
  ASSERT_NE(frontend::MainMenu::Instance, nullptr);
  EXPECT_TRUE(frontend::MainMenu::Instance->gameObject()->activeInHierarchy());
  ASSERT_NE(city::GameMenu::Instance, nullptr);
  EXPECT_FALSE(city::GameMenu::Instance->gameObject()->activeSelf()) << "the match panel waits for play";
  EXPECT_GT(city::Unit::list.size(), 1500u) << "the selected map is built";
  EXPECT_NE(engine::GameObject::find("map0"), nullptr);
  EXPECT_EQ(engine::GameObject::findGameObjectsWithTag("spawn").size(), 10u);
  // The receiver and the loaders survive the boot; the copies the later scenes bring remove themselves.
  for (const char* name : {"RewardNode", "LoadingManager", "LoadingShow"}) {
    int copies = 0;
    // Adds 1 for each active object of that name; inactive ones are not counted.
    for (const auto& o : e.objects()) copies += o->name() == name && o->activeInHierarchy();
    EXPECT_EQ(copies, 1) << name;
  }
}

// The index is limited only for building: 9 gives map3 and -4 gives map0, while the stored 9 is
// left as it was.
TEST_F(GameScenes, AStoredMapOutsideTheFourBuildsTheNearestAndKeepsTheValue) {
  engine::SettingsStore::current().setInt("mapIndexSelect", 9);
  e.scenes().loadNow("city");
  e.step(0.05f);
  EXPECT_NE(engine::GameObject::find("map3"), nullptr);
  EXPECT_EQ(engine::SettingsStore::current().getInt("mapIndexSelect", 0), 9);
  engine::SettingsStore::current().setInt("mapIndexSelect", -4);
  e.scenes().loadNow("city");
  e.step(0.05f);
  EXPECT_NE(engine::GameObject::find("map0"), nullptr);
}

TEST_F(GameScenes, TheHomeSceneEntersTheCityThroughTheLoader) {
  e.scenes().loadNow("Main");
  e.step(0.05f);
  engine::GameObject* button = engine::GameObject::find("CityButton");
  ASSERT_NE(button, nullptr);
  // Calls the click handler directly, so no pointer input or layout is involved.
  button->getComponent<engine::ui::Button>()->onClick.invoke();
  run(1.0f);
  EXPECT_EQ(scene(), "Main") << "the loader's bar fills for two seconds first";
  // Makes about 2.6 s in total, past the two seconds the bar needs.
  run(1.6f);
  EXPECT_EQ(scene(), "city");
}

}  // namespace
