/*
 * Buys upgrades in the start menu's shop and checks the coins, the stored levels, the labels and
 * the player's snake together. open() builds the scene, gives the shop its labels and starts it;
 * values a test wants in the store at start-up must be written before that call. Upgrade() either
 * spends coins or, when they fall short, offers a video for the same upgrade, and both ways end in
 * the profile and the store. Where a video is involved, hostedVideos() comes first and
 * watchVideo() stands for its completion.
 */
#include <limits>

#include "MatchFlowFixture.h"
#include "engine/platform/HostKitConfig.h"

namespace matchflow {
namespace {

// The start menu's upgrade shop on the profile: the player's snake, the balances and price labels.
class UpgradeShopTest : public MatchFlowTest {
 protected:
  // The labels are assigned before boot() because the shop fills them during start-up; the first
  // test reads them without a further call.
  void open() {
    build(false);
    GameObject* g = GameObject::create("InitialLevelManager");
    shop = g->addComponent<arena::InitialLevelManager>();
    shop->snakeInitialLevel = text("InitLv");
    shop->snakeSpeedLevel = text("SpeedLv");
    shop->snakeMagnetLevel = text("MagnetLv");
    shop->snakeInitialLevelCoin = text("InitCoin");
    shop->snakeSpeedLevelCoin = text("SpeedCoin");
    shop->snakeMagnetLevelCoin = text("MagnetCoin");
    shop->mainDiamond = text("MainDiamond");
    shop->mainCoin = text("MainCoin");
    shop->leaderboardDiamond = text("BoardDiamond");
    shop->leaderboardCoin = text("BoardCoin");
    boot();
  }
  // Sets the balance outright instead of adding to it, so a test need not know what was there
  // before.
  void coins(int n) { profile->SetIntProfile("coin", n); }

  arena::InitialLevelManager* shop = nullptr;
};

TEST(InitialLevelManagerPrice, LabelsInThousands) {
  // A level costs 800 times its number. Level 13 is 10400 and reads "10.4K", while 1250 is exactly
  // 1000000 and reads "1000K", with neither a trailing ".0" nor a larger unit.
  const std::pair<int, const char*> cases[] = {{1, "0.8K"}, {2, "1.6K"},   {3, "2.4K"},
                                               {5, "4K"},   {13, "10.4K"}, {1250, "1000K"}};
  for (const auto& [level, label] : cases)
    EXPECT_EQ(label, arena::InitialLevelManager::PriceLabel(arena::InitialLevelManager::Price(level)))
        << level;
  // The largest stored level neither wraps nor turns into an exponent.
  const std::int64_t top = arena::InitialLevelManager::Price(std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(800LL * 2147483647LL, top);
  EXPECT_EQ("1717986917.6K", arena::InitialLevelManager::PriceLabel(top));
}

TEST_F(UpgradeShopTest, FreshProfileShowsLevelOneEverywhereAndOffersGold) {
  open();
  for (auto* t : {shop->snakeInitialLevel.get(), shop->snakeSpeedLevel.get(), shop->snakeMagnetLevel.get()})
    EXPECT_EQ("Lv +1", t->text());
  for (auto* t :
       {shop->snakeInitialLevelCoin.get(), shop->snakeSpeedLevelCoin.get(), shop->snakeMagnetLevelCoin.get()})
    EXPECT_EQ("0.8K", t->text());
  for (auto* t : {shop->mainCoin.get(), shop->mainDiamond.get(), shop->leaderboardCoin.get(),
                  shop->leaderboardDiamond.get()})
    EXPECT_EQ("1", t->text());
  // open() does not assign these two fields, so the shop must have found the player's snake by
  // itself.
  EXPECT_EQ(playerState, shop->snakeStateManager.get());
  EXPECT_EQ(playerBody, shop->snakeController.get());
  // The coin offer of the menu: open, the game paused.
  EXPECT_TRUE(rewards->RewardPanel->activeSelf());
  EXPECT_EQ("金币", rewards->RewardText->text());
  EXPECT_EQ(0.0f, engine::Time::timeScale());
}

TEST_F(UpgradeShopTest, BuyingSpendsThePriceAndRaisesTheLevel) {
  open();
  // Exactly the price of level one, so having just enough must be accepted; the short-coins test
  // uses 799 for the other side of the limit.
  coins(800);
  shop->Upgrade("snakeInitialLevel");
  EXPECT_EQ(0, storedInt("coin"));
  EXPECT_EQ(2, storedInt("snakeInitialLevel"));
  EXPECT_EQ("Lv +2", shop->snakeInitialLevel->text());
  EXPECT_EQ("1.6K", shop->snakeInitialLevelCoin->text());
  EXPECT_EQ("0", shop->mainCoin->text());
  // The menu snake follows the profile at once.
  EXPECT_FLOAT_EQ(2.0f, playerState->getCurrentSnakeLevel());

  // Level 3 costs 3 * 800 = 2400, which leaves 5.
  coins(2400 + 5);
  profile->SetIntProfile("snakeSpeedLevel", 3);
  shop->Upgrade("snakeSpeedLevel");
  EXPECT_EQ(5, storedInt("coin"));
  EXPECT_EQ(4, storedInt("snakeSpeedLevel"));
  EXPECT_FLOAT_EQ(9.4f, playerState->moveSpeed);
  shop->Upgrade("snakeMagnetLevel");  // 5 coins buy nothing
  EXPECT_EQ(1, storedInt("snakeMagnetLevel"));
}

TEST_F(UpgradeShopTest, ShortCoinsChangeNothingAndMayOfferAVideo) {
  open();
  hostedVideos();
  coins(799);
  shop->Upgrade("snakeInitialLevel");
  EXPECT_EQ(799, storedInt("coin"));
  EXPECT_EQ(1, storedInt("snakeInitialLevel"));
  EXPECT_EQ(1u, logged("showTip：金币不足！"));
  EXPECT_TRUE(ui->rewardPanel->activeSelf());
  EXPECT_EQ(1u, logged("changeState6"));
  // The offer adds its handler to the dialog's yes button, where the reward then waits for a press
  // and a finished video.
  ASSERT_EQ(1u, ui->getRewardyes->onClick.count());

  // Pressed but not watched: nothing, and the handler stays for another try.
  ui->getRewardyes->click();
  EXPECT_EQ(1, storedInt("snakeInitialLevel"));
  EXPECT_EQ(1u, ui->getRewardyes->onClick.count());
  // The level when the video completes counts, not the one when the button was pressed.
  profile->SetIntProfile("snakeInitialLevel", 4);
  watchVideo();
  // The level goes from 4 to 5, and the 799 coins stay because the video takes the place of the
  // price.
  EXPECT_EQ(5, storedInt("snakeInitialLevel"));
  EXPECT_EQ(799, storedInt("coin"));
  EXPECT_FALSE(ui->rewardPanel->activeSelf());
  EXPECT_EQ(1u, logged("showTip：奖励领取成功！"));
  // The handler must be gone after the reward, or it would still be on the button at the next
  // offer and could act a second time.
  EXPECT_EQ(0u, ui->getRewardyes->onClick.count());
}

TEST_F(UpgradeShopTest, NoVideoOfferWhenTheHostHasNone) {
  open();
  hostedVideos();
  // Starts from the current settings so that only the reward switch changes.
  engine::HostKitConfig config = engine::HostKit::shared().config();
  config.reward = false;
  engine::HostKit::shared().setConfig(config);
  coins(10);
  shop->Upgrade("snakeMagnetLevel");
  EXPECT_EQ(1u, logged("showTip：金币不足！"));
  EXPECT_FALSE(ui->rewardPanel->activeSelf());
  EXPECT_EQ(0u, ui->getRewardyes->onClick.count());
  // The host kit is shared beyond this test, so its default settings are put back; the checks
  // above are EXPECTs, which let the test reach this line even when one fails.
  engine::HostKit::shared().setConfig(engine::HostKitConfig{});
}

TEST_F(UpgradeShopTest, EveryFifthStartLevelGrowsTheMenuSnake) {
  open();
  // The coin offer opened at start-up pauses the game, so it is closed before game time has to
  // pass.
  rewards->close(0);
  frames(2);
  const std::size_t start = playerBody->bodyParts.size();
  profile->SetIntProfile("snakeInitialLevel", 4);
  coins(800 * 4);
  shop->Upgrade("snakeInitialLevel");
  seconds(1.0f);
  // Going from level 4 to 5 reaches a multiple of five and adds one body part; the next step, from
  // 5 to 6, adds none.
  EXPECT_EQ(start + 1, playerBody->bodyParts.size());
  coins(800 * 5);
  shop->Upgrade("snakeInitialLevel");
  seconds(1.0f);
  EXPECT_EQ(6, storedInt("snakeInitialLevel"));
  EXPECT_EQ(start + 1, playerBody->bodyParts.size());
}

TEST_F(UpgradeShopTest, AnUnknownNameOnlyRefreshesTheLabels) {
  open();
  coins(5000);
  // The marker text can only disappear if the labels are written again, which shows that an
  // unknown name still refreshes them.
  shop->snakeInitialLevel->setText("stale");
  shop->mainCoin->setText("stale");
  shop->Upgrade("snakeLuckLevel");
  EXPECT_EQ("Lv +1", shop->snakeInitialLevel->text());
  EXPECT_EQ("5000", shop->mainCoin->text());
  EXPECT_EQ(5000, storedInt("coin"));
}

TEST_F(UpgradeShopTest, CoinAndDiamondChangesWriteTheProfileAndHoldAtTheLimit) {
  open();
  // There is no floor at zero: 1 - 50 leaves -49, which is stored and shown as it is.
  shop->ChangeCoin(-50);
  EXPECT_EQ(-49, storedInt("coin"));
  EXPECT_EQ("-49", shop->mainCoin->text());
  shop->ChangeDiamond(20);
  EXPECT_EQ(21, storedInt("diamond"));
  EXPECT_EQ("21", shop->leaderboardDiamond->text());
  profile->SetIntProfile("coin", std::numeric_limits<std::int32_t>::max() - 10);
  // Only 10 below the limit, so adding 5000 would overflow; the balance is held at the maximum and
  // the log says so.
  shop->ChangeCoin(5000);
  EXPECT_EQ(std::numeric_limits<std::int32_t>::max(), storedInt("coin"));
  EXPECT_EQ(1u, logged("\"coin\" would leave 32 bits"));
}

TEST_F(UpgradeShopTest, CoinRewardPaysOnlyForAWatchedVideo) {
  open();
  hostedVideos();
  shop->RewardCoin(300);
  // Asking for the reward pays nothing yet; the 300 coins come on top of the starting 1 once the
  // video is done.
  EXPECT_EQ(1, storedInt("coin"));
  watchVideo();
  EXPECT_EQ(301, storedInt("coin"));
  EXPECT_EQ("301", shop->mainCoin->text());
  EXPECT_EQ(1u, logged("showTip：获得300金币奖励！"));
}

TEST_F(UpgradeShopTest, ABadStoredLevelIsPricedAsLevelOne) {
  // Stored before open(), so that the shop meets the bad level at start-up.
  stored("snakeSpeedLevel", -7);
  open();
  // The level label shows the stored value unchanged, while the price is worked out as if it were
  // 1.
  EXPECT_EQ("Lv +-7", shop->snakeSpeedLevel->text());
  EXPECT_EQ("0.8K", shop->snakeSpeedLevelCoin->text());
  EXPECT_EQ(1u, logged("\"snakeSpeedLevel\" holds level -7"));
  coins(1000);
  shop->Upgrade("snakeSpeedLevel");
  EXPECT_EQ(200, storedInt("coin"));
  // The purchase also counts from level one: 1000 - 800 leaves 200 coins, and the new level is 2,
  // not -7 + 1 = -6.
  EXPECT_EQ(2, storedInt("snakeSpeedLevel"));
}

}  // namespace
}  // namespace matchflow
