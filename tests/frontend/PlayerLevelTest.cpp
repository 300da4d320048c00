/*
 * Checks the player level rules against a settings store the tests fill by hand: the requirement
 * per level, the check that turns points into levels, and the bar texts and ratio. A test
 * typically writes some of three keys through profile(), runs checkPlayerLevel() and reads the
 * keys back raw, so it sees what is stored, not a cleaned-up reading. A bar can be taken with or
 * without a check before it. The widget tests show the same numbers on a slider and step the
 * engine to follow its rise.
 */
#include <cmath>
#include <limits>
#include <optional>

#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "frontend/LevelBar.h"
#include "frontend/PlayerLevel.h"
#include "tests/frontend/FrontendTestUtil.h"

using namespace engine;
using frontend::LevelBar;
using frontend::PlayerLevel;

namespace {

constexpr float kMaxFloat = std::numeric_limits<float>::max();
constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

class PlayerLevelTest : public frontendtest::FrontendTest {
 protected:
  // Missing values stay missing.
  void profile(std::optional<std::int32_t> level, std::optional<float> points, std::optional<float> next) {
    // An absent argument leaves the key as an earlier call set it, so a second call can change the
    // points alone.
    if (level) store().setInt("levelCurrent", *level);
    if (points) store().setFloat("levelCurrentSumScore", *points);
    if (next) store().setFloat("levelNextScore", *next);
  }
  // These three read the store directly; a NaN comes back as a NaN here, though the level code
  // counts it as 0.
  std::int32_t level() { return store().getInt("levelCurrent"); }
  float points() { return store().getFloat("levelCurrentSumScore"); }
  float next() { return store().getFloat("levelNextScore"); }
};

TEST_F(PlayerLevelTest, RequirementIs2850PerLevelIn32BitFloats) {
  // The large rows show float rounding. 12345 * 2850 is 35183250, but floats of that size lie 4
  // apart, so it becomes 35183248. The largest int itself turns into 2147483648 as a float, which
  // gives 6120328396800.
  const std::pair<std::int32_t, float> cases[] = {
      {1, 2850.0f},
      {2, 5700.0f},
      {3, 8550.0f},
      {10, 28500.0f},
      {12345, 35183248.0f},
      {1000000, 2849999872.0f},
      {0, 0.0f},
      {kMaxInt, 6120328396800.0f},
  };
  for (const auto& [lvl, expected] : cases) EXPECT_EQ(PlayerLevel::requirementFor(lvl), expected) << lvl;
}

TEST_F(PlayerLevelTest, CheckRaisesAtMostOneLevelWhenPointsReachTheRequirement) {
  struct Case {
    const char* what;
    std::optional<std::int32_t> level;
    std::optional<float> points, next;
    std::int32_t levelAfter;
    float pointsAfter, nextAfter;
  };
  // A raise subtracts the stored requirement, adds one level and writes the new level's
  // requirement: 6000 points at level 1 leave 6000 - 2850 = 3150, with 2 * 2850 = 5700 next. A
  // fresh profile takes the same path: 0 points reach the missing requirement, read as 0, so level
  // 0 becomes 1 with 2850 next.
  const Case cases[] = {
      {"fresh profile", {}, {}, {}, 1, 0.0f, 2850.0f},
      {"6000 points at level 1", 1, 6000.0f, 2850.0f, 2, 3150.0f, 5700.0f},
      {"3150 of 5700 stays", 2, 3150.0f, 5700.0f, 2, 3150.0f, 5700.0f},
      {"exactly the requirement", 1, 2850.0f, 2850.0f, 2, 0.0f, 5700.0f},
      {"just short", 1, 2849.9f, 2850.0f, 1, 2849.9f, 2850.0f},
      {"level 4", 4, 100000.0f, 11400.0f, 5, 88600.0f, 14250.0f},
      {"points but no requirement yet", {}, 500.0f, {}, 1, 500.0f, 2850.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Needed because profile() skips absent values; without it a row would inherit keys from the
    // row before.
    store().deleteAll();
    profile(c.level, c.points, c.next);
    PlayerLevel::checkPlayerLevel();
    EXPECT_EQ(level(), c.levelAfter);
    EXPECT_FLOAT_EQ(points(), c.pointsAfter);
    EXPECT_FLOAT_EQ(next(), c.nextAfter);
  }
  EXPECT_EQ(memory().saveCount(), 0u) << "the check does not flush";
}

TEST_F(PlayerLevelTest, ASurplusIsConsumedByLaterChecks) {
  profile(1, 20000.0f, 2850.0f);
  // The requirement grows with each raise: 20000 - 2850 = 17150, - 5700 = 11450, - 8550 = 2900.
  // Level 4 needs 11400, so the fourth check changes nothing.
  const std::pair<std::int32_t, float> expected[] = {
      {2, 17150.0f}, {3, 11450.0f}, {4, 2900.0f}, {4, 2900.0f}};
  for (const auto& [lvl, pts] : expected) {
    PlayerLevel::checkPlayerLevel();
    EXPECT_EQ(level(), lvl);
    EXPECT_FLOAT_EQ(points(), pts);
  }
  EXPECT_FLOAT_EQ(next(), 11400.0f);
}

TEST_F(PlayerLevelTest, BarTextsAndRatio) {
  struct Case {
    std::int32_t level;
    float points, next;
    const char *current, *following, *pointsText, *percent;
    float ratio;
  };
  // Points on a half round to the even number: 2.5 shows as 2 but 3.5 as 4. The level 3 row keeps
  // 2850 as its requirement, which shows that the bar uses the stored value and doesn't work it
  // out from the level.
  const Case cases[] = {
      {1, 0.0f, 2850.0f, "1", "2", "0/2850", "%0.0", 0.0f},
      {3, 1425.0f, 2850.0f, "3", "4", "1425/2850", "%50.0", 0.5f},
      {1, 2.5f, 2850.0f, "1", "2", "2/2850", "%0.1", 2.5f / 2850.0f},
      {1, 3.5f, 2850.0f, "1", "2", "4/2850", "%0.1", 3.5f / 2850.0f},
      {1, 950.0f, 2850.0f, "1", "2", "950/2850", "%33.3", 950.0f / 2850.0f},
      {1, 100.0f, 2850.0f, "1", "2", "100/2850", "%3.5", 100.0f / 2850.0f},
      {1, 2849.5f, 2850.0f, "1", "2", "2850/2850", "%100.0", 2849.5f / 2850.0f},
      {7, 0.25f, 19950.0f, "7", "8", "0/19950", "%0.0", 0.25f / 19950.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointsText);
    profile(c.level, c.points, c.next);
    const PlayerLevel::Bar b = PlayerLevel::bar();
    EXPECT_EQ(b.currentLevelText, c.current);
    EXPECT_EQ(b.nextLevelText, c.following);
    EXPECT_EQ(b.pointLevelText, c.pointsText);
    EXPECT_EQ(b.percentLevelText, c.percent);
    // The ratio comes from the unrounded points: 2849.5 reads as 2850/2850 and %100.0, yet the
    // ratio stays just below 1.
    EXPECT_FLOAT_EQ(b.ratio, c.ratio);
  }
}

TEST_F(PlayerLevelTest, FreshProfileAfterTheCheckShowsLevelOneOfTwo) {
  // The check has to come first: it stores the 2850 the bar divides by, which would otherwise read
  // as 0.
  PlayerLevel::checkPlayerLevel();
  const PlayerLevel::Bar b = PlayerLevel::bar();
  EXPECT_EQ(b.currentLevelText, "1");
  EXPECT_EQ(b.nextLevelText, "2");
  EXPECT_EQ(b.pointLevelText, "0/2850");
  EXPECT_EQ(b.percentLevelText, "%0.0");
}

// Values placed in the store from outside: nothing crashes, nothing wraps, one log line per problem,
// and what the game did not write stays as it was.
TEST_F(PlayerLevelTest, LevelAtTheIntLimitStaysThereAndIsReportedOnce) {
  // Points are still used up at the limit. The first check takes 1e12 and stores the requirement
  // for the largest int; the 9e12 left reach that too, so the second check subtracts it as well.
  profile(kMaxInt, 1e13f, 1e12f);
  PlayerLevel::checkPlayerLevel();
  PlayerLevel::checkPlayerLevel();
  EXPECT_EQ(level(), kMaxInt);
  EXPECT_EQ(next(), 6120328396800.0f);
  EXPECT_FLOAT_EQ(points(), 1e13f - 1e12f - 6120328396800.0f);
  EXPECT_EQ(logged(LogLevel::Warning, "largest int"), 1u);
  // One more than an int32 can hold, so the next level has to be computed in a wider type.
  EXPECT_EQ(PlayerLevel::bar().nextLevelText, "2147483648");
}

TEST_F(PlayerLevelTest, NegativeLevelCountsFromZeroOnlyWhenTheCheckRaisesIt) {
  profile(-5, 0.0f, 2850.0f);
  PlayerLevel::checkPlayerLevel();
  EXPECT_EQ(level(), -5) << "no rise, nothing written";
  const PlayerLevel::Bar b = PlayerLevel::bar();
  EXPECT_EQ(b.currentLevelText, "-5");
  EXPECT_EQ(b.nextLevelText, "-4");

  // The level is still -5 from the first call. 3000 - 2850 leaves 150, and the raise counts from
  // 0, so the level becomes 1 and not -4.
  profile({}, 3000.0f, {});
  PlayerLevel::checkPlayerLevel();
  EXPECT_EQ(level(), 1);
  EXPECT_FLOAT_EQ(points(), 150.0f);
  EXPECT_FLOAT_EQ(next(), 2850.0f) << "no requirement below a real level's";
  EXPECT_EQ(logged(LogLevel::Warning, "\"levelCurrent\" is -5"), 1u);
}

TEST_F(PlayerLevelTest, NonFinitePointsAndRequirementsAreReadFiniteAndLeftUntilWritten) {
  profile(1, std::nanf(""), 2850.0f);
  PlayerLevel::checkPlayerLevel();
  EXPECT_EQ(level(), 1) << "NaN points count as 0";
  EXPECT_TRUE(std::isnan(points())) << "kept until the game writes it";
  EXPECT_EQ(PlayerLevel::bar().pointLevelText, "0/2850");
  EXPECT_EQ(PlayerLevel::bar().percentLevelText, "%0.0");
  EXPECT_EQ(logged(LogLevel::Warning, "\"levelCurrentSumScore\" holds NaN"), 1u);

  store().deleteAll();
  profile(1, std::numeric_limits<float>::infinity(), 2850.0f);
  // Infinite points read as the largest float. Neighbouring floats there lie about 2e31 apart, so
  // subtracting a few thousand changes nothing and each check succeeds: 1 + 1000 = 1001, with 1001
  // * 2850 = 2852850 next.
  for (int i = 0; i < 1000; ++i) PlayerLevel::checkPlayerLevel();
  EXPECT_EQ(level(), 1001) << "one level per check, however many points";
  EXPECT_EQ(points(), kMaxFloat);
  const PlayerLevel::Bar huge = PlayerLevel::bar();
  EXPECT_EQ(huge.pointLevelText, "340282346638528859811704183484516925440/2852850");
  EXPECT_TRUE(std::isfinite(huge.ratio));

  store().deleteAll();
  profile(3, 10.0f, std::nanf(""));
  PlayerLevel::checkPlayerLevel();
  EXPECT_EQ(level(), 4) << "a NaN requirement reads as the missing one, 0";
  EXPECT_FLOAT_EQ(points(), 10.0f);
  EXPECT_FLOAT_EQ(next(), 11400.0f);

  store().deleteAll();
  // Minus infinity reads as the lowest float, so 10 points reach it. Subtracting it gives the
  // largest float, in which the 10 is lost to rounding.
  profile(3, 10.0f, -std::numeric_limits<float>::infinity());
  PlayerLevel::checkPlayerLevel();
  EXPECT_EQ(points(), kMaxFloat) << "clamped, not infinite";
  EXPECT_EQ(level(), 4);
}

TEST_F(PlayerLevelTest, KeysOfAnotherTypeReadAsDefaultsUntilTheCheckWritesThem) {
  store().setString("levelCurrent", "7");
  store().setInt("levelNextScore", 2850);  // an int where a float is kept reads as 0
  // Both mistyped keys read as 0, so 100 points reach the requirement: level 0 rises to 1, nothing
  // is subtracted and 2850 is written as a float.
  profile({}, 100.0f, {});
  PlayerLevel::checkPlayerLevel();
  EXPECT_EQ(level(), 1);
  EXPECT_EQ(store().entry("levelCurrent")->type, SettingType::Int) << "the check's write replaces it";
  EXPECT_FLOAT_EQ(next(), 2850.0f);
  EXPECT_FLOAT_EQ(points(), 100.0f);

  store().setString("levelCurrent", "7");
  PlayerLevel::checkPlayerLevel();  // 2850 > 100: no write
  EXPECT_EQ(store().getString("levelCurrent"), "7");
  // The text "7" isn't parsed into a number; the bar shows the int default.
  EXPECT_EQ(PlayerLevel::bar().currentLevelText, "0");
  // Once in all, though the string was stored twice and read by two checks and a bar.
  EXPECT_EQ(logged(LogLevel::Warning, "\"levelCurrent\" holds a string"), 1u);
  EXPECT_EQ(logged(LogLevel::Warning, "\"levelNextScore\" holds an int"), 1u);
}

TEST_F(PlayerLevelTest, BarWithoutAUsableRatioShowsZero) {
  profile(1, 5.0f, 0.0f);  // no check: a bar read straight from odd values
  PlayerLevel::Bar b = PlayerLevel::bar();
  // Dividing 5 by 0 would give infinity; the bar falls back to 0 and warns, but still prints the
  // raw points and requirement.
  EXPECT_EQ(b.ratio, 0.0f);
  EXPECT_EQ(b.percentLevelText, "%0.0");
  EXPECT_EQ(b.pointLevelText, "5/0");
  EXPECT_EQ(logged(LogLevel::Warning, "level bar"), 1u);
}

class LevelBarWidgets : public PlayerLevelTest {
 protected:
  LevelBarWidgets() {
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<ui::Canvas>();
    bar = LevelBar::build(canvas->transform());
  }
  float slider() { return bar.levelSlider->value(); }
  LevelBar bar;
};

TEST_F(LevelBarWidgets, MainMenuJumpsAndFillsEveryLabel) {
  profile(3, 1425.0f, 2850.0f);
  // A jump moves the slider within the call, so no engine step is needed before the checks.
  bar.show(LevelBar::Motion::Jump);
  EXPECT_FLOAT_EQ(slider(), 0.5f);
  EXPECT_EQ(bar.currentLevelText->text(), "3");
  EXPECT_EQ(bar.nextLevelText->text(), "4");
  EXPECT_EQ(bar.pointLevelText->text(), "1425/2850");
  EXPECT_EQ(bar.percentLevelText->text(), "%50.0");
}

TEST_F(LevelBarWidgets, ResultsBoardRisesOverOnePointOneSecondsAndJumpsDown) {
  profile(1, 285.0f, 2850.0f);
  bar.show(LevelBar::Motion::Jump);
  ASSERT_FLOAT_EQ(slider(), 0.1f);

  // Only the points change; 2565 / 2850 = 0.9 is the new target.
  profile({}, 2565.0f, {});
  bar.show(LevelBar::Motion::RiseOverTime);
  EXPECT_FLOAT_EQ(slider(), 0.1f) << "rises from where it is";
  float last = slider();
  float t = 0.0f;
  while (t < 0.5f) {
    e.step(0.05f);
    t += 0.05f;
    EXPECT_GE(slider(), last);
    last = slider();
  }
  // About 0.5 s into a 1.1 s rise from 0.1 to 0.9. The wide bounds leave the curve open but rule
  // out a jump or a stalled bar.
  EXPECT_GT(slider(), 0.3f);
  EXPECT_LT(slider(), 0.7f);
  // Another 0.7 s makes about 1.2 s, just past the end of the rise.
  for (int i = 0; i < 14; ++i) e.step(0.05f);
  EXPECT_FLOAT_EQ(slider(), 0.9f);

  // Lower than the bar: at once, and a rise still running is cancelled first.
  profile({}, 0.0f, {});
  bar.show(LevelBar::Motion::Jump);
  ASSERT_FLOAT_EQ(slider(), 0.0f);
  profile({}, 2565.0f, {});
  bar.show(LevelBar::Motion::RiseOverTime);
  for (int i = 0; i < 10; ++i) e.step(0.05f);
  ASSERT_GT(slider(), 0.2f);
  ASSERT_LT(slider(), 0.9f);
  profile({}, 285.0f, {});
  // The target 0.1 lies below the moving slider, so even RiseOverTime sets it at once.
  bar.show(LevelBar::Motion::RiseOverTime);
  EXPECT_FLOAT_EQ(slider(), 0.1f);
  // 1.5 s is longer than a whole rise, so a tween that had survived would have pulled the slider
  // to 0.9 by now.
  for (int i = 0; i < 30; ++i) e.step(0.05f);
  EXPECT_FLOAT_EQ(slider(), 0.1f) << "the cancelled rise writes nothing more";
}

}  // namespace
