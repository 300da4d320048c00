/*
 * Plays through three reward pieces: a chest that grants unlock keys, a panel filled by quick
 * taps, and a looping timer that can bring that panel up. The tests press buttons or call the
 * handlers directly, then read keys from the settings store and count videos and messages in the
 * log. frames() moves the engine in steps of 0.02 s, which drains the tap bar and runs the delays,
 * so 50 frames make one second.
 */
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "frontend/ClickRewardPanel.h"
#include "frontend/DeepLinkMgr.h"
#include "frontend/ShowReward.h"
#include "services/Constant.h"
#include "tests/frontend/FrontendTestUtil.h"

using namespace engine;

namespace {

class Prizes : public frontendtest::FrontendTest {
 protected:
  Prizes() {
    bridge = GameObject::create("bridge")->addComponent<services::Constant>();
    bridge->isTest = false;
    canvas = ui::UiFactory::canvas("c")->transform();
  }
  void frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) e.step(dt);
  }
  // Counts over the whole log, not since the last call. The chest test can take the total as its
  // number of played videos because its first half plays none.
  std::size_t videos() const { return logged(LogLevel::Info, "openVideo"); }
  services::Constant* bridge = nullptr;
  Transform* canvas = nullptr;
};

TEST_F(Prizes, TheChestGrantsOneKeyOrTwoAfterAVideo) {
  auto* chest = GameObject::create("chest")->addComponent<frontend::ShowReward>();
  GameObject* panel = ui::UiFactory::panel(canvas, "panel", ui::Placement::fill(), Color::clear);
  GameObject* open = GameObject::create("open", panel->transform());
  GameObject* closed = GameObject::create("closed", panel->transform());
  chest->ShowRewardPanel = panel;
  chest->HandOpen = open;
  chest->HandClose = closed;
  open->setActive(false);
  frames(1);

  // Without videos every press grants one key and plays nothing.
  bridge->bReward = false;
  // All nine presses fall in one frame and each still grants a key, so the chest has no pause
  // between presses.
  for (int i = 0; i < 9; ++i) chest->OpenReward();
  EXPECT_EQ(store().getInt("UnLockKey", 0), 9);
  EXPECT_EQ(videos(), 0u);
  EXPECT_EQ(logged(LogLevel::Info, "获得一把解锁钥匙！"), 9u);
  EXPECT_TRUE(open->activeSelf());
  EXPECT_FALSE(closed->activeSelf());
  // 1.04 s, just past the one-second delay before the panel closes and the hands swap back.
  frames(52);
  EXPECT_FALSE(panel->activeSelf()) << "it closes a second later";
  EXPECT_TRUE(closed->activeSelf());

  // With videos, a press plays one two times in three and grants two keys; otherwise one.
  bridge->bReward = true;
  // A fixed seed makes the draws repeat from run to run. Two in three of 60 presses would be 40,
  // and the bounds below leave room around that.
  Random::seed(3);
  int pressed = 60;
  for (int i = 0; i < pressed; ++i) chest->OpenReward();
  const int played = static_cast<int>(videos());
  EXPECT_GT(played, 25);
  EXPECT_LT(played, 55);
  // Nine keys from the first half, two per video and one per other press: 40 videos would give 9 +
  // 80 + 20 = 109.
  EXPECT_EQ(store().getInt("UnLockKey", 0), 9 + 2 * played + (pressed - played));
  EXPECT_EQ(logged(LogLevel::Info, "获得两把解锁钥匙！"), static_cast<std::size_t>(played));
  chest->TKVideoOpendNo();
  chest->TKVideoOpendYes();
  // The two video callbacks add three keys between them; the check covers only their sum.
  EXPECT_EQ(store().getInt("UnLockKey", 0), 9 + 2 * played + (pressed - played) + 3);
}

TEST_F(Prizes, TheTapPanelFillsWithTapsAndDrains) {
  GameObject* panel = ui::UiFactory::panel(canvas, "tap", ui::Placement::fill(), Color::clear);
  auto* tap = panel->addComponent<frontend::ClickRewardPanel>();
  tap->clickBtn = ui::UiFactory::button(panel->transform(), "btn", ui::Placement::fill(), "点击",
                                        Color::white, Color::black);
  tap->sliderValue = ui::UiFactory::image(panel->transform(), "fill", ui::Placement::fill(), Color::white);
  tap->playAnim = tap->clickBtn->gameObject();
  frames(1);
  tap->OpenPanel();
  // Each tap adds 0.08, so six give 0.48, just short of the half that ends the round.
  for (int i = 0; i < 6; ++i) tap->clickBtn->click();
  EXPECT_NEAR(tap->clickValue(), 0.48f, 1e-5f);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(videos(), 0u);
  frames(5);  // 0.1 s: 0.008 drained, less than 0.06
  // 0.48 - 0.008 + 0.08 = 0.552 passes one half, which closes the panel and asks for a video in
  // the same call.
  tap->clickBtn->click();
  EXPECT_FALSE(panel->activeSelf()) << "the seventh tap passes half";
  EXPECT_EQ(videos(), 1u);

  tap->OpenPanel();
  EXPECT_EQ(tap->clickValue(), 0.0f);
  for (int i = 0; i < 3; ++i) tap->clickBtn->click();
  EXPECT_NEAR(tap->sliderValue->fillAmount(), 0.24f, 1e-5f);
  // 0.24 - 2 * 0.08 = 0.08. The tolerance is wider here because a hundred small float steps add
  // up.
  frames(100);  // 2 s at 0.08 a second
  EXPECT_NEAR(tap->clickValue(), 0.08f, 1e-3f);
  frames(100);
  EXPECT_EQ(tap->clickValue(), 0.0f) << "the bar stops at empty";
  EXPECT_EQ(tap->sliderValue->fillAmount(), 0.0f);
  // Draining to empty earns nothing: the count is still the one video from the first round.
  EXPECT_EQ(videos(), 1u);
}

TEST_F(Prizes, ThePanelTimerWaitsForAnEnableNothingGives) {
  auto* timer = GameObject::create("timer")->addComponent<frontend::DeepLinkMgr>();
  GameObject* panel = ui::UiFactory::panel(canvas, "tapL", ui::Placement::fill(), Color::clear);
  panel->addComponent<frontend::ClickRewardPanel>();
  panel->setActive(false);
  timer->rewardPanelTemplate.rewardPanel_L = panel;
  // A handle, because the second timer's object is destroyed during the test; a raw pointer could
  // not tell.
  Handle<GameObject> second(GameObject::create("timer2"));
  second->addComponent<frontend::DeepLinkMgr>();
  frames(1);
  EXPECT_EQ(frontend::DeepLinkMgr::instance, timer);
  EXPECT_FALSE(second) << "one per run";
  EXPECT_TRUE(timer->looping());
  EXPECT_TRUE(timer->isLandscape) << "the reference screen is wider than tall";
  // Ten seconds pass with the loop running, yet nothing shows while isEnable is off.
  frames(500);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(logged(LogLevel::Info, "开始显示奖励面板"));

  // A build that wants the panel enables the timer.
  timer->isEnable = true;
  // 5.02 s, long enough for one showing and too short for a second.
  frames(251);
  EXPECT_EQ(logged(LogLevel::Info, "开始显示奖励面板"), 1u);
  EXPECT_TRUE(panel->activeSelf());
  panel->getComponent<frontend::ClickRewardPanel>()->ClosePanel();
  // Only the landscape panel was assigned, so turning to portrait leaves the next round with
  // nothing to show: it warns once and carries on.
  timer->isLandscape = false;
  frames(260);
  EXPECT_EQ(logged(LogLevel::Warning, "当前方向的奖励面板未赋值"), 1u);
  timer->StopRewardRoutine();
  EXPECT_FALSE(timer->looping());
}

}  // namespace
