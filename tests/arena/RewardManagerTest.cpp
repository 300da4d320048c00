/*
 * Tests the offers a player takes up by watching a video. OpenRewardPanel() stops the game clock
 * and fills the panel for one named offer, the yes button leads to the bonus, and close() hides
 * the panel after a wait and lets the game go on. Those waits run on real time, since the game
 * clock is at zero while an offer is open. The fixture sets the match flags by hand instead of
 * calling GameStart(). The last tests cover the single shared instance and the list it reads at
 * start-up.
 */
#include "MatchFlowFixture.h"
#include "engine/ui/RectTransform.h"

namespace matchflow {
namespace {

using arena::RewardManager;

TEST(RewardManagerPicture, LongSideDownTo200ShortSideUpTo150) {
  struct Case {
    float w, h, outW, outH;
  };
  // The proportions are kept. A long side over 200 is scaled down to it, and the short side is
  // then left alone: 400x100 halves to 200x50. Otherwise a short side under 150 is scaled up to
  // it: 100x120 times 1.5 gives 150x180. A picture of 180x160 meets neither condition and stays as
  // it is.
  const Case cases[] = {{400, 100, 200, 50},  {100, 400, 50, 200},  {100, 120, 150, 180},
                        {180, 160, 180, 160}, {120, 100, 180, 150}, {300, 300, 200, 200},
                        {150, 200, 150, 200}, {140, 140, 150, 150}};
  for (const Case& c : cases) {
    const engine::Vec2 s = RewardManager::PictureSize(c.w, c.h);
    EXPECT_FLOAT_EQ(c.outW, s.x) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(c.outH, s.y) << c.w << "x" << c.h;
  }
}

// Offers in a match that has started (no level offer open yet: the test opens them).
class RewardOfferTest : public MatchFlowTest {
 protected:
  void SetUp() override {
    build();
    gm->initialNumberOfEnemies = 0;
    boot();
    gm->isGameStart = true;
    gm->isPlaying = true;
  }
  engine::Vec2 pictureSize() const {
    return engine::ui::RectTransform::of(rewards->RewardImage->gameObject())->sizeDelta();
  }
};

TEST_F(RewardOfferTest, OpeningPausesTheGameAndShowsTheOffer) {
  // Registered before the panel opens, because the image is sized from it at that moment.
  picture("offer/level", 400, 100);
  rewards->OpenRewardPanel("Level");
  EXPECT_TRUE(rewards->RewardPanel->activeSelf());
  EXPECT_TRUE(gm->isOpenedPanel);
  EXPECT_EQ(0.0f, engine::Time::timeScale());
  EXPECT_EQ(1u, logged("changeState8"));
  EXPECT_EQ("升级", rewards->RewardText->text());
  EXPECT_EQ("offer/level", rewards->RewardImage->sprite());
  EXPECT_EQ(engine::Vec2(200.0f, 50.0f), pictureSize());

  // Only one offer at a time: a second request is dropped.
  rewards->OpenRewardPanel("Shield");
  // Text and log count are both as the first offer left them, so the dropped request did not
  // change the state a second time.
  EXPECT_EQ("升级", rewards->RewardText->text());
  EXPECT_EQ(1u, logged("changeState8"));
}

// A picture painted on demand sizes the offer without being painted (nothing has drawn it yet).
TEST_F(RewardOfferTest, APicturePaintedOnDemandIsSizedWithoutPainting) {
  auto& lib = engine::Engine::current().system<engine::TextureLibrary>();
  // The size is given next to the painter, so 100x400 can be fitted to 50x200 without running it.
  ASSERT_TRUE(
      lib.addPainted("offer/level", 100, 400, [] { return std::vector<std::uint8_t>(100 * 400 * 4, 255); }));
  rewards->OpenRewardPanel("Level");
  EXPECT_EQ(engine::Vec2(50.0f, 200.0f), pictureSize());
  EXPECT_FALSE(lib.painted("offer/level"));
}

TEST_F(RewardOfferTest, AWatchedVideoGrantsTheBonusAndClosesOnRealTime) {
  hostedVideos();
  const float level = playerState->getCurrentSnakeLevel();
  rewards->OpenRewardPanel("Level");
  rewards->YesButton->click();
  // With hosted videos the click only starts the video; the level must not move until it has been
  // watched.
  EXPECT_FLOAT_EQ(level, playerState->getCurrentSnakeLevel());
  watchVideo();
  EXPECT_FLOAT_EQ(level + 20.0f, playerState->getCurrentSnakeLevel());
  EXPECT_EQ(1u, logged("showTip：升级成功"));
  // The button stays off from the grant until the panel has closed, so a further click in that
  // time cannot grant the bonus again.
  EXPECT_FALSE(rewards->YesButton->interactable());
  // Half a second of real time while the game clock stands still.
  seconds(0.4f);
  EXPECT_TRUE(rewards->RewardPanel->activeSelf());
  seconds(0.2f);
  EXPECT_FALSE(rewards->RewardPanel->activeSelf());
  EXPECT_TRUE(rewards->YesButton->interactable());
  EXPECT_FALSE(gm->isOpenedPanel);
  EXPECT_EQ(1.0f, engine::Time::timeScale());
}

TEST_F(RewardOfferTest, EachOfferGrantsItsBonus) {
  auto* shop = GameObject::create("Shop")->addComponent<arena::InitialLevelManager>();
  frames(1);
  // Closes any offer that may be open by now, since an open one would make the loop's first
  // request be dropped.
  rewards->close(0);
  const float speed = playerState->currentmoveSpeed;
  struct Case {
    const char* type;
    const char* position;
  };
  for (const Case c : {Case{"Gold", "0"}, Case{"Speed", "1"}, Case{"Shield", "2"}, Case{"Magnet", "3"}}) {
    engine::Log::clear();
    rewards->OpenRewardPanel(c.type);
    // Without hostedVideos() the click grants the bonus at once, so there is no video to watch
    // here.
    rewards->YesButton->click();
    // Compares whole messages, because a search for "1" inside texts could match unrelated lines.
    // The log is cleared for each offer for the same reason.
    EXPECT_EQ(1u, loggedExactly(c.position)) << c.type;
    rewards->close(0);
  }
  // The profile starts with 1 coin, so the Gold offer adds 5000.
  EXPECT_EQ(5001, storedInt("coin"));
  // Speed multiplies by 1.5 the value read before the loop, and the body nodes have to get the
  // same speed as the head or they would not keep up.
  EXPECT_FLOAT_EQ(speed * 1.5f, playerState->currentmoveSpeed);
  EXPECT_FLOAT_EQ(playerState->currentmoveSpeed, playerState->currentnodeMoveSpeed);
  EXPECT_TRUE(playerState->isShield);
  EXPECT_TRUE(playerState->isMagnet);
  (void)shop;
}

TEST_F(RewardOfferTest, DeclineClosesAfterItsWaitAndAnUnknownOfferKeepsThePanel) {
  rewards->OpenRewardPanel("Speed");
  rewards->close(2);
  // Just short of the two seconds passed to close(); the next 0.2 brings it to 2.1 and past the
  // wait.
  seconds(1.9f);
  EXPECT_TRUE(gm->isOpenedPanel);
  seconds(0.2f);
  EXPECT_FALSE(gm->isOpenedPanel);

  // An offer without an entry or an action: previous description, previous handler.
  const std::size_t handlers = rewards->YesButton->onClick.count();
  rewards->OpenRewardPanel("Diamond");
  EXPECT_TRUE(gm->isOpenedPanel);
  // This is still the text of the Speed offer opened earlier in the test.
  EXPECT_EQ("加速", rewards->RewardText->text());
  EXPECT_EQ(handlers, rewards->YesButton->onClick.count());
  EXPECT_EQ("", rewards->UpdateSuccessInfo("Diamond"));
  EXPECT_EQ("护盾成功", rewards->UpdateSuccessInfo("Shield"));
}

TEST_F(RewardOfferTest, AnUnwatchedVideoGrantsNothingAndTheOfferStays) {
  hostedVideos();
  rewards->OpenRewardPanel("Speed");
  const float speed = playerState->currentmoveSpeed;
  rewards->YesButton->click();
  seconds(1.0f);
  // (The body's own growth may nudge the speed; the bonus would be half as much again.)
  EXPECT_LT(playerState->currentmoveSpeed, speed * 1.2f);
  // A granted Speed offer logs "1" as a whole message, so a count of zero means that the bonus was
  // never given.
  EXPECT_EQ(0u, loggedExactly("1"));
  EXPECT_TRUE(gm->isOpenedPanel);
  EXPECT_TRUE(rewards->YesButton->interactable());
}

TEST_F(RewardOfferTest, SurvivesSceneLoadsAndASecondCopyRemovesItself) {
  EXPECT_TRUE(rewards->gameObject()->survivesSceneLoads());
  // Held by a handle so that the check after the frame can see the copy is gone without touching
  // freed memory.
  engine::Handle<RewardManager> other = GameObject::create("Reward2")->addComponent<RewardManager>();
  frames(1);
  EXPECT_FALSE(other);
  EXPECT_EQ(rewards, RewardManager::Instance);
}

TEST_F(RewardOfferTest, AShortOfferListIsReported) {
  rewards->RewardInfos.resize(3);
  rewards->customRewards.clear();
  engine::Handle<RewardManager> keep(rewards);
  // A fresh copy in a fresh scene reads its list at its start-up step.
  GameObject* g = GameObject::create("Reward3");
  // The old instance has to be gone before the new component is added; otherwise the new one would
  // count as a second copy and remove itself.
  engine::Engine::current().destroy(rewards->gameObject());
  frames(1);
  auto* again = g->addComponent<RewardManager>();
  // Set after the component is added but before the next frame, which is when the start-up step
  // reads the list.
  again->RewardInfos = {{"Gold", "", "", ""}, {"Speed", "", "", ""}};
  frames(1);
  EXPECT_EQ(again, RewardManager::Instance);
  EXPECT_EQ(2u, again->customRewards.size());
  EXPECT_EQ(1u, logged("the offer list has 2 entries"));
}

}  // namespace
}  // namespace matchflow
