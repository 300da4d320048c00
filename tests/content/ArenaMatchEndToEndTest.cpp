#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "arena/GameManager.h"
#include "arena/ItemSpawnerManager.h"
#include "arena/LeaderboardManager.h"
#include "content/ArenaAutoplay.h"
#include "content/ArenaPlayOptions.h"
#include "content/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/RenderScene.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "tests/common/Fixtures.h"

namespace {

// A whole arena match as `gobble --headless --autoplay --scene arena` plays it, in-process on an
// in-memory store: the offers and the revive are taken, the player's snake seeks feed, and what the
// match leaves in the profile is what a player would find.
class ArenaMatch : public ::testing::Test {
 protected:
  ArenaMatch() {
    saved_ = content::ArenaPlayOptions::current();
    content::ArenaPlayOptions::current().autoplay = true;
  }
  ~ArenaMatch() override { content::ArenaPlayOptions::current() = saved_; }

  testcommon::QuietLog quiet_;
  testcommon::ScopedMemoryStore store_;
  content::ArenaPlayOptions saved_;
};

TEST_F(ArenaMatch, AutoplayPlaysOneWholeMatchAndPaysItsCoins) {
  engine::Random::seed(11);
  engine::Engine e;
  // As the headless app runs: nothing is drawn, so nothing is culled for drawing.
  e.system<engine::RenderScene>().setCullEachFrame(false);
  content::registerScenes(e);
  e.scenes().loadNow("arena");

  // The menu, the offers' pauses (real time) and 80 s of match fit in 100 s.
  const auto start = std::chrono::steady_clock::now();
  double matchStartedAt = -1.0, matchWall = 0.0;
  auto matchClock = start;
  float level = -1.0f;
  bool win = false;
  int frames = 0;
  for (; frames < 100 * 60; ++frames) {
    e.step(1.0f / 60.0f);
    arena::GameManager* gm = arena::GameManager::instance;
    ASSERT_NE(gm, nullptr);
    if (gm->isGameStart && matchStartedAt < 0.0) {
      matchStartedAt = frames / 60.0;
      matchClock = std::chrono::steady_clock::now();
    }
    if (gm->isGameOver) {
      matchWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - matchClock).count();
      win = gm->isWin;
      level = arena::LeaderboardManager::instance->leaderboard.at("玩家");
      break;
    }
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "[ arena ] %d frames (%.1f s of game steps) in %.2f s of wall time (%.1fx real time); the match "
      "itself %.2f s of wall time; %s at level %.1f\n",
      frames, frames / 60.0, wall, frames / 60.0 / wall, matchWall, win ? "won" : "lost", level);

  ASSERT_GE(matchStartedAt, 0.0) << "autoplay presses start";
  ASSERT_GT(level, 0.0f) << "the match ends within 100 s";
  auto* autoplay = e.findObjectOfType<content::ArenaAutoplay>();
  ASSERT_NE(autoplay, nullptr);
  // The coin offer of the menu and the level offer at the start are both taken.
  EXPECT_GE(autoplay->offersAccepted(), 2);
  EXPECT_GE(level, 21.0f) << "the level offer's 20 levels and some feed";

  engine::SettingsStore& s = engine::SettingsStore::current();
  const int S = static_cast<int>(std::trunc(level));
  // A fresh profile's 1 coin, the menu offer's 5000 and the payout from the final level.
  EXPECT_EQ(s.getInt("coin", 0), 1 + 5000 + (win ? 4 : 2) * S);
  EXPECT_EQ(s.getInt("bestScore", 0), S);
  EXPECT_TRUE(engine::Log::contains("Game Over!"));

  // The spawner kept the arena stocked all along.
  auto* spawner = e.findObjectOfType<arena::ItemSpawnerManager>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_GE(spawner->feedCount, arena::ItemSpawnerManager::kRefreshThreshold);
}

}  // namespace
