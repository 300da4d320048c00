/*
 * Plays the city scene's menus through scripted presses and checks the results in the settings
 * store, in the scene and on the player's hole. A test first puts any coins it needs into the
 * store, then loads the scene, then runs a script against the engine's frame clock. The outcome is
 * read only after the run, together with the list of presses that failed. The play options are a
 * shared global that the fixture resets and later restores.
 */
#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "app/ScriptedInput.h"
#include "city/GameMenu.h"
#include "city/Hole.h"
#include "city/MapBounds.h"
#include "city/Unit.h"
#include "content/CityPalette.h"
#include "content/CityPlayOptions.h"
#include "content/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "tests/common/Fixtures.h"

namespace {

// The city scene driven by an input script, as `gobble --headless --scene city --script FILE` runs it,
// on an in-memory store.
class PanelScript : public ::testing::Test {
 protected:
  // The options are copied before they are reset, so the destructor can hand later tests the
  // values they had. The fixed seed makes random choices repeat from run to run.
  PanelScript() {
    saved_ = content::CityPlayOptions::current();
    content::CityPlayOptions::current() = content::CityPlayOptions{};
    engine::Random::seed(11);
  }
  ~PanelScript() override { content::CityPlayOptions::current() = saved_; }
  engine::SettingsStore& store() { return engine::SettingsStore::current(); }

  void load() {
    content::registerScenes(e);
    e.scenes().loadNow("city");
  }
  // Plays the script until `until` seconds of frame time, or until `done` holds.
  void run(const std::string& script, double until, const std::function<bool()>& done = {}) {
    // The assertion leaves only this function, not the calling test. A script that fails to parse
    // therefore never reaches the player, and on a first run failures() would have nothing to
    // read.
    app::InputScript s = app::InputScript::parse(script);
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    player_.emplace(std::move(s.actions));
    // The clock is not reset between runs, so a second script in the same test must use times
    // later than the end of the first. `until` is likewise an absolute time, not a length.
    while (e.clock().unscaledTime < until) {
      // Input goes in before the step so that the frame about to run sees it.
      player_->beforeFrame(e.clock().unscaledTime);
      e.step(1.0f / 60.0f);
      if (done && done()) break;
    }
  }
  // Needs an earlier run(), because the player is created there. A later run replaces the player
  // and its failures with it.
  const std::vector<std::string>& failures() const { return player_->failures(); }

  engine::Engine e;

 private:
  testcommon::QuietLog quiet_;
  testcommon::ScopedMemoryStore store_;
  content::CityPlayOptions saved_;
  std::optional<app::ScriptPlayer> player_;
};

TEST_F(PanelScript, TheShopBuysSpeedWithCoins) {
  // Coins are stored before the scene loads, so the shop finds them however early it reads the
  // balance.
  store().setInt("Coins", 300);
  load();
  run("0.5 press 商店\n1 press SpeedButton\n1.5 press 返回\n", 2.5);
  EXPECT_TRUE(failures().empty()) << failures().front();
  EXPECT_EQ(store().getInt("SpeedLevel", 0), 1);
  EXPECT_EQ(store().getInt("Coins", 0), 200) << "level 1 of Speed costs its base price, 100";
}

TEST_F(PanelScript, AnUnlockedColourIsChosenAndTheNextMatchPlaysIt) {
  load();
  // The same cell is pressed twice because the first press only unlocks it and the second selects
  // it. The 20 s limit is an upper bound; the run ends on the first frame in which the match has
  // started.
  run("0.5 press 颜色\n"
      "1 press ColourCell3\n"    // scrolls the list on
      "1.5 press ColourCell4\n"  // locked: a video unlocks it
      "2 press ColourCell4\n"    // chosen
      "2.5 press 返回\n"
      "3 press 开始游戏\n",
      20.0, [] { return city::GameMenu::Instance && city::GameMenu::Instance->isStartGame; });
  EXPECT_TRUE(failures().empty()) << failures().front();
  EXPECT_EQ(store().getInt("2291FFFF", 0), 1);
  EXPECT_EQ(store().getInt("skinIndexSelect", 0), 4);
  ASSERT_TRUE(city::GameMenu::Instance && city::GameMenu::Instance->isStartGame);
  const city::Hole* player = city::GameMenu::Instance->playerHole();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->colorIndex, 4);
  // Compares the colour actually drawn with the palette entry, so a stored index that never
  // reached the hole would be caught.
  EXPECT_EQ(player->circleImage->material().color, content::CityPalette::colors()[4]);
}

TEST_F(PanelScript, TheTexturedSkinShopSellsASkinAndTheHoleWearsIt) {
  store().setInt("Coins", 600);
  load();
  // The first press on the card buys and the second one wears it. Both panels are then closed,
  // inner one first, so that the start button can be reached.
  run("0.5 press 颜色\n1 press 皮肤商店\n1.5 press SkinCard4\n2 press SkinCard4\n2.5 press "
      "SkinShopCloseButton\n"
      "3 press SkinCloseButton\n3.5 press 开始游戏\n",
      20.0, [] { return city::GameMenu::Instance && city::GameMenu::Instance->isStartGame; });
  EXPECT_TRUE(failures().empty()) << failures().front();
  // 600 - 500 = 100: the second press on the owned card must not charge again.
  EXPECT_EQ(store().getInt("Coins", 0), 100);
  EXPECT_EQ(store().getInt("Skin4", 0), 1);
  EXPECT_EQ(store().getInt("SelectSkinIndex", -1), 4);
  ASSERT_TRUE(city::GameMenu::Instance && city::GameMenu::Instance->isStartGame);
  // Texture names count from 1 while the card index counts from 0, so card 4 wears skins/5.
  EXPECT_EQ(city::GameMenu::Instance->playerHole()->circleImage->material().texture, "skins/5");
}

TEST_F(PanelScript, AMapUnlockedByVideoAndChosenIsTheCityTheNextMatchPlays) {
  load();
  // No start press here: the city is already swapped while the map panel is open, which the checks
  // below rely on.
  run("0.5 press 地图\n1 press MapCell2\n1.5 press MapCell2\n", 2.0);
  EXPECT_TRUE(failures().empty()) << failures().front();
  EXPECT_EQ(store().getInt("map2", 0), 1);
  EXPECT_EQ(store().getInt("mapIndexSelect", 0), 2);
  EXPECT_EQ(engine::GameObject::find("map0"), nullptr) << "the old city is gone";
  ASSERT_NE(engine::GameObject::find("map2"), nullptr);
  // Without this check an empty registry would let the loop below pass without testing anything.
  ASSERT_FALSE(city::Unit::list.empty());
  // Climbs from each object to its topmost ancestor, whose name tells which city it belongs to.
  for (const city::Unit* u : city::Unit::list) {
    const engine::Transform* t = u->transform();
    while (t->parent()) t = t->parent();
    ASSERT_EQ(t->gameObject()->name(), "map2") << "the edible registry holds only the new city's objects";
  }
  // The clock stands at about 2 s after the first run, so this script starts at 2.5.
  run("2.5 press 返回\n3 press 开始游戏\n", 20.0,
      [] { return city::GameMenu::Instance && city::GameMenu::Instance->isStartGame; });
  EXPECT_TRUE(failures().empty()) << failures().front();
  ASSERT_TRUE(city::GameMenu::Instance && city::GameMenu::Instance->isStartGame);
  ASSERT_NE(city::MapBounds::Instance, nullptr);
  EXPECT_EQ(city::MapBounds::Instance->gameObject()->name(), "map2");
  city::MapBounds::Box box{};
  ASSERT_TRUE(city::MapBounds::Instance->box(box));
  // The start position must lie inside the new city's bounds on the ground plane; height is not
  // compared.
  const engine::Vec3 at = city::GameMenu::Instance->playerHole()->transform()->position();
  EXPECT_TRUE(at.x >= box.xMin && at.x <= box.xMax && at.z >= box.zMin && at.z <= box.zMax);
}

TEST_F(PanelScript, APressThatCannotReachItsTargetFailsNamingWhatWasOnScreen) {
  load();
  // The open shop lies over the start button, so the second press finds its target but cannot
  // reach it.
  run("0.5 press 商店\n1 press 开始游戏\n", 1.5);
  // One failure, not two: opening the shop worked. The message must carry the script line, the
  // target, the reason and what could be seen instead.
  ASSERT_EQ(failures().size(), 1u);
  const std::string& f = failures()[0];
  EXPECT_NE(f.find("line 2"), std::string::npos) << f;
  EXPECT_NE(f.find("\"开始游戏\""), std::string::npos) << f;
  EXPECT_NE(f.find("covered"), std::string::npos) << f;
  EXPECT_NE(f.find("on screen: \"返回\""), std::string::npos) << f;
}

}  // namespace
