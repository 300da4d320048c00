/*
 * Tests the revive countdown shown when the player is eaten: it runs five seconds of real time
 * while the game clock stands still, then ends the match. The fixture starts a match without
 * rivals and opens the panel through ResurrectionOrNot(), as play would.
 */
#include "MatchFlowFixture.h"

namespace matchflow {
namespace {

// The revive countdown, opened as the match flow opens it when the player is eaten.
class ReviveCountdownTest : public MatchFlowTest {
 protected:
  void SetUp() override {
    build();
    gm->initialNumberOfEnemies = 0;
    boot();
    gm->GameStart();
    rewards->close(0);
    frames(1);
    gm->ResurrectionOrNot();
    frames(1);
  }
  std::string shown() const { return countdown->countdownText->text(); }
  float fill() const { return countdown->fillImage->fillAmount(); }
};

TEST(ResurrectionPanelNumbers, PrintsPlainNumbers) {
  EXPECT_EQ("5", arena::ResurrectionPanel::FormatNumber(5.0));
  EXPECT_EQ("2.5", arena::ResurrectionPanel::FormatNumber(2.5));
}

TEST_F(ReviveCountdownTest, CountsFiveRealSecondsWhileTheGameIsPausedThenEndsTheMatch) {
  // A handle turns false once its object is destroyed, which a plain pointer cannot show.
  const engine::Handle<GameObject> root(playerRoot);
  EXPECT_TRUE(countdown->isCountingDown);
  EXPECT_EQ("5", shown());
  EXPECT_EQ(0.0f, engine::Time::timeScale());
  seconds(2.5f);
  EXPECT_NEAR(0.5f, fill(), 0.02f);
  // The label rounds up: with 2.5 seconds left it shows 3, and with 0.1 left, after 4.9 seconds,
  // it still shows 1.
  EXPECT_EQ("3", shown());
  seconds(2.4f);
  EXPECT_FALSE(gm->isGameOver);
  EXPECT_EQ("1", shown());
  seconds(0.2f);
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_FALSE(countdown->isCountingDown);
  EXPECT_FALSE(ui->resurrectionPanel->activeSelf());
  EXPECT_TRUE(ui->gameOverPanel->activeSelf());
  EXPECT_FALSE(root) << "a lost match removes the player's snake";
}

TEST_F(ReviveCountdownTest, WatchingHoldsTheCountAndReshowingRestartsIt) {
  seconds(2.0f);
  gm->isWatching = true;
  const float at = countdown->currentTime;
  seconds(10.0f);
  EXPECT_FLOAT_EQ(at, countdown->currentTime);
  EXPECT_FALSE(gm->isGameOver);
  gm->isWatching = false;

  ui->OpenOrCloseResurrectionPanel(false);
  ui->OpenOrCloseResurrectionPanel(true);
  EXPECT_EQ(0.0f, countdown->currentTime);
  EXPECT_TRUE(countdown->isCountingDown);
  // Two seconds had run before the panel was shown again. Without a restart the total would be 6.8
  // and the match over.
  seconds(4.8f);
  EXPECT_FALSE(gm->isGameOver);
  seconds(0.4f);
  EXPECT_TRUE(gm->isGameOver);
}

}  // namespace
}  // namespace matchflow
