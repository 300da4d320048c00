/*
 * Builds a canvas with a game button, the overlay and a later widget around an Android bridge,
 * then checks what the overlay draws while the host plays a video or shows tips. Requests enter
 * through the bridge, the overlay follows the host's state as frames pass, and its two buttons end
 * a video early. A frame counts as 0.02 s of real time, also while the game's time scale is 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "services/HostVideoOverlay.h"
#include "tests/services/ServicesFixture.h"

namespace servicestest {
namespace {

using services::HostVideoOverlay;

class HostVideoOverlayTest : public ServicesTest {
 protected:
  HostVideoOverlayTest() {
    HostKitConfig c;
    // Long enough for the buttons to end a video before the host does so itself.
    c.delaySeconds = 5.0;
    host().setConfig(c);
    bridge = makeBridge(Mode::Android);
    makeReceiver();
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<ui::Canvas>();
    GameObject::create("GameButton", canvas->transform());
    overlay = services::buildHostOverlay(canvas->transform())->getComponent<HostVideoOverlay>();
    // A widget the scene adds later would otherwise draw over the overlay.
    GameObject::create("LateWidget", canvas->transform());
    frames(1);
  }

  bool panelShown() const { return overlay->panel && overlay->panel->activeSelf(); }
  std::string countdownText() const { return overlay->countdown->text(); }

  Constant* bridge = nullptr;
  HostVideoOverlay* overlay = nullptr;
};

TEST_F(HostVideoOverlayTest, ShowsWhileTheHostPlaysAndCountsDownInRealTime) {
  EXPECT_FALSE(panelShown());
  int paid = 0;
  bridge->openVideo([&] { ++paid; });
  frames(1);
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(countdownText(), "5 s");
  // The canvas children are GameButton, overlay and LateWidget; having been added second, the
  // overlay must move from index 1 to 2 to cover the last one.
  EXPECT_EQ(overlay->transform()->siblingIndex(), 2) << "drawn over the scene's own widgets";
  // The game may be paused under a video; the countdown runs on.
  Time::setTimeScale(0.0f);
  frames(60);  // 1.2 s
  // 1.2 s of 5 leave 3.8 s, which is shown rounded up.
  EXPECT_EQ(countdownText(), "4 s");
  frames(200);  // past the host's 5 s
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(paid, 1) << "a video left to play pays by itself";
}

TEST_F(HostVideoOverlayTest, PlayersChoiceEndsTheVideo) {
  struct Case {
    const char* label;
    bool watch;
    int paid;
  };
  for (const Case& k :
       {Case{HostVideoOverlay::kWatchLabel, true, 1}, Case{HostVideoOverlay::kSkipLabel, false, 0}}) {
    SCOPED_TRACE(k.label);
    int paid = 0;
    bridge->openVideo([&] { ++paid; });
    frames(2);
    ASSERT_TRUE(panelShown());
    ui::Button* b = k.watch ? overlay->watchButton.get() : overlay->skipButton.get();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->gameObject()->getComponentInChildren<ui::Text>()->text(), k.label);
    ASSERT_TRUE(b->click());
    frames(1);  // the host answers on its next turn, as it does for a video that ran out
    EXPECT_FALSE(host().videoShowing());
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(paid, k.paid);
    EXPECT_EQ(bridge->hasPendingReward(), !k.watch) << "a skipped video leaves its request pending";
    // 8 s, well past the 5 s the video would have run, so a time-out still armed after the click
    // would show as a second answer.
    frames(400);
    EXPECT_EQ(paid, k.paid) << "nothing arrives later";
  }
}

TEST_F(HostVideoOverlayTest, PanelTakesTheTouchesMeantForTheGame) {
  bridge->openVideo([] {});
  frames(1);
  ui::Graphic* hit = ui::EventSystem::current().raycast(Vec2(20.0f, 20.0f));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->gameObject(), overlay->panel.get());
}

TEST_F(HostVideoOverlayTest, TipsShowBrieflyEvenWhilePaused) {
  Time::setTimeScale(0.0f);
  bridge->showTip("升级成功");
  bridge->showTip("金币不足！");
  frames(1);
  EXPECT_EQ(overlay->visibleToasts(), (std::vector<std::string>{"升级成功", "金币不足！"}));
  std::vector<std::string> labels;
  for (ui::Text* t : overlay->toastRoot->getComponentsInChildren<ui::Text>()) labels.push_back(t->text());
  EXPECT_EQ(labels, (std::vector<std::string>{"升级成功", "金币不足！"}));
  frames(90);  // 1.8 s
  EXPECT_EQ(overlay->visibleToasts().size(), 2u);
  frames(15);  // past 2 s
  EXPECT_TRUE(overlay->visibleToasts().empty());
  // The text objects may outlast the list entries by a frame, so they are looked for only after
  // another step.
  frames(1);
  EXPECT_TRUE(overlay->toastRoot->getComponentsInChildren<ui::Text>().empty());
}

TEST_F(HostVideoOverlayTest, OldestTipsGiveWay) {
  // Three tips against a limit of two: the first is dropped and the order of the rest stays.
  overlay->maxToasts = 2;
  for (const char* t : {"a", "b", "c"}) bridge->showTip(t);
  frames(1);
  EXPECT_EQ(overlay->visibleToasts(), (std::vector<std::string>{"b", "c"}));
}

}  // namespace
}  // namespace servicestest
