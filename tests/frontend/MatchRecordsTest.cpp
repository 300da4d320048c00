/*
 * Checks how a finished match becomes records, level points, counters and coins in the settings
 * store, and how records under older keys move to map 0. Record keys start with the map number,
 * taken from "mapIndexSelect" at the time of writing, and end with the mode. Most tests therefore
 * set the map, record a result and read the exact keys back. Results are flushed to the saved
 * entries, while counters and coins leave the saving to someone else.
 */
#include <cmath>
#include <limits>
#include <set>

#include "engine/core/Random.h"
#include "frontend/MatchRecords.h"
#include "frontend/PlayerLevel.h"
#include "tests/frontend/FrontendTestUtil.h"

using namespace engine;
using frontend::MatchRecords;

namespace {

class MatchRecordsTest : public frontendtest::FrontendTest {
 protected:
  // The whole key set is compared, so a record written under an unexpected key fails the test too.
  std::set<std::string> keys() {
    std::set<std::string> out;
    for (const auto& row : store().keys()) out.insert(row.key);
    return out;
  }
};

TEST_F(MatchRecordsTest, ScoreBecomesRecordsAndLevelPointsOnTheSelectedMap) {
  store().setInt("mapIndexSelect", 2);
  store().setFloat("2-bestScore-1", 100.0f);
  store().setFloat("levelCurrentSumScore", 77.0f);
  // A score of 142.3 gives a bonus of five times that, 711.5, and ten times as many level points,
  // 1423. Added to the stored 77 they make 1500. The sum kept for the map takes the plain score.
  const float bonus = MatchRecords::recordPlayerResult(1, {142.3f, 55.0f, 0.5f});
  EXPECT_FLOAT_EQ(bonus, 711.5f);
  EXPECT_FLOAT_EQ(store().getFloat("2-bestScore-1"), 142.3f);
  EXPECT_FLOAT_EQ(store().getFloat("2-levelSumScore"), 142.3f);
  EXPECT_FLOAT_EQ(store().getFloat("levelSumScore"), 1423.0f);
  EXPECT_FLOAT_EQ(store().getFloat("levelCurrentSumScore"), 1500.0f);
  EXPECT_EQ(keys(), (std::set<std::string>{"mapIndexSelect", "2-bestScore-1", "2-levelSumScore",
                                           "levelSumScore", "levelCurrentSumScore"}))
      << "no percent or team record outside their modes, nothing on another map";
  EXPECT_EQ(memory().saveCount(), 1u);
  // Five saved entries match the five keys above, so the flush came after the last write.
  EXPECT_EQ(memory().savedEntries().size(), 5u) << "flushed with the records";

  MatchRecords::recordPlayerResult(1, {120.0f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(store().getFloat("2-bestScore-1"), 142.3f) << "a lower score leaves the best";
  // Sums grow even when the best score stays: 142.3 + 120 = 262.3, and 1423 + 1200 = 2623 points.
  EXPECT_FLOAT_EQ(store().getFloat("2-levelSumScore"), 262.3f);
  EXPECT_FLOAT_EQ(store().getFloat("levelSumScore"), 2623.0f);
}

TEST_F(MatchRecordsTest, ScoreOf100Gives1000PointsAnd500Bonus) {
  EXPECT_FLOAT_EQ(MatchRecords::recordPlayerResult(0, {100.0f, 0.0f, 0.0f}), 500.0f);
  EXPECT_FLOAT_EQ(store().getFloat("levelCurrentSumScore"), 1000.0f);
  EXPECT_FLOAT_EQ(store().getFloat("0-bestScore-0"), 100.0f);
}

TEST_F(MatchRecordsTest, PercentInModeTwoAndTeamShareInModeThreeOnly) {
  store().setInt("mapIndexSelect", 1);
  // The share of 0.9 is passed in to show that mode 2 ignores it.
  MatchRecords::recordPlayerResult(2, {10.0f, 62.5f, 0.9f});
  EXPECT_FLOAT_EQ(store().getFloat("1-bestPercent-2"), 62.5f);
  EXPECT_FALSE(store().hasKey("1-bestTeamPercent-2"));
  MatchRecords::recordPlayerResult(2, {10.0f, 40.0f, 0.0f});
  EXPECT_FLOAT_EQ(store().getFloat("1-bestPercent-2"), 62.5f);

  // The share is the team's own tally over both: team 5 is the second team, so 30 / (10 + 30) =
  // 0.75.
  const float share = MatchRecords::teamShare(/*team*/ 5, /*team1*/ 2, /*team2*/ 5, 10.0f, 30.0f);
  EXPECT_FLOAT_EQ(share, 0.75f);
  MatchRecords::recordPlayerResult(3, {10.0f, 99.0f, share});
  EXPECT_FLOAT_EQ(store().getFloat("1-bestTeamPercent-3"), 0.75f);
  EXPECT_FALSE(store().hasKey("1-bestPercent-3"));
  MatchRecords::recordPlayerResult(3, {10.0f, 0.0f, MatchRecords::teamShare(2, 2, 5, 10.0f, 30.0f)});
  EXPECT_FLOAT_EQ(store().getFloat("1-bestTeamPercent-3"), 0.75f) << "0.25 does not beat it";

  // High values in both fields, so a missing key is due to the mode and not to a low result.
  for (int mode : {0, 1}) MatchRecords::recordPlayerResult(mode, {1.0f, 80.0f, 1.0f});
  EXPECT_FALSE(store().hasKey("1-bestPercent-0"));
  EXPECT_FALSE(store().hasKey("1-bestTeamPercent-1"));
}

TEST_F(MatchRecordsTest, TeamShareOfNoTeamIsZeroAndOfEmptyTalliesIsNeverRecorded) {
  EXPECT_EQ(MatchRecords::teamShare(7, 2, 5, 10.0f, 30.0f), 0.0f);
  // 0 / 0 gives NaN, and a comparison with NaN is false, so it cannot beat a record. The plain 0
  // below does not beat a missing one either.
  const float none = MatchRecords::teamShare(2, 2, 5, 0.0f, 0.0f);
  EXPECT_TRUE(std::isnan(none));
  MatchRecords::recordPlayerResult(3, {1.0f, 0.0f, none});
  MatchRecords::recordPlayerResult(3, {1.0f, 0.0f, 0.0f});
  EXPECT_FALSE(store().hasKey("0-bestTeamPercent-3"));
}

TEST_F(MatchRecordsTest, TheMapIsReadAgainForEveryKey) {
  // Another map selected between two matches moves every later key.
  store().setInt("mapIndexSelect", 3);
  MatchRecords::recordPlayerResult(0, {5.0f, 0.0f, 0.0f});
  store().setInt("mapIndexSelect", 1);
  MatchRecords::recordPlayerResult(0, {6.0f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(store().getFloat("3-bestScore-0"), 5.0f);
  EXPECT_FLOAT_EQ(store().getFloat("1-bestScore-0"), 6.0f);
  // Only the 6 points of the second match; the 5 of the first stayed on map 3.
  EXPECT_FLOAT_EQ(store().getFloat("1-levelSumScore"), 6.0f);
  // A value the map list never writes plays the nearest map, and the records go there.
  store().setInt("mapIndexSelect", -1);
  MatchRecords::recordPlayerResult(0, {7.0f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(store().getFloat("0-bestScore-0"), 7.0f);
  EXPECT_FALSE(store().hasKey("-1-bestScore-0"));
}

TEST_F(MatchRecordsTest, LevelPointsNearTheFloatLimitStayFinite) {
  constexpr float maxFloat = std::numeric_limits<float>::max();
  store().setFloat("levelCurrentSumScore", maxFloat);
  // A sum that is already infinite must come back to the largest float.
  store().setFloat("levelSumScore", std::numeric_limits<float>::infinity());
  // Ten times this score is 1e38 points; added to the largest float, about 3.4e38, they would
  // overflow to infinity without a limit.
  MatchRecords::recordPlayerResult(0, {1e37f, 0.0f, 0.0f});
  EXPECT_EQ(store().getFloat("levelCurrentSumScore"), maxFloat);
  EXPECT_EQ(store().getFloat("levelSumScore"), maxFloat);
  frontend::PlayerLevel::checkPlayerLevel();
  EXPECT_TRUE(std::isfinite(store().getFloat("levelCurrentSumScore")));
}

TEST_F(MatchRecordsTest, MatchCountersAndCoins) {
  MatchRecords::countStartedMatch();
  MatchRecords::countFinishedMatch();
  MatchRecords::countFinishedMatch();
  EXPECT_EQ(store().getInt("gameStartCount"), 1);
  EXPECT_EQ(store().getInt("gameDoneCount"), 2);
  // At the largest 32-bit value the counter stays put instead of wrapping to a negative number.
  store().setInt("gameDoneCount", std::numeric_limits<std::int32_t>::max());
  MatchRecords::countFinishedMatch();
  EXPECT_EQ(store().getInt("gameDoneCount"), std::numeric_limits<std::int32_t>::max());

  Rng rng(3);
  int total = 0;
  std::set<int> seen;
  // 2000 draws over 50 amounts give about 40 each, so a missing amount points to a wrong range and
  // not to chance.
  for (int i = 0; i < 2000; ++i) {
    const int c = MatchRecords::grantMatchCoins(rng);
    ASSERT_GE(c, 50);
    ASSERT_LE(c, 99);
    seen.insert(c);
    total += c;
  }
  EXPECT_EQ(store().getInt("Coins"), total);
  EXPECT_EQ(seen.size(), 50u) << "every amount from 50 to 99 occurs";
  EXPECT_EQ(memory().saveCount(), 0u);
}

TEST_F(MatchRecordsTest, OlderRecordsMoveToMapZeroOnce) {
  // One migration case: the records stored beforehand, the values expected afterwards, and the
  // keys that must not appear.
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, float>> before;
    std::vector<std::pair<std::string, float>> after;  // keys that must then hold these values
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {"score of mode 1", {{"bestScore-1", 50.0f}}, {{"0-bestScore-1", 50.0f}, {"bestScore-1", 50.0f}}, {}},
      {"percent of mode 2", {{"bestPercent-2", 42.5f}}, {{"0-bestPercent-2", 42.5f}}, {"0-bestScore-2"}},
      {"mode 3 is not migrated",
       {{"bestScore-3", 70.0f}, {"bestPercent-3", 7.0f}},
       {},
       {"0-bestScore-3", "0-bestPercent-3"}},
      {"an existing record wins",
       {{"0-bestScore-0", 10.0f}, {"bestScore-0", 99.0f}},
       {{"0-bestScore-0", 10.0f}},
       {}},
      {"only map 0", {{"bestScore-0", 3.0f}}, {{"0-bestScore-0", 3.0f}}, {"1-bestScore-0", "2-bestScore-0"}},
      {"nothing to move", {}, {}, {"0-bestScore-0", "0-bestScore-1", "0-bestScore-2", "0-bestPercent-0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case left, since an existing map 0 record would block the copy.
    store().deleteAll();
    for (const auto& [k, v] : c.before) store().setFloat(k, v);
    MatchRecords::migrateOldRecords();
    // The second run must change nothing.
    MatchRecords::migrateOldRecords();
    // The default of -1 makes a missing key differ from the expected values.
    for (const auto& [k, v] : c.after) EXPECT_EQ(store().getFloat(k, -1.0f), v) << k;
    for (const auto& k : c.absent) EXPECT_FALSE(store().hasKey(k)) << k;
    for (const auto& [k, v] : c.before) EXPECT_EQ(store().getFloat(k), v) << "old keys stay: " << k;
  }
}

TEST_F(MatchRecordsTest, AnOldRecordOfAnotherTypeIsNotCopied) {
  // The right key with the wrong type: records are floats, so neither this int nor the string
  // below may be converted.
  store().setInt("bestScore-0", 50);
  store().setString("bestPercent-1", "x");
  MatchRecords::migrateOldRecords();
  // A second run meets the same values, yet each warning may appear just once.
  MatchRecords::migrateOldRecords();
  EXPECT_FALSE(store().hasKey("0-bestScore-0"));
  EXPECT_FALSE(store().hasKey("0-bestPercent-1"));
  EXPECT_EQ(store().getInt("bestScore-0"), 50);
  EXPECT_EQ(logged(LogLevel::Warning, "\"bestScore-0\" holds an int"), 1u);
  EXPECT_EQ(logged(LogLevel::Warning, "\"bestPercent-1\" holds a string"), 1u);
}

}  // namespace
