/*
 * Clicks the buttons that talk to the host application and checks what reaches it. A test usually
 * sets the host's channel, makes the bridge and then the button, since the button looks at both
 * when it starts to decide whether it shows. After a click the evidence is read from the host's
 * list of calls, the stored settings or the log. The last test does the same for state buttons,
 * which report a number and are driven directly or by a message to a named object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/ButtonClick.h"
#include "services/ButtonMgr.h"
#include "services/HostState.h"
#include "tests/services/ServicesFixture.h"

namespace servicestest {
namespace {

using services::ButtonMgr;
using BTN = ButtonMgr::BTN;

class ButtonTest : public ServicesTest {
 protected:
  // A host button of one kind on an object with its picture and button, started.
  ui::Button* hostButton(BTN kind) {
    GameObject* g = nullptr;
    {
      Engine::BuildScope scope(e);
      g = GameObject::create("HostButton");
      g->addComponent<ui::Image>();
      g->addComponent<ui::Button>();
      // The kind is set while the build scope is open, ahead of the frame run below, so the button
      // already knows what it is when it starts.
      g->addComponent<ButtonMgr>()->name = kind;
    }
    // One frame lets the button start and show or hide itself, so callers can check activeSelf()
    // at once.
    frames(1);
    return g->getComponent<ui::Button>();
  }
};

TEST_F(ButtonTest, ClickRunsTheKindsHostAction) {
  struct Case {
    BTN kind;
    const char* channel;  // one that shows the button
    const char* hostMethod;
    // Asks the host for the visible effect, beyond the name of the method called. The video row
    // returns true because a started video leaves nothing to ask for here.
    std::function<bool()> hostShowed;
  };
  const Case cases[] = {
      {BTN::MOREGAME, "oppo", "moreGame", [] { return host().moreGameShown() == 1; }},
      {BTN::YINSI, "xiaomi", "clickYS", [] { return host().privacyShown() == 1; }},
      {BTN::KEFU, "vivo", "openDialog",
       [] { return host().dialogs().size() == 1 && host().dialogs()[0].title == "客服邮箱"; }},
      {BTN::EXIT, "none", "exit", [] { return host().exitRequested(); }},
      {BTN::REWARD, "xiaomi", "openVideo", [] { return true; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.hostMethod);
    // The cases share one host, so calls, dialogs and counters from the previous kind must be
    // dropped or checks such as moreGameShown() == 1 would depend on the order.
    host().reset();
    HostKitConfig c;
    c.channel = k.channel;
    host().setConfig(c);
    Constant* bridge = makeBridge(Mode::Android);
    services::RewardNode* receiver = makeReceiver();
    ui::Button* b = hostButton(k.kind);
    ASSERT_TRUE(b->gameObject()->activeSelf());
    // Taken after bridge and button have started, so host calls made during start-up do not count
    // towards the click.
    const auto before = host().calls().size();
    ASSERT_TRUE(b->click());
    ASSERT_EQ(host().calls().size(), before + 1) << "exactly one host call per click";
    EXPECT_EQ(host().calls().back().method, k.hostMethod);
    EXPECT_TRUE(k.hostShowed());
    // Removed at once, so the next case does not find a second bridge or receiver in the scene.
    for (GameObject* g : {bridge->gameObject(), receiver->gameObject(), b->gameObject()})
      e.destroyImmediate(g);
  }
}

TEST_F(ButtonTest, RewardButtonsVideoOnlyLogsItsCompletion) {
  makeBridge(Mode::Android);
  makeReceiver();
  ui::Button* b = hostButton(BTN::REWARD);
  ASSERT_TRUE(b->click());
  // The completion arrives from the host some frames after the click, so it must be absent now and
  // present once 30 frames have run.
  EXPECT_FALSE(logged("激励回调成功"));
  frames(30);
  EXPECT_TRUE(logged("激励回调成功"));
}

TEST_F(ButtonTest, AgeButtonClickDoesNothing) {
  makeBridge(Mode::Android);
  ui::Button* b = hostButton(BTN::AGE);
  const auto before = host().calls().size();
  // The click itself is accepted, which shows that the kind has no action and not that the button
  // was disabled.
  ASSERT_TRUE(b->click());
  EXPECT_EQ(host().calls().size(), before);
}

TEST_F(ButtonTest, LanguageButtonTogglesTheStoredLanguageAndTellsTheLocalization) {
  HostKitConfig c;
  // A channel on which the language button is shown.
  c.channel = "hw";
  host().setConfig(c);
  makeBridge(Mode::Android);
  std::vector<std::string> handed;
  ButtonMgr::setLanguageHandler([&](const std::string& lang) { handed.push_back(lang); });
  // Neither of the two languages the button switches between, so the first click tests the
  // fallback. The clicks then run fr to zh, zh to en, en to zh.
  store().setString("lang", "fr");
  ui::Button* b = hostButton(BTN::LANG);
  ASSERT_TRUE(b->gameObject()->activeSelf());
  b->click();
  EXPECT_EQ(store().getString("lang"), "zh") << "anything but zh becomes zh";
  b->click();
  EXPECT_EQ(store().getString("lang"), "en");
  b->click();
  EXPECT_EQ(store().getString("lang"), "zh");
  EXPECT_EQ(handed, (std::vector<std::string>{"zh", "en", "zh"}));
}

TEST_F(ButtonTest, ButtonWithoutABridgeHidesAndSaysWhy) {
  ui::Button* b = hostButton(BTN::EXIT);
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_TRUE(Log::contains(LogLevel::Error, "no host bridge"));
}

TEST_F(ButtonTest, StateButtonReportsItsCodeToTheAndroidHostOnly) {
  for (Mode m : {Mode::Test, Mode::Elsewhere, Mode::Android}) {
    SCOPED_TRACE(modeName(m));
    host().reset();
    Log::clear();
    Constant* bridge = makeBridge(m);
    GameObject* g = GameObject::create("StateButton");
    auto* click = g->addComponent<services::ButtonClick>();
    click->OnClick(services::HostState::CityResults);
    click->OnClick(services::HostState::ArenaSettings);
    EXPECT_TRUE(e.sendMessage("StateButton", "OnClick", "10"));  // a scene-bound button, by name
    // The message counts as delivered because the object and method exist. The bad argument is
    // refused inside the method, with a warning and without a state reaching the host.
    EXPECT_TRUE(e.sendMessage("StateButton", "OnClick", "x"));
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "needs a whole-number state code, got \"x\""));
    EXPECT_TRUE(logged("changeState7"));
    EXPECT_TRUE(logged("changeState5"));
    EXPECT_TRUE(logged("changeState10"));
    // The log lines above are expected in all three modes, the host calls in Android mode alone. 7
    // and 5 are the codes of the two named states, and 10 comes from the text argument.
    const std::vector<int> sent = m == Mode::Android ? std::vector<int>{7, 5, 10} : std::vector<int>{};
    EXPECT_EQ(host().states(), sent);
    // The next mode makes another object called StateButton, and sendMessage finds its target by
    // that name.
    e.destroyImmediate(g);
    e.destroyImmediate(bridge->gameObject());
  }
}

}  // namespace
}  // namespace servicestest
