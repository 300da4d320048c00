/*
 * Turns the outcome of a match into stored records: a best is replaced only by a higher value,
 * while sums and counters grow with every call. Migration fills map 0's keys from the older ones
 * and should run before new results are recorded, because a key that already exists is left as it
 * is. recordPlayerResult flushes after its last write; the counters and coins leave that to their
 * caller.
 */
#include "frontend/MatchRecords.h"

#include <string>

#include "engine/store/SettingsStore.h"
#include "frontend/MainScroller.h"
#include "frontend/MatchMode.h"
#include "frontend/SaveKeys.h"
#include "frontend/SavedProgress.h"

namespace frontend {

namespace {

void migrate(const std::string& oldKey, const std::string& newKey) {
  auto& store = engine::SettingsStore::current();
  // An existing new key wins, so a second run neither copies again nor overwrites a later record.
  if (store.hasKey(newKey) || !store.hasKey(oldKey)) return;
  auto entry = store.entry(oldKey);
  if (entry->type != engine::SettingType::Float) {
    // Copying would only put the reader's default, 0, under the new key.
    const bool isInt = entry->type == engine::SettingType::Int;
    SavedProgress::warnOnce("migrate:" + oldKey,
                            "\"" + oldKey + "\" holds " + (isInt ? "an int" : "a string") +
                                ", not a float record; it is not copied to \"" + newKey + "\"");
    return;
  }
  store.setFloat(newKey, SavedProgress::readFloat(oldKey));
}

// Stores value under key when it beats the record there.
void keepBest(const std::string& key, float value) {
  // The test is strict, so an equal value writes nothing, and NaN compares false and is never
  // stored. An absent key reads as 0, so a first result of 0 leaves no record.
  if (value > SavedProgress::readFloat(key)) engine::SettingsStore::current().setFloat(key, value);
}

}  // namespace

void MatchRecords::migrateOldRecords() {
  for (int mode = MatchMode::Classic; mode <= MatchMode::Solo; ++mode) {
    migrate(SaveKeys::oldBestScore(mode), SaveKeys::bestScore(0, mode));
    migrate(SaveKeys::oldBestPercent(mode), SaveKeys::bestPercent(0, mode));
  }
}

void MatchRecords::countStartedMatch() {
  SavedProgress::addInt(SaveKeys::kGameStartCount, 1);
}

void MatchRecords::countFinishedMatch() {
  SavedProgress::addInt(SaveKeys::kGameDoneCount, 1);
}

// With tallies of 30 and 10, the first team's share is 30 / 40 = 0.75 and the second's 0.25.
float MatchRecords::teamShare(int team, int team1Index, int team2Index, float team1Score, float team2Score) {
  const float both = team1Score + team2Score;
  if (team == team1Index) return team1Score / both;
  if (team == team2Index) return team2Score / both;
  return 0.0f;
}

float MatchRecords::recordPlayerResult(int gameType, const PlayerResult& result) {
  // The map that was built and played: a stored number outside the maps plays the nearest one.
  auto map = [] { return MainScroller::currentMap(); };
  keepBest(SaveKeys::bestScore(map(), gameType), result.score);
  if (gameType == MatchMode::Solo) keepBest(SaveKeys::bestPercent(map(), gameType), result.percent);
  SavedProgress::addFloat(SaveKeys::mapLevelSumScore(map()), result.score);
  // A raw score of 12 adds 12 to the map's sum and 120 to both level sums, and gives a bonus of
  // 60. The bonus is only returned, not stored here.
  const float levelPoints = result.score * 10.0f;
  SavedProgress::addFloat(SaveKeys::kLevelSumScore, levelPoints);
  SavedProgress::addFloat(SaveKeys::kLevelCurrentSumScore, levelPoints);
  const float bonus = levelPoints * 0.5f;
  if (gameType == MatchMode::Team) keepBest(SaveKeys::bestTeamPercent(map(), gameType), result.teamShare);
  SavedProgress::flush();
  return bonus;
}

int MatchRecords::grantMatchCoins(engine::Rng& rng) {
  // The upper bound of range is exclusive, so the + 1 lets 99 be drawn.
  const int coins = rng.range(kMinMatchCoins, kMaxMatchCoins + 1);
  SavedProgress::addCoins(coins);
  return coins;
}

}  // namespace frontend
