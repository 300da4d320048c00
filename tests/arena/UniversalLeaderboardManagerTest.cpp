/*
 * Checks how a stored best score becomes a rank, unlocked achievements, coin rewards and two
 * made-up rivals on the leaderboard panel. Apart from the rank test, which calls the static
 * RankOf() with no scene, and the menu balance test, the cases go through open() and then read the
 * panel's widgets, the profile flags and the stored integers. The coin balance starts at 1 here,
 * so a balance after a payment is the reward plus one.
 */
#include "MatchFlowFixture.h"
#include "arena/UniversalLeaderboardManager.h"

namespace matchflow {
namespace {

using arena::UniversalLeaderboardManager;

// The universal leaderboard panel started on a stored best score.
class UniversalBoardTest : public MatchFlowTest {
 protected:
  // The score is stored before the scene is built and boot() runs last, so the panel starts up
  // with its score and its widgets already in place.
  void open(int best) {
    stored("bestScore", best);
    build(false);
    GameObject* g = GameObject::create("UniversalLeaderboard");
    panel = g->addComponent<UniversalLeaderboardManager>();
    panel->playerRankText = text("Rank");
    panel->playerScoreText = text("Score");
    panel->virtualPlayer1RankText = text("R1Rank");
    panel->virtualPlayer1NameText = text("R1Name");
    panel->virtualPlayer1ScoreText = text("R1Score");
    panel->virtualPlayer2RankText = text("R2Rank");
    panel->virtualPlayer2NameText = text("R2Name");
    panel->virtualPlayer2ScoreText = text("R2Score");
    panel->rewardButton = GameObject::create("RewardButton")->addComponent<engine::ui::Button>();
    panel->rewardButtonText = text("RewardLabel");
    panel->rewardtargetLevelText = text("Target");
    boot();
  }
  std::string label() const { return panel->rewardButtonText->text(); }
  std::string target() const { return panel->rewardtargetLevelText->text(); }
  bool pressable() const { return panel->rewardButton->interactable(); }
  // Counts achievements reached by rank, whether or not their reward was collected; collection is
  // tracked separately in rewardCollection.
  int reachedCount() const {
    int n = 0;
    for (bool b : profile->achievementUnlocked) n += b ? 1 : 0;
    return n;
  }

  // Null until open() has run, and label(), target() and pressable() dereference it, so a test
  // that skips open() must use its own pointer.
  UniversalLeaderboardManager* panel = nullptr;
};

// The expected values match 1210 - (score + 1) / 33 in integer division. Score 329 gives 1210 - 10
// = 1200 and score 328 gives 1201, so each entry is the first score that meets its threshold and
// the one below it still misses.
TEST(UniversalLeaderboardRank, LowestBestScoresOfEveryAchievement) {
  const int lowest[] = {329,   3629,  6929,  10229, 13529, 16829, 20129, 23429,
                        26729, 30029, 33329, 36629, 39830, 39863, 39896};
  for (int i = 0; i < 15; ++i) {
    const int threshold = UniversalLeaderboardManager::kDefaultRanks[static_cast<std::size_t>(i)];
    EXPECT_LE(UniversalLeaderboardManager::RankOf(lowest[i]), threshold) << i;
    EXPECT_GT(UniversalLeaderboardManager::RankOf(lowest[i] - 1), threshold) << i;
  }
  EXPECT_EQ(1210, UniversalLeaderboardManager::RankOf(1));
  EXPECT_EQ(0, UniversalLeaderboardManager::RankOf(39929));
  // The largest stored score neither wraps nor fails.
  EXPECT_EQ(1210 - 2147483648LL / 33, UniversalLeaderboardManager::RankOf(2147483647));
}

TEST_F(UniversalBoardTest, FreshProfileReachesNothing) {
  open(1);
  EXPECT_EQ(1210, panel->playerRank);
  EXPECT_EQ("1210", panel->playerRankText->text());
  EXPECT_EQ("1", panel->playerScoreText->text());
  EXPECT_EQ(0, reachedCount());
  EXPECT_EQ("未解锁！", label());
  EXPECT_EQ("目标排名\n1200", target());
  EXPECT_FALSE(pressable());
  EXPECT_EQ(1u, logged("Achievement 0 locked."));
}

// The label shows the reward on offer, while the target line already names the next rank to reach.
// After the claim the label falls back to the locked text and the target stays at 1100, because
// achievement 1 is now the one being shown.
TEST_F(UniversalBoardTest, FirstAchievementIsClaimedOnceForAThousandCoins) {
  open(329);
  EXPECT_EQ(1200, panel->playerRank);
  EXPECT_EQ(1, reachedCount());
  EXPECT_TRUE(profile->achievementUnlocked[0]);
  EXPECT_EQ(1, storedInt("achievementUnlocked_0"));
  EXPECT_EQ(2u, logged("Achievement 1 unlocked!"));  // on reaching it and on showing it
  EXPECT_EQ("1.00K", label());
  EXPECT_EQ("目标排名\n1100", target());
  EXPECT_TRUE(pressable());

  panel->rewardButton->click();
  EXPECT_EQ(1001, storedInt("coin"));
  EXPECT_TRUE(profile->rewardCollection[0]);
  EXPECT_EQ("未解锁！", label());
  EXPECT_EQ("目标排名\n1100", target());
  EXPECT_FALSE(pressable());
  EXPECT_EQ(1u, logged("Achievement 1 locked."));
  // Nothing left to collect: another press pays nothing.
  panel->OnRewardButtonClick();
  EXPECT_EQ(1001, storedInt("coin"));
}

// A score of 39929 gives rank 0, and the rivals' ranks are still rank - 2 and rank - 1 with no
// lower limit applied.
TEST_F(UniversalBoardTest, TopScoreReachesAllAndShowsNegativeRivalRanks) {
  open(39929);
  EXPECT_EQ(0, panel->playerRank);
  EXPECT_EQ(15, reachedCount());
  EXPECT_EQ("-2", panel->virtualPlayer1RankText->text());
  EXPECT_EQ("-1", panel->virtualPlayer2RankText->text());
  // One press collects one reward, the lowest first.
  panel->OnRewardButtonClick();
  EXPECT_EQ(1001, storedInt("coin"));
  EXPECT_EQ("2.00K", label());
  EXPECT_EQ("目标排名\n1000", target());
  EXPECT_TRUE(pressable());
}

TEST_F(UniversalBoardTest, LastAchievementKeepsItsOwnTargetLine) {
  // Marks the first 14 rewards as reached and collected, so index 14 is the only one left to
  // offer. No later rank exists to aim for, so the target is its own threshold of 1.
  for (int i = 0; i < 14; ++i) {
    stored("achievementUnlocked_" + std::to_string(i), 1);
    stored("rewardCollection_" + std::to_string(i), 1);
  }
  open(39929);
  EXPECT_EQ("15.00K", label());
  EXPECT_EQ("目标排名\n1", target());
  EXPECT_TRUE(pressable());
  panel->OnRewardButtonClick();
  EXPECT_EQ(15001, storedInt("coin"));
}

TEST_F(UniversalBoardTest, InventedRivalsSitJustAboveThePlayer) {
  open(5000);
  const int rank = panel->playerRank;
  EXPECT_EQ(std::to_string(rank - 2), panel->virtualPlayer1RankText->text());
  EXPECT_EQ(std::to_string(rank - 1), panel->virtualPlayer2RankText->text());
  const int s1 = std::stoi(panel->virtualPlayer1ScoreText->text());
  const int s2 = std::stoi(panel->virtualPlayer2ScoreText->text());
  // The second rival scores 10 to 49 points above the player, and the first rival 10 to 49 above
  // the second. From 5000 that puts the first between 5020 and 5098.
  EXPECT_GE(s2, 5010);
  EXPECT_LE(s2, 5049);
  EXPECT_GE(s1 - s2, 10);
  EXPECT_LE(s1 - s2, 49);
  const std::string n1 = panel->virtualPlayer1NameText->text(), n2 = panel->virtualPlayer2NameText->text();
  EXPECT_NE(n1, n2);
  const auto& names = panel->possibleNames;
  EXPECT_EQ(41u, names.size());
  EXPECT_NE(names.end(), std::find(names.begin(), names.end(), n1));
  EXPECT_NE(names.end(), std::find(names.begin(), names.end(), n2));
}

TEST_F(UniversalBoardTest, CoinRewardRefreshesTheMenuBalances) {
  stored("bestScore", 329);
  build(false);
  auto* shop = GameObject::create("Shop")->addComponent<arena::InitialLevelManager>();
  shop->mainCoin = text("MainCoin");
  // This panel gets no widgets at all: paying coins must still work, store 1 + 250 and update the
  // shop's text, with the absent button logged exactly once.
  auto* p = GameObject::create("Universal")->addComponent<UniversalLeaderboardManager>();
  boot();
  p->RewardPlayerWithCoins(250);
  EXPECT_EQ(251, storedInt("coin"));
  EXPECT_EQ("251", shop->mainCoin->text());
  EXPECT_EQ(1u, logged("the scene set no rewardButton"));
}

}  // namespace
}  // namespace matchflow
