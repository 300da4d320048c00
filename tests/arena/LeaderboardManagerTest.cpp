/*
 * Drives the leaderboard inside the match scene and reads the result back from its texts and
 * images. Entries live in a map from name to level; adding one redraws the live top three once the
 * match has started, while the end table of seven is drawn on request. That second path also works
 * out the player's place and stores the best score. Most tests begin with an emptied board, so the
 * order they check comes from their own entries alone.
 */
#include <cmath>
#include <limits>

#include "MatchFlowFixture.h"

namespace matchflow {
namespace {

// The match leaderboard on its own: the board, its rows and a match controller carrying the flags.
class LeaderboardTest : public MatchFlowTest {
 protected:
  void SetUp() override {
    build();
    // Must be set between build(), which creates the controller, and boot(), which runs its
    // start-up; with no rivals, only the test's names compete.
    gm->initialNumberOfEnemies = 0;
    boot();
    // Cleared after the first frame, so that entries made during start-up do not take a row.
    board->leaderboard.clear();
  }
  // These readers do not check the index: live rows go from 0 to 2 and end rows from 0 to 6, as
  // build() makes them.
  std::string liveName(std::size_t i) const { return board->inGameLeaderboardNameTexts[i]->text(); }
  std::string liveLevel(std::size_t i) const { return board->inGameLeaderboardLevelTexts[i]->text(); }
  std::string endName(std::size_t i) const { return board->endGameLeaderboardNameTexts[i]->text(); }
  std::string endLevel(std::size_t i) const { return board->endGameLeaderboardLevelTexts[i]->text(); }
};

// Dropping the fraction turns -3.7 into -3, not -4. Values beyond the int range stop at its ends
// and NaN gives 0, because a plain cast of such floats is undefined. The lowest int is written as
// a subtraction since 2147483648 does not fit an int literal.
TEST(LeaderboardLevels, TruncateTowardZeroWithinThirtyTwoBits) {
  const std::pair<float, int> cases[] = {
      {12.9f, 12},       {-3.7f, -3}, {0.99f, 0}, {1e12f, 2147483647}, {-1e12f, -2147483647 - 1},
      {std::nanf(""), 0}};
  for (const auto& [in, out] : cases) EXPECT_EQ(out, arena::LeaderboardManager::truncatedLevel(in)) << in;
}

TEST_F(LeaderboardTest, LiveTopThreeWaitsForTheMatchStart) {
  board->inGameLeaderboardNameTexts[0]->setText("before");
  board->AddPlayerToLeaderboard("Moon", 30.0f);
  EXPECT_EQ("before", liveName(0));
  // The entry itself is stored even before the start; only the drawing waits.
  EXPECT_EQ(30.0f, board->leaderboard.at("Moon"));
}

TEST_F(LeaderboardTest, LiveTopThreeOrdersByLevelThenByName) {
  gm->isGameStart = true;
  board->AddPlayerToLeaderboard("Moon", 10.0f);
  board->AddPlayerToLeaderboard("Kun", 10.0f);
  EXPECT_EQ("Kun", liveName(0));
  EXPECT_EQ("Moon", liveName(1));
  // Fewer than three entries leave the third row as it was.
  EXPECT_EQ("", liveName(2));

  board->AddPlayerToLeaderboard("玩家", 22.8f);
  board->AddPlayerToLeaderboard("Gee", 3.0f);
  board->AddPlayerToLeaderboard("Xael", 15.5f);
  // An existing name is overwritten, not added.
  board->AddPlayerToLeaderboard("Kun", 9.0f);
  // The order is now 玩家 22.8, Xael 15.5, Moon 10, Kun 9, Gee 3. Lowering Kun from 10 to 9 ends the
  // tie it had won by name, so Moon keeps the third row.
  EXPECT_EQ(5u, board->leaderboard.size());
  EXPECT_EQ("玩家", liveName(0));
  EXPECT_EQ("22", liveLevel(0));
  EXPECT_EQ("Xael", liveName(1));
  EXPECT_EQ("15", liveLevel(1));
  EXPECT_EQ("Moon", liveName(2));
}

// Rows change hands as the order changes: each shows its snake's mark, the player's picture or the
// rival's head colour (white when unknown), whichever row it lands on.
TEST_F(LeaderboardTest, RowsShowEachSnakesOwnMark) {
  gm->isGameStart = true;
  board->playerSprite = "marker";
  board->rankSprite = "disc";
  const engine::Color green{0.2f, 0.8f, 0.3f, 1.0f};
  board->snakeColors["Moon"] = green;
  board->AddPlayerToLeaderboard("玩家", 30.0f);
  board->AddPlayerToLeaderboard("Moon", 20.0f);
  board->AddPlayerToLeaderboard("Kun", 10.0f);
  auto* live = board->inGameLeaderboardRankImages.data();
  EXPECT_EQ("marker", live[0]->sprite());
  EXPECT_EQ(engine::Color::white, live[0]->color());
  EXPECT_EQ("disc", live[1]->sprite());
  EXPECT_EQ(green, live[1]->color());
  // Kun has no entry in snakeColors and so falls back to white.
  EXPECT_EQ(engine::Color::white, live[2]->color());
  board->AddPlayerToLeaderboard("Moon", 40.0f);  // overtakes the player
  EXPECT_EQ("disc", live[0]->sprite());
  EXPECT_EQ(green, live[0]->color());
  EXPECT_EQ("marker", live[1]->sprite());

  board->UpdateEndGameLeaderboard();
  auto* end = board->endGameLeaderboardRankImages.data();
  // The end table goes by the same order: Moon 40, the player 30, Kun 10.
  EXPECT_EQ(green, end[0]->color());
  EXPECT_EQ("disc", end[0]->sprite());
  EXPECT_EQ("marker", end[1]->sprite());
  EXPECT_EQ("disc", end[2]->sprite());
}

TEST_F(LeaderboardTest, EndTableShowsSevenRowsThePlaceAndKeepsTheBestScore) {
  const char* names[] = {"A1", "B2", "C3", "D4", "E5", "F6", "G7", "H8", "I9"};
  float lv = 90.0f;
  for (const char* n : names) board->leaderboard[n] = (lv -= 10.0f);  // 80, 70, ... 0
  board->leaderboard["玩家"] = 45.6f;
  board->playerSprite = "marker";
  board->UpdateEndGameLeaderboard();
  // 45.6 falls between D4 with 50 and E5 with 40, which makes fifth place; the shown level and the
  // stored score both drop the fraction.
  EXPECT_EQ(5, board->playerPlace());
  EXPECT_EQ("No.5", board->ranking->text());
  EXPECT_EQ("45", board->level->text());
  EXPECT_EQ(45, storedInt("bestScore"));
  const char* expect[] = {"A1", "B2", "C3", "D4", "玩家", "E5", "F6"};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(expect[i], endName(i)) << i;
  EXPECT_EQ("80", endLevel(0));
  EXPECT_EQ("45", endLevel(4));
  EXPECT_EQ("marker", board->endGameLeaderboardRankImages[4]->sprite());
  EXPECT_EQ("", board->endGameLeaderboardRankImages[0]->sprite());  // no rival picture set
  EXPECT_TRUE(board->newBest());

  // A lower score later keeps the best one.
  board->leaderboard["玩家"] = 12.0f;
  board->UpdateEndGameLeaderboard();
  EXPECT_EQ(45, storedInt("bestScore"));
  EXPECT_FALSE(board->newBest());
  // With 12 the player stands behind A1 to G7, whose lowest level is 20, and ahead of H8 with 10:
  // eighth place.
  EXPECT_EQ("No.8", board->ranking->text());
  // Beyond the seventh row the player has no row of their own.
  EXPECT_EQ("G7", endName(6));
}

TEST_F(LeaderboardTest, AMissingPlayerEntryIsReportedAndKeepsTheBestScore) {
  board->leaderboard["Moon"] = 500.0f;
  board->UpdateEndGameLeaderboard();
  // Place 0 stands for "no entry", as real places start at 1. The rival's 500 must not end up as
  // the player's best score.
  EXPECT_EQ(0, board->playerPlace());
  EXPECT_EQ(1, storedInt("bestScore"));
  EXPECT_EQ("Moon", endName(0));
  EXPECT_EQ(1u, logged("is not on the leaderboard"));
}

// Uses the base fixture because the picture has to be in the library before build() and boot(),
// and LeaderboardTest has already run both when a test body starts.
TEST_F(MatchFlowTest, PlayerRowMarkerComesFromTheCatalogue) {
  picture("sprites/PlayerTop2", 8, 8);
  build();
  gm->initialNumberOfEnemies = 0;
  boot();
  EXPECT_EQ("sprites/PlayerTop2", board->playerSprite);
  board->UpdateEndGameLeaderboard();
  // The board is not cleared here, and without rivals the player takes the first row.
  EXPECT_EQ("sprites/PlayerTop2", board->endGameLeaderboardRankImages[0]->sprite());
}

TEST_F(LeaderboardTest, ASecondBoardRemovesItself) {
  // A handle turns false once its object is destroyed, where a raw pointer would be left dangling.
  engine::Handle<arena::LeaderboardManager> other =
      GameObject::create("Board2")->addComponent<arena::LeaderboardManager>();
  frames(1);
  EXPECT_FALSE(other);
  EXPECT_EQ(board, arena::LeaderboardManager::instance);
}

}  // namespace
}  // namespace matchflow
