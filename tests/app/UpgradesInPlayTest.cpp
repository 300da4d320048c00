/*
 * Starts real city matches with all five upgrades stored at one level and checks what they do to
 * the hole and the match clock. The levels go into the store first, then the scene loads and
 * frames are stepped until play begins, so the upgrades take effect along the same path as in the
 * game. Autoplay gets the match going, after which the test takes over the hole.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/ScriptedInput.h"
#include "city/GameMenu.h"
#include "city/Hole.h"
#include "city/Unit.h"
#include "content/CityPlayOptions.h"
#include "content/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "tests/common/Fixtures.h"

namespace {

// A city match started from the main menu with every upgrade at the levels given, stopped when play
// begins.
class UpgradesInPlay : public ::testing::Test {
 protected:
  // Resets the shared options to defaults before switching autoplay on, so nothing set by another
  // test leaks in; the destructor puts the old values back.
  UpgradesInPlay() {
    engine::Log::setConsole(false);
    saved_ = content::CityPlayOptions::current();
    content::CityPlayOptions::current() = content::CityPlayOptions{};
    content::CityPlayOptions::current().autoplay = true;  // presses play; the hole is steered below
    engine::Random::seed(4);
  }
  ~UpgradesInPlay() override { content::CityPlayOptions::current() = saved_; }
  // Returns the player's hole one frame into play, or null when no match starts within 20 s of
  // frame time, so callers must check it.
  city::Hole* startMatch(int level) {
    for (const char* k : {"SpeedLevel", "BiggerLevel", "MagnetLevel", "UnmatchedLevel", "MoreTimeLevel"})
      engine::SettingsStore::current().setInt(k, level);
    content::registerScenes(e);
    e.scenes().loadNow("city");
    for (int i = 0; i < 60 * 20; ++i) {
      e.step(1.0f / 60.0f);
      if (city::GameMenu* m = city::GameMenu::Instance; m && m->isStartGame) {
        // One more frame lets the hole run its own first update before anyone measures it. It may
        // eat something in that frame, which is why speed is checked as a range at level zero.
        e.step(1.0f / 60.0f);
        city::Hole* h = m->playerHole();
        // From here on the hole moves only as the test places it.
        if (h) h->autopilot = false;
        return h;
      }
    }
    return nullptr;
  }
  engine::Engine e;

 private:
  testcommon::ScopedMemoryStore store_;
  content::CityPlayOptions saved_;
};

TEST_F(UpgradesInPlay, LevelZeroChangesNothing) {
  city::Hole* h = startMatch(0);
  ASSERT_NE(h, nullptr);
  // The unimproved values are the base for the next test: 120 s, width 1 and speed about 11.
  EXPECT_FLOAT_EQ(city::GameMenu::Instance->gameTime, 120.0f);
  EXPECT_FLOAT_EQ(h->transform()->localScale().x, 1.0f);
  EXPECT_FALSE(h->noKilledSwitch);
  EXPECT_GT(h->speed, 10.99f);
  EXPECT_LT(h->speed, 11.5f) << "only what it ate in its first frame";
}

TEST_F(UpgradesInPlay, TheTopLevelsMakeTheHoleFasterWiderSafeForAWhileAndTheMatchLonger) {
  city::Hole* h = startMatch(6);
  ASSERT_NE(h, nullptr);
  city::GameMenu* m = city::GameMenu::Instance;
  // 30 s more than the 120 s of an unimproved match.
  EXPECT_FLOAT_EQ(m->gameTime, 150.0f);
  EXPECT_NEAR(h->transform()->localScale().x, 1.21f, 1e-4f);
  EXPECT_GE(h->speed, 14.0f);
  EXPECT_TRUE(h->noKilledSwitch) << "the Unmatched card stops at level 3: 3 s of safety";
  // 240 frames are 4 s, one more than the protection lasts.
  for (int i = 0; i < 60 * 4; ++i) e.step(1.0f / 60.0f);
  EXPECT_FALSE(h->noKilledSwitch) << "over after 3 s";
}

TEST_F(UpgradesInPlay, TheMagnetDrawsSmallObjectsNearTheRimIn) {
  city::Hole* h = startMatch(6);
  ASSERT_NE(h, nullptr);
  // The trigger radius is in the hole's own units, so it is scaled to get the width in the world,
  // which the upgrade enlarges.
  const float radius = h->triggerRadius() * h->transform()->localScale().x;
  // Put the hole beside a small object, just outside its opening, and let the physics run.
  city::Unit* target = nullptr;
  for (city::Unit* u : city::Unit::list) {
    const engine::Vec3 s = u->transform()->localScale();
    // The object must fit the opening easily and have a body that physics moves; a kinematic one
    // would not respond to a pull.
    if (std::max(s.x, s.z) < radius * 0.5f && u->rigidbody && !u->rigidbody->isKinematic()) {
      target = u;
      break;
    }
  }
  ASSERT_NE(target, nullptr);
  const engine::Vec3 p = target->transform()->position();
  // Shifted along x only, at 1.6 radii, so the starting distance is exactly that product and the
  // object lies outside the opening. The height is kept.
  h->transform()->setPosition({p.x + radius * 1.6f, h->transform()->position().y, p.z});
  const float before = radius * 1.6f;
  for (int i = 0; i < 30; ++i) e.step(1.0f / 60.0f);
  const engine::Vec3 q = target->transform()->position();
  // Measures on the ground plane from where the hole is now, so sinking does not count as coming
  // closer.
  const float after = std::hypot(q.x - h->transform()->position().x, q.z - h->transform()->position().z);
  // The 0.2 margin keeps small physics jitter from passing as a pull.
  EXPECT_LT(after, before - 0.2f) << "pulled towards the opening";
}

}  // namespace
