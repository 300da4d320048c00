#pragma once

#include "engine/core/Random.h"

namespace frontend {

// What a finished city match leaves in the store, and the one-time migration of the older single-map
// records. The match controller calls these from its start-up and its game end, in the order it lists.
class MatchRecords {
 public:
  // For modes 0, 1 and 2: "0-bestScore-<i>" takes "bestScore-<i>" when the new key is missing and the
  // old one exists, and likewise "0-bestPercent-<i>". The old keys stay. Mode 3 had no older records.
  static void migrateOldRecords();

  // "gameStartCount" += 1 (match start) and "gameDoneCount" += 1 (game end), saturating. Not flushed.
  static void countStartedMatch();
  static void countFinishedMatch();

  // The player's hole at game end.
  struct PlayerResult {
    float score = 0.0f;      // raw score (the displayed score is ten times it)
    float percent = 0.0f;    // share of the map's total value, 0 to 100 (mode 2)
    float teamShare = 0.0f;  // own team's share of both tallies, 0 to 1 (mode 3); see teamShare()
  };
  // The own team's tally over both tallies, 0 when the team is neither of the two (NaN when both
  // tallies are 0, which no record accepts).
  static float teamShare(int team, int team1Index, int team2Index, float team1Score, float team2Score);

  // The player's records for mode `gameType` on the map in "mapIndexSelect" (read again for every key,
  // and brought into 0..3 as the map built from it is):
  // best score, best percent (mode 2), "<map>-levelSumScore" += score, "levelSumScore" and
  // "levelCurrentSumScore" += score x 10, best team share (mode 3); then flushes. Returns the results
  // board's bonus, score x 10 x 0.5.
  static float recordPlayerResult(int gameType, const PlayerResult& result);

  // Coins += a whole number from 50 to 99 drawn from rng; returns it. Not flushed.
  static int grantMatchCoins(engine::Rng& rng);
  static constexpr int kMinMatchCoins = 50;
  static constexpr int kMaxMatchCoins = 99;
};

}  // namespace frontend
