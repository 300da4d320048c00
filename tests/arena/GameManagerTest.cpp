/*
 * Plays matches on a built scene and checks spawning, the clock, the offers, death and revival,
 * and what the end pays. The usual order is build(), changes to the GameManager's fields, then
 * boot(), so that start-up already sees the changed values. GameStart() opens a level offer that
 * pauses the game, which is why tests close it before they let time pass. Results are read from
 * component fields, from the settings store and from counts of log lines, where a count of one
 * also shows that a step did not run twice.
 */
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "MatchFlowFixture.h"
#include "arena/AISnakeController.h"

namespace matchflow {
namespace {

using engine::Vec3;

TEST_F(MatchFlowTest, SetUpPlacesTenNamedRivalsAroundThePlayer) {
  // Stored before build() so that start-up finds it; the level bounds checked below are derived
  // from this 30.
  stored("snakeInitialLevel", 30);
  build();
  boot();
  ASSERT_EQ(gm, arena::GameManager::instance);
  EXPECT_FALSE(gameCanvas->activeSelf());
  EXPECT_EQ(1u, logged("changeState1"));
  EXPECT_EQ(playerRoot, gm->player.get());
  EXPECT_EQ(playerState, gm->playerSnakeStateManager.get());
  EXPECT_EQ(playerHits, gm->playerSnakeCollisionManager.get());
  EXPECT_EQ(gm->enemyHeads, arena::ResourcesManager::instance->Heads);

  const auto all = rivals();
  ASSERT_EQ(10u, all.size());
  EXPECT_EQ(10u, logged("生成新敌人！"));
  const Vec3 head = gm->playerHead->transform()->position();
  std::set<std::string> names;
  for (GameObject* r : all) {
    names.insert(r->name());
    EXPECT_EQ("Enemy", r->tag());
    EXPECT_NE(gm->possibleNames.end(),
              std::find(gm->possibleNames.begin(), gm->possibleNames.end(), r->name()));
    // Child 0 of a rival's root is its head; the controller and the state component sit there, not
    // on the root.
    GameObject* h = r->transform()->child(0)->gameObject();
    EXPECT_NE(nullptr, h->getComponent<arena::AISnakeController>());
    arena::SnakeStateManager* s = h->getComponent<arena::SnakeStateManager>();
    EXPECT_EQ(r->name(), s->name);
    // Around the player's starting level: 30 - 10 .. 30 + 15, registered on the board under the name.
    EXPECT_GE(s->getCurrentSnakeLevel(), 20.0f);
    EXPECT_LE(s->getCurrentSnakeLevel(), 45.0f);
    EXPECT_FLOAT_EQ(s->getCurrentSnakeLevel(), board->leaderboard.at(r->name()));
    const Vec3 p = r->transform()->position();
    EXPECT_FLOAT_EQ(0.0f, p.y);
    // Two limits hold together: farther than playerSpawnRadius from the player's head, and no
    // farther than spawnRadius from the origin.
    EXPECT_GT(glm::distance(p, head), gm->playerSpawnRadius);
    EXPECT_LE(glm::length(p), gm->spawnRadius);
  }
  // A set drops duplicates, so ten entries from ten rivals mean that no name was given twice.
  EXPECT_EQ(10u, names.size());
}

TEST_F(MatchFlowTest, NothingMovesBeforeStart) {
  build();
  boot();
  std::vector<Vec3> before;
  // Head positions are kept by index, so the comparison below needs rivals() to return the same
  // snakes in the same order.
  for (GameObject* r : rivals()) before.push_back(r->transform()->child(0)->position());
  const Vec3 player = playerBody->transform()->position();
  seconds(1.0f);
  const auto all = rivals();
  for (std::size_t i = 0; i < all.size(); ++i)
    EXPECT_EQ(before[i], all[i]->transform()->child(0)->position());
  EXPECT_EQ(player, playerBody->transform()->position());
}

TEST_F(MatchFlowTest, SpawnPointsKeepClearOfThePlayerOrFallBackToTheCentre) {
  build();
  gm->initialNumberOfEnemies = 0;
  boot();
  for (int i = 0; i < 300; ++i) {
    const Vec3 p = gm->GetRandomPosition(Vec3(0.0f), 130.0f, 35.0f, Vec3(20.0f, 3.0f, -10.0f));
    EXPECT_FLOAT_EQ(0.0f, p.y);
    const bool centre = p == Vec3(0.0f);
    // The centre is about 22.6 from the avoided point, inside the 35 to be kept clear, so the
    // fallback would fail the distance check and is left out of it.
    if (!centre) {
      EXPECT_GT(glm::distance(p, Vec3(20.0f, 3.0f, -10.0f)), 35.0f);
      EXPECT_LE(glm::length(p), 130.0f);
    }
  }
  // A keep-clear zone covering the whole disc leaves only the centre.
  EXPECT_EQ(Vec3(0.0f), gm->GetRandomPosition(Vec3(0.0f), 10.0f, 50.0f, Vec3(0.0f)));
}

TEST_F(MatchFlowTest, TakenNamesFallBackToSuperIK) {
  build();
  // Without starting rivals, the two objects made below hold the only names in use, and the last
  // rival is the one just spawned.
  gm->initialNumberOfEnemies = 0;
  boot();
  gm->possibleNames = {"Moon", "Kun"};
  // Plain objects are enough to take a name: it is the name of a child under enemys that counts,
  // not whether the child is a snake.
  GameObject::create("Moon", enemys->transform());
  GameObject::create("Kun", enemys->transform());
  gm->SpawnEnemy(10.0f);
  EXPECT_EQ(1u, logged("无法找到唯一的名称，达到最大重试次数。"));
  EXPECT_EQ("SuperIK", rivals().back()->name());
  EXPECT_EQ(1u, board->leaderboard.count("SuperIK"));
}

TEST_F(MatchFlowTest, ReplacementsAreWeakerAndStopAtGameOver) {
  build();
  gm->initialNumberOfEnemies = 0;
  boot();
  // Levels are drawn at random, so twenty replacements are checked against a range: from 40,
  // between 20 and 3 levels are taken off, giving 20 to 37.
  for (int i = 0; i < 20; ++i) gm->RestartSpawnEnemy(40.0f);
  for (GameObject* r : rivals()) {
    const float lv = stateOf(r)->getCurrentSnakeLevel();
    EXPECT_GE(lv, 20.0f);
    EXPECT_LE(lv, 37.0f);
  }
  // Never below level 1.
  gm->RestartSpawnEnemy(2.0f);
  // Taking off even the smallest step of 3 from level 2 gives -1, so the result is raised to 1
  // whatever is drawn, and an exact value can be expected.
  EXPECT_FLOAT_EQ(1.0f, stateOf(rivals().back())->getCurrentSnakeLevel());
  const std::size_t count = rivals().size();
  gm->GameOver();
  gm->RestartSpawnEnemy(40.0f);
  EXPECT_EQ(count, rivals().size());
}

TEST(GameManagerClock, FormatsMinutesAndSeconds) {
  // Seconds are cut, not rounded: 79.99 leaves 19.99 after the whole minute and shows 19, and half
  // a second shows 00:00.
  const std::pair<float, const char*> cases[] = {{80.0f, "01:20"}, {79.99f, "01:19"}, {60.0f, "01:00"},
                                                 {59.5f, "00:59"}, {0.5f, "00:00"},   {125.0f, "02:05"}};
  for (const auto& [t, label] : cases) EXPECT_EQ(label, arena::GameManager::FormatClock(t)) << t;
  // Whatever the value, the text is the printf form "%02.0f:%02.0f" of the whole minutes and seconds.
  const float odd[] = {0.0f,
                       -0.0f,
                       59.999f,
                       599.5f,
                       6000.0f,
                       86399.9f,
                       1e7f,
                       3e9f,
                       1e30f,
                       -0.5f,
                       -75.0f,
                       std::nanf(""),
                       std::numeric_limits<float>::infinity()};
  for (float t : odd) {
    // The longest text here comes from 1e30: divided by 60 it has 29 digits before the colon, so
    // 64 bytes are enough.
    char want[64];
    // floor goes down and fmod keeps the sign of the time, so negative times give odd but fixed
    // text: -75 has -1.25 minutes and -15 seconds left over and reads "-2:-15".
    std::snprintf(want, sizeof want, "%02.0f:%02.0f", std::floor(static_cast<double>(t) / 60.0),
                  std::floor(std::fmod(static_cast<double>(t), 60.0)));
    EXPECT_EQ(want, arena::GameManager::FormatClock(t)) << t;
  }
}

TEST_F(MatchFlowTest, StartShowsTheClockAndOffersTheLevelReward) {
  build();
  gm->initialNumberOfEnemies = 0;
  boot();
  gm->GameStart();
  EXPECT_EQ(1u, logged("开始游戏!"));
  EXPECT_EQ(1u, logged("changeState2"));
  EXPECT_FALSE(mainCanvas->activeSelf());
  EXPECT_TRUE(gameCanvas->activeSelf());
  EXPECT_TRUE(gm->isGameStart);
  EXPECT_TRUE(gm->isPlaying);
  // The level offer pauses the game: the clock stands still.
  EXPECT_TRUE(gm->isOpenedPanel);
  EXPECT_TRUE(rewards->RewardPanel->activeSelf());
  EXPECT_EQ("升级", rewards->RewardText->text());
  EXPECT_EQ(0.0f, engine::Time::timeScale());
  // The first step already takes off the frame's time: just under 80 s shows 01:19.
  EXPECT_EQ("01:19", clock->text());
  seconds(2.0f);
  EXPECT_EQ("01:19", clock->text());
  rewards->close(0);
  // About 79.98 s remained when the offer closed; 1.5 s of play leaves roughly 78.5, shown as
  // 01:18.
  seconds(1.5f);
  EXPECT_EQ("01:18", clock->text());
}

TEST_F(MatchFlowTest, RunningOutTheClockWinsAndPaysFourTimesTheLevel) {
  build();
  gm->initialNumberOfEnemies = 0;
  gm->gameDuration = 1.0f;
  boot();
  playerState->currentSnakeLevel = 12.7f;
  playerState->SnakeStateInit();
  board->AddPlayerToLeaderboard("玩家", 12.7f);
  gm->GameStart();
  rewards->close(0);
  seconds(1.5f);
  EXPECT_EQ("00:00", clock->text());
  EXPECT_TRUE(gm->isWin);
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_FALSE(gm->isPlaying);
  // The fresh profile holds 1 coin and the level 12.7 counts as 12, so the balance becomes 1 + 48
  // = 49. The store must agree with the profile's field, hence the second check.
  EXPECT_EQ(1 + 4 * 12, profile->coin);
  EXPECT_EQ(1 + 4 * 12, storedInt("coin"));
  EXPECT_EQ(12, profile->bestScore);
  EXPECT_EQ(0.0f, engine::Time::timeScale());
  EXPECT_FALSE(gameCanvas->activeSelf());
  EXPECT_TRUE(ui->gameOverPanel->activeSelf());
  // A win keeps the player's snake; it is removed when a revive is declined.
  EXPECT_FALSE(playerRoot->isDestroyRequested());
  // A second end (a late death, a revive timeout) pays nothing more.
  gm->GameOver();
  EXPECT_EQ(1 + 4 * 12, profile->coin);
}

TEST_F(MatchFlowTest, DecliningTheRevivePaysTwiceTheLevelAndRemovesThePlayer) {
  build();
  gm->initialNumberOfEnemies = 0;
  boot();
  // Only the board entry is given a level here, and the payout follows it: 7.9 counts as 7, which
  // pays 14 and brings the balance to 15.
  board->AddPlayerToLeaderboard("玩家", 7.9f);
  gm->GameStart();
  rewards->close(0);
  frames(2);
  gm->ResurrectionOrNot();
  // Being eaten only hides the snake and pauses the match, since a revive may still bring the same
  // object back; it is destroyed once the offer is declined.
  EXPECT_FALSE(playerRoot->activeSelf());
  EXPECT_TRUE(ui->resurrectionPanel->activeSelf());
  EXPECT_EQ(1u, logged("changeState7"));
  EXPECT_EQ(0.0f, engine::Time::timeScale());
  EXPECT_FALSE(gm->isPlaying);
  EXPECT_FALSE(gm->isGameOver);

  gm->NoResurrection();
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_FALSE(gm->isWin);
  EXPECT_EQ(1 + 2 * 7, profile->coin);
  EXPECT_TRUE(playerRoot->isDestroyRequested());
  EXPECT_FALSE(ui->resurrectionPanel->activeSelf());
  EXPECT_TRUE(ui->gameOverPanel->activeSelf());
}

TEST_F(MatchFlowTest, ReviveRestoresThePlayerOnceWithShieldAndSpeed) {
  build();
  gm->initialNumberOfEnemies = 0;
  boot();
  gm->GameStart();
  rewards->close(0);
  frames(2);
  // Read before the death, so that the factor of 1.5 is measured against the speed the snake had
  // while alive.
  const float speed = playerState->currentmoveSpeed;
  gm->ResurrectionOrNot();
  hostedVideos();
  gm->Resurrection();
  // Until the host reports the video watched nothing changes and the countdown goes on.
  EXPECT_FALSE(gm->isResurrectioned);
  EXPECT_FALSE(playerRoot->activeSelf());
  watchVideo();
  EXPECT_TRUE(gm->isResurrectioned);
  EXPECT_TRUE(playerRoot->activeSelf());
  EXPECT_EQ(1.0f, engine::Time::timeScale());
  EXPECT_TRUE(gm->isPlaying);
  EXPECT_FLOAT_EQ(speed * 1.5f, playerState->currentmoveSpeed);
  // Both speeds have to be raised together; setting only one of them would leave the two apart
  // after a revive.
  EXPECT_FLOAT_EQ(playerState->currentmoveSpeed, playerState->currentnodeMoveSpeed);
  EXPECT_TRUE(playerState->isShield);
  EXPECT_FALSE(ui->resurrectionPanel->activeSelf());
  EXPECT_EQ(1u, logged("showTip：复活成功！"));
  // The shield given on revival is temporary and must have run out within 3.2 s.
  seconds(3.2f);
  EXPECT_FALSE(playerState->isShield);

  // Eaten again: straight to the end, no second offer.
  gm->ResurrectionOrNot();
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_FALSE(ui->resurrectionPanel->activeSelf());
  // The count is still the one from the first offer, so the offer state was not entered a second
  // time.
  EXPECT_EQ(1u, logged("changeState7"));
}

TEST_F(MatchFlowTest, AVideoFinishedAfterTheCountdownRevivesNothing) {
  build();
  gm->initialNumberOfEnemies = 0;
  boot();
  gm->GameStart();
  rewards->close(0);
  frames(2);
  gm->ResurrectionOrNot();
  hostedVideos();
  gm->Resurrection();
  // The game is paused at time scale 0, yet the countdown ends within these 5.2 s, so it must run
  // on unscaled time.
  seconds(5.2f);
  ASSERT_TRUE(gm->isGameOver);
  // The video's reward arrives after the match has ended; acting on it would set time running
  // again behind the end panel.
  watchVideo();
  EXPECT_FALSE(gm->isResurrectioned);
  EXPECT_EQ(0.0f, engine::Time::timeScale());
}

TEST_F(MatchFlowTest, PeriodicOffersComeAfterFifteenThenEveryTwentyFiveSeconds) {
  build();
  gm->initialNumberOfEnemies = 0;
  gm->gameDuration = 100.0f;
  boot();
  gm->GameStart();
  rewards->close(0);
  frames(1);
  // One frame and 14.8 s stay just short of 15; the 0.4 s that follow cross it.
  seconds(14.8f);
  EXPECT_FALSE(gm->isOpenedPanel);
  seconds(0.4f);
  ASSERT_TRUE(gm->isOpenedPanel);
  const std::string first = rewards->RewardText->text();
  // The kind of offer may differ from run to run, so speed, shield and magnet are all accepted.
  EXPECT_TRUE(first == "加速" || first == "护盾" || first == "磁铁") << first;
  // Paused behind the offer, the game clock and the repeating timer stand still.
  seconds(30.0f);
  EXPECT_TRUE(gm->isOpenedPanel);
  rewards->close(0);
  frames(1);
  // The wait counts game time from the first offer: 24.6 s falls short of 25 and 25.2 s is past
  // it. Had the 30 paused seconds counted, the next offer would have been due already.
  seconds(24.6f);
  EXPECT_FALSE(gm->isOpenedPanel);
  seconds(0.6f);
  EXPECT_TRUE(gm->isOpenedPanel);
}

TEST_F(MatchFlowTest, ASecondControllerRemovesItself) {
  build();
  gm->initialNumberOfEnemies = 0;
  boot();
  // Held by a handle because the component is destroyed during the next frame: the handle then
  // tests false, where a raw pointer would dangle.
  engine::Handle<arena::GameManager> other =
      GameObject::create("GameManager2")->addComponent<arena::GameManager>();
  frames(1);
  EXPECT_FALSE(other);
  EXPECT_EQ(gm, arena::GameManager::instance);
  EXPECT_TRUE(rivals().empty());
  // Still one entry, so the second controller left before running the set-up that logs this state.
  EXPECT_EQ(1u, logged("changeState1"));
}

}  // namespace
}  // namespace matchflow

namespace matchflow {
namespace {

TEST_F(MatchFlowTest, APayoutNearTheLimitHoldsTheBalanceThere) {
  // Three below the 32-bit limit: the 2 * 12 = 24 coins paid below would overflow, so the balance
  // has to stop at the limit.
  stored("coin", 2147483647 - 3);
  build();
  gm->initialNumberOfEnemies = 0;
  boot();
  board->AddPlayerToLeaderboard("玩家", 12.0f);
  gm->NoResurrection();
  EXPECT_EQ(2147483647, storedInt("coin"));
  EXPECT_EQ(1u, logged("\"coin\" would pass the 32-bit limit"));
}

// A balance or best score stored as another type reads as 0: the match end neither pays nor records
// over it (the end board says +0), while the player's own action still writes the balance.
TEST_F(MatchFlowTest, AWrongTypedBalanceIsNotOverwrittenByTheMatchEnd) {
  engine::SettingsStore::current().setFloat("coin", 500.0f);
  engine::SettingsStore::current().setFloat("bestScore", 80.0f);
  build();
  gm->initialNumberOfEnemies = 0;
  engine::ui::Text* paid = GameObject::create("Paid")->addComponent<engine::ui::Text>();
  // A label of the test's own, so that the text about the coins paid can be read back.
  gm->coinsPaidText = paid;
  boot();
  board->AddPlayerToLeaderboard("玩家", 30.0f);
  // Handing the clock a remaining time of 0 ends the match at once, without GameStart() or any
  // waiting.
  gm->UpdateTimerText(0.0f);  // a win pays twice
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_EQ(engine::SettingsStore::current().getFloat("coin"), 500.0f);
  EXPECT_EQ(engine::SettingsStore::current().getFloat("bestScore"), 80.0f);
  EXPECT_EQ(0, gm->coinsPaid());
  EXPECT_EQ("+0", paid->text());
  EXPECT_EQ(1u, logged("\"coin\" is not stored as an int; the match's coins are not paid"));
  EXPECT_EQ(1u, logged("\"bestScore\" is not stored as an int"));

  // The balance reads as 0 because of its type, so the sum is 0 + 5000, and the write replaces the
  // stored float 500 with an int.
  profile->SetIntProfile("coin", profile->coin + 5000);  // a coin reward the player took
  EXPECT_EQ(5000, storedInt("coin"));
}

}  // namespace
}  // namespace matchflow
