#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "city/Car.h"
#include "city/GameMenu.h"
#include "city/GameReward.h"
#include "city/Hole.h"
#include "city/Unit.h"
#include "content/CityPlayOptions.h"
#include "content/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "tests/common/Fixtures.h"

namespace {

// A whole city match as `gobble --headless --autoplay --scene city --mode 0 --seconds 140` plays it,
// in-process on an in-memory store: the menus are pressed, the player's hole steers like a bot, and
// what the match leaves in the saved progress is what a player would find.
class CityMatch : public ::testing::Test {
 protected:
  CityMatch() {
    content::CityPlayOptions& o = content::CityPlayOptions::current();
    saved_ = o;
    o.autoplay = true;
    o.mode = 0;
    o.lengthIndex.reset();
    report_ = std::filesystem::temp_directory_path() / ("gobble-e2e-" + std::to_string(::getpid()) + ".json");
    o.reportFile = report_.string();
  }
  ~CityMatch() override {
    content::CityPlayOptions::current() = saved_;
    std::filesystem::remove(report_);
  }

  // Plays `seconds` of game time at the headless frame step; returns the wall time it took.
  double play(engine::Engine& e, double seconds) {
    const auto start = std::chrono::steady_clock::now();
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
      e.step(1.0f / 60.0f);
      if (city::GameMenu* m = city::GameMenu::Instance; m && m->isGameDone && !done_) {
        done_ = true;
        playerScore_ = m->playerHole() ? m->playerHole()->score : -1.0f;
        holes_ = static_cast<int>(city::Hole::InstanceArray.size());
        carsLeft_ = cars(e);
      }
      if (carsAtStart_ < 0 && city::GameMenu::Instance && city::GameMenu::Instance->isStartGame) {
        carsAtStart_ = cars(e);
        driving_ = static_cast<int>(e.findObjectsOfType<city::Car>().size());
      }
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  testcommon::QuietLog quiet_;
  testcommon::ScopedMemoryStore store_;
  content::CityPlayOptions saved_;
  std::filesystem::path report_;
  bool done_ = false;
  float playerScore_ = -1.0f;
  int holes_ = 0;
  // The map's cars on the edible-object registry: the parked ones by kind, the driving ones by their Car.
  static int cars(engine::Engine& e) {
    int n = static_cast<int>(e.findObjectsOfType<city::Car>().size());
    for (city::Unit* u : city::Unit::list) {
      const std::string& kind = u->gameObject()->name();
      n += kind == "car" || kind == "taxi" || kind == "van" || kind == "truck" || kind == "bus";
    }
    return n;
  }
  int carsAtStart_ = -1, carsLeft_ = -1, driving_ = 0;
};

TEST_F(CityMatch, AutoplayPlaysOneWholeMatchAndSavesItsResult) {
  engine::Random::seed(7);
  city::GameReward::boostsTaken = {};
  engine::Engine e;
  content::registerScenes(e);
  e.scenes().loadNow("city");
  const double wall = play(e, 140.0);
  std::printf("[ match ] 140 s of game time in %.2f s of wall time (%.1fx real time), %d holes\n", wall,
              140.0 / wall, holes_);

  ASSERT_TRUE(done_) << "the match must end within 140 s";
  engine::SettingsStore& s = engine::SettingsStore::current();
  EXPECT_EQ(s.getInt("gameDoneCount", 0), 1);
  EXPECT_GT(playerScore_, 0.0f) << "the autopiloted player's hole eats";
  EXPECT_FLOAT_EQ(s.getFloat("0-bestScore-0", 0.0f), playerScore_);
  EXPECT_FLOAT_EQ(s.getFloat("0-levelSumScore", 0.0f), playerScore_);
  EXPECT_GT(s.getFloat("levelSumScore", 0.0f), 0.0f);
  const int coins = s.getInt("Coins", 0);
  EXPECT_GE(coins, 50);
  EXPECT_LE(coins, 99);
  EXPECT_GE(holes_, 7);
  EXPECT_LE(holes_, 8);
  // The holes swallow driving cars, and the player takes boosts now and then.
  std::printf(
      "[ match ] %d of %d cars swallowed (%d driving); boosts taken: %d speed, %d invincible, %d grow\n",
      carsAtStart_ - carsLeft_, carsAtStart_, driving_, city::GameReward::boostsTaken[0],
      city::GameReward::boostsTaken[1], city::GameReward::boostsTaken[2]);
  EXPECT_GE(driving_, 12);
  EXPECT_GT(carsAtStart_ - carsLeft_, 0);
  for (int taken : city::GameReward::boostsTaken) EXPECT_GT(taken, 0);

  // What the genre needs of a whole match: buildings fall, holes eat holes, the player's hole grows.
  std::ifstream in(report_);
  const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(r.is_object()) << "the match report is written at game end";
  EXPECT_EQ(r["mode"], 0);
  EXPECT_GE(r["swallowed"]["building"].get<int>(), 1);
  EXPECT_GE(r["swallowed"]["car"].get<int>(), 1);
  int boosts = 0;
  for (const auto& [kind, n] : r["boosts"].items()) boosts += n.get<int>();
  EXPECT_GE(boosts, 1) << "the autoplayed player takes boosts";
  int eaten = 0;
  double playerWidth = 0.0;
  for (const auto& h : r["holes"]) {
    eaten += h["kills"].get<int>();
    if (h["player"].get<bool>()) playerWidth = h["width"].get<double>();
  }
  EXPECT_GE(eaten, 1) << "at least one hole is covered and eaten";
  EXPECT_GT(playerWidth, 10.0);
  EXPECT_EQ(r["holes"].size(), static_cast<std::size_t>(holes_));
}

}  // namespace
