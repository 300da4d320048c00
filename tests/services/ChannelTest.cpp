/*
 * Runs the start-up sequence, an advisory scene followed by a menu with one button of each host
 * kind, and checks how the host's channel shapes it. The fixture registers both scenes as builders
 * that read its flags on loading, so a test sets the flags and the host configuration first.
 * runAdvisory() then loads the first scene and steps frames until the menu has started. What is
 * left behind is checked: the scene reached, the frames it took, the stored language, the visible
 * buttons and the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/PngFile.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ButtonMgr.h"
#include "services/Channel.h"
#include "services/Health.h"
#include "tests/services/ServicesFixture.h"

namespace servicestest {
namespace {

using services::ButtonMgr;
using BTN = ButtonMgr::BTN;

constexpr BTN kKinds[] = {BTN::REWARD, BTN::MOREGAME, BTN::YINSI,   BTN::KEFU,      BTN::EXIT,
                          BTN::AGE,    BTN::LANG,     BTN::INSTALL, BTN::NATIVEICON};
// A frame step that adds up to 3 s exactly, so the advisory's timing is checked to the frame.
constexpr float kFrame = 1.0f / 64.0f;

// The start-up flow as a run has it: "health" with the advisory, then "menu" with every host button.
class ChannelTest : public ServicesTest {
 protected:
  // The scene builders capture this and run when a scene is loaded, so isTest and
  // panelInitiallyActive may still be changed after construction.
  ChannelTest() {
    usePlatform(Mode::Android);
    e.scenes().addScene(services::Health::kSceneName, [this] {
      GameObject::create("Constant")->addComponent<Constant>()->isTest = isTest;
      GameObject* panel = GameObject::create("Health");
      GameObject* agency = GameObject::create("Agency", panel->transform());
      agencyText = agency->addComponent<ui::Text>();
      panel->setActive(panelInitiallyActive);
      services::Health* h = GameObject::create("Advisory")->addComponent<services::Health>();
      h->health = panel;
      h->NextScene = "menu";
      // The panel goes away with its scene, so the probe holds a handle that it can test instead
      // of a bare pointer.
      Handle<GameObject> p(panel);
      // Late update comes after the advisory has started in the same frame, so the probe records
      // the panel as the advisory left it.
      GameObject::create("Probe")->addComponent<Probe>()->onLateUpdate = [this, p] {
        if (p) panelSeen = p->activeSelf();
      };
    });
    e.scenes().addScene("menu", [this] {
      GameObject::create("Constant")->addComponent<Constant>()->isTest = isTest;
      // The menu is built again for each row of the channel table; handles from the previous menu
      // must not be mistaken for the new buttons.
      buttons.clear();
      for (BTN kind : kKinds) {
        GameObject* g = GameObject::create("Button" + std::to_string(static_cast<int>(kind)));
        g->addComponent<ui::Image>();
        g->addComponent<ui::Button>();
        g->addComponent<ButtonMgr>()->name = kind;
        buttons[kind] = g;
      }
    });
  }

  bool shown(BTN kind) {
    // at() throws for a kind the menu did not create, while a button that has been destroyed just
    // counts as not shown.
    GameObject* g = buttons.at(kind).get();
    return g && g->activeSelf();
  }
  std::string badge() { return buttons.at(BTN::AGE)->getComponent<ui::Image>()->sprite(); }

  // Runs the advisory; returns the frames it stayed after its first one (0 when skipped).
  int runAdvisory() {
    // No channel asks for fr, so whatever correct value is found afterwards must have been written
    // by this run.
    store().setString("lang", "fr");
    e.scenes().loadNow(services::Health::kSceneName);
    e.step(kFrame);
    int extra = 0;
    // A skipped advisory has left the scene by the end of the first step, so the loop does not run
    // and the result is 0. The cap of 1000 frames, about 15.6 s, ends the loop if the scene is
    // never left.
    while (e.scenes().activeSceneName() == services::Health::kSceneName && extra < 1000) {
      e.step(kFrame);
      ++extra;
    }
    e.step(kFrame);  // the menu's buttons start
    return extra;
  }

  bool isTest = false;
  bool panelInitiallyActive = true;
  // Empty until the probe has run, which tells a hidden panel from one that was not looked at.
  std::optional<bool> panelSeen;
  ui::Text* agencyText = nullptr;
  std::map<BTN, Handle<GameObject>> buttons;
};

TEST_F(ChannelTest, ChannelDecidesAdvisoryLanguageAndHostButtons) {
  struct Row {
    const char* channel;
    bool advisory;
    const char* lang;
    bool moreGame, yinsi, kefu, age, langButton;
  };
  const Row rows[] = {
      {"none", false, "zh", false, false, false, true, false},
      {"overseas", false, "en", false, false, false, false, false},
      {"hwedu", false, "zh", false, true, true, true, false},
      {"oppo", true, "zh", true, true, true, true, false},
      {"vivo", true, "zh", false, true, true, true, false},
      {"hw", true, "zh", false, true, false, true, true},
      {"xiaomi", true, "zh", false, true, false, true, false},
  };
  // Registered beforehand under the name built from the age of 12 set below, so the badge is found
  // in the library without a file.
  e.system<TextureLibrary>().add("My/Textrues/12", 1, 1, {255, 255, 255, 255});
  for (const Row& r : rows) {
    SCOPED_TRACE(r.channel);
    HostKitConfig c;
    c.channel = r.channel;
    c.age = 12;
    c.ruanZhu = "某某公司";
    host().setConfig(c);
    // Starts the panel in the opposite state, so the advisory has to switch it in both directions
    // and cannot pass by leaving it alone.
    panelInitiallyActive = !r.advisory;
    panelSeen.reset();

    const int extra = runAdvisory();
    ASSERT_TRUE(panelSeen.has_value());
    EXPECT_EQ(*panelSeen, r.advisory);
    if (r.advisory) {
      // Loaded by the delayed call 3 s (192 frames) after the advisory's start, not a frame earlier.
      EXPECT_EQ(extra, 192);
      EXPECT_TRUE(logged("getRuanZhu"));
    } else {
      EXPECT_EQ(extra, 0) << "loaded at the end of the advisory's first frame";
    }
    EXPECT_EQ(e.scenes().activeSceneName(), "menu");
    EXPECT_EQ(store().getString("lang"), r.lang);

    EXPECT_TRUE(shown(BTN::REWARD)) << "the host offers rewarded videos";
    EXPECT_EQ(shown(BTN::MOREGAME), r.moreGame);
    EXPECT_EQ(shown(BTN::YINSI), r.yinsi);
    EXPECT_EQ(shown(BTN::KEFU), r.kefu);
    EXPECT_TRUE(shown(BTN::EXIT));
    EXPECT_EQ(shown(BTN::AGE), r.age);
    if (r.age) {
      EXPECT_EQ(badge(), "My/Textrues/12");
    }
    EXPECT_EQ(shown(BTN::LANG), r.langButton);
    EXPECT_FALSE(shown(BTN::INSTALL));
    EXPECT_FALSE(shown(BTN::NATIVEICON));

    // The channel table on its own says the same.
    const services::Channel::Rules rules = services::Channel::rules(r.channel);
    EXPECT_EQ(rules.advisory, r.advisory);
    // Compares the characters; == on two C strings would compare their addresses.
    EXPECT_STREQ(rules.lang, r.lang);
  }
}

TEST_F(ChannelTest, ShownAdvisoryNamesTheCopyrightHolder) {
  HostKitConfig c;
  c.channel = "vivo";
  c.ruanZhu = "某某公司";
  host().setConfig(c);
  // Already a valid language, yet the run must replace it with the channel's own.
  store().setString("lang", "en");
  e.scenes().loadNow(services::Health::kSceneName);
  e.step(kFrame);
  ASSERT_NE(agencyText, nullptr);
  EXPECT_EQ(agencyText->text(), "著作权人：某某公司");
  EXPECT_EQ(store().getString("lang"), "zh") << "written at every start";
}

TEST_F(ChannelTest, TestModeOnAndroidAnswersByItselfWithoutTheHost) {
  isTest = true;
  HostKitConfig c;
  c.channel = "oppo";  // what the host would say; test mode never asks
  c.age = 12;
  host().setConfig(c);
  // The 18 badge ships as a picture in the resource folder.
  const auto dir = resources_.path() / "My" / "Textrues";
  std::filesystem::create_directories(dir);
  // 2 x 2 pixels of four bytes make the 16 bytes passed in.
  ASSERT_TRUE(writePng((dir / "18.png").string(), 2, 2, std::vector<std::uint8_t>(16, 200)));

  EXPECT_EQ(runAdvisory(), 0) << "channel \"none\": no advisory";
  EXPECT_EQ(store().getString("lang"), "zh");
  EXPECT_FALSE(shown(BTN::REWARD)) << "no rewarded videos in test mode";
  EXPECT_FALSE(shown(BTN::MOREGAME));
  EXPECT_FALSE(shown(BTN::YINSI));
  EXPECT_FALSE(shown(BTN::KEFU));
  EXPECT_TRUE(shown(BTN::AGE));
  // The host was set to age 12, so the 18 shows that test mode used its own answer. The picture is
  // not registered by the test, so it has to be loaded from the file written above.
  EXPECT_EQ(badge(), "My/Textrues/18");
  EXPECT_TRUE(e.system<TextureLibrary>().contains("My/Textrues/18"));
  EXPECT_TRUE(host().calls().empty());
}

// On this platform the age asked for is 8, and no such picture was registered or written. The
// button must still appear, with an empty sprite name and a warning.
TEST_F(ChannelTest, MissingAgeBadgeShowsTheButtonWithoutAPicture) {
  usePlatform(Mode::Elsewhere);
  runAdvisory();
  ASSERT_TRUE(shown(BTN::AGE));
  EXPECT_EQ(badge(), "");
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "no age badge \"My/Textrues/8\""));
}

TEST_F(ChannelTest, AdvisoryWithoutNextSceneStaysAndSaysWhy) {
  // Neither the panel nor the next scene is set, so both complaints are expected from one run, and
  // the scene must survive it.
  e.scenes().addScene("lonely", [] {
    GameObject::create("Constant")->addComponent<Constant>();
    GameObject::create("Advisory")->addComponent<services::Health>();
  });
  e.scenes().loadNow("lonely");
  frames(2);
  EXPECT_EQ(e.scenes().activeSceneName(), "lonely");
  EXPECT_TRUE(Log::contains(LogLevel::Error, "NextScene is not set"));
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "no advisory panel"));
}

TEST_F(ChannelTest, EveryRunStartsWithTheAdvisoryWhenTheBuildHasIt) {
  EXPECT_EQ(services::Health::firstScene(e.scenes(), "menu"), "health");
  // A second engine has its own scene list, here without the advisory, so the given scene is
  // returned and a warning logged.
  Engine other;
  other.scenes().addScene("menu", [] {});
  EXPECT_EQ(services::Health::firstScene(other.scenes(), "menu"), "menu");
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "no scene \"health\""));
}

// A desktop player has no channel: the language chosen in the settings panel survives the advisory;
// the android profile keeps resetting it from the channel, and a desktop without a choice gets one.
TEST_F(ChannelTest, DesktopKeepsAStoredLanguageAndAndroidResetsIt) {
  std::string handed;
  ButtonMgr::setLanguageHandler([&handed](const std::string& lang) { handed = lang; });
  struct Row {
    PlatformKind platform;
    const char* stored;  // nullptr: missing
    const char* after;
  };
  const Row rows[] = {
      {PlatformKind::Linux, "en", "en"},
      {PlatformKind::Windows, "en", "en"},
      {PlatformKind::Linux, nullptr, "zh"},
      {PlatformKind::Android, "en", "zh"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(Platform::name(r.platform)) + " " + (r.stored ? r.stored : "missing"));
    // Replaces the Android platform chosen by the fixture's constructor before the scene loads and
    // the advisory makes its choice.
    Platform::setCurrent(r.platform);
    // Emptied so that an empty string afterwards means nothing was handed out. A stored en that is
    // kept leaves it empty; en reset to zh, or a missing value filled in, must hand out zh.
    handed.clear();
    if (r.stored)
      store().setString("lang", r.stored);
    else
      store().deleteKey("lang");
    e.scenes().loadNow(services::Health::kSceneName);
    e.step(kFrame);
    EXPECT_EQ(store().getString("lang"), r.after);
    // A language written by the advisory reaches labels already built this run.
    EXPECT_EQ(handed, r.stored && std::string(r.stored) == r.after ? "" : r.after);
  }
}

}  // namespace
}  // namespace servicestest
