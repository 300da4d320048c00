/*
 * Tests the settings side of the menus: when the rating prompt opens and what its answers store,
 * which link a platform opens and by which route, the language row, the pulsing button, the web
 * layout and the stored graphics mode. The Settings fixture replaces the link opener with a stub
 * and supplies its own build configuration, so opened addresses and page calls can be compared as
 * lists. Platform, time scale, store and log are global state, so a test sets what it needs before
 * building a panel or activating a component, and then advances frames to let the change show.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/ExternalLinks.h"
#include "engine/platform/WebPage.h"
#include "engine/render/AnimatorControllerLibrary.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "frontend/ButtonScaleEff.h"
#include "frontend/LocalizationManager.h"
#include "frontend/PerformanceSet.h"
#include "frontend/RateMenu.h"
#include "frontend/SettingsMenu.h"
#include "frontend/SettingsWidgets.h"
#include "frontend/WebglScaller.h"
#include "services/BuildConfig.h"
#include "tests/frontend/MenuTestUtil.h"

using namespace engine;
using frontend::ButtonScaleEff;
using frontend::RateMenu;
using frontend::SettingsMenu;
using frontend::WebglScaller;

namespace {

// The constructor and destructor mirror each other, because the opener, the page calls, the
// current configuration and the language are globals that would otherwise carry over into the next
// test.
class Settings : public frontendtest::MenuTest {
 protected:
  Settings() {
    // Reports success without opening anything; the addresses still end up in
    // ExternalLinks::opened(), which the tests compare.
    ExternalLinks::setOpener([](const std::string&) { return true; });
    ExternalLinks::clearOpened();
    WebPage::clear();
    services::BuildConfig::setCurrent(&config);
  }
  ~Settings() override {
    ExternalLinks::setOpener({});
    ExternalLinks::clearOpened();
    WebPage::clear();
    // The global points at the config member, which is destroyed right after this body, so it has
    // to be cleared here.
    services::BuildConfig::setCurrent(nullptr);
    frontend::LocalizationManager::reset();
    Time::setTimeScale(1.0f);
  }
  services::BuildConfig config;
};

TEST_F(Settings, RatePromptRule) {
  // One situation and the expected answer. The prompt opens on Android, iOS or the Windows editor
  // when the finished games are a positive multiple of the interval, no "rate" value is stored and
  // the count has passed "rateLater". For example, 12 games with "rateLater" 11 and interval 4
  // open it, while 8 games do not.
  struct Row {
    PlatformKind platform;
    int done;
    const char* rate;  // nullptr: missing
    std::optional<int> later;
    int interval;
    bool opens;
  };
  const Row rows[] = {
      {PlatformKind::Android, 4, nullptr, std::nullopt, 4, true},
      {PlatformKind::IOS, 8, nullptr, std::nullopt, 4, true},
      {PlatformKind::EditorWindows, 4, nullptr, std::nullopt, 4, true},
      {PlatformKind::Linux, 4, nullptr, std::nullopt, 4, false},
      {PlatformKind::Web, 4, nullptr, std::nullopt, 4, false},
      {PlatformKind::Android, 3, nullptr, std::nullopt, 4, false},
      {PlatformKind::Android, 0, nullptr, std::nullopt, 4, false},
      {PlatformKind::Android, 6, nullptr, std::nullopt, 4, false},
      {PlatformKind::Android, 8, "never", std::nullopt, 4, false},
      {PlatformKind::Android, 8, "done", std::nullopt, 4, false},
      {PlatformKind::Android, 8, "", std::nullopt, 4, false},  // present, even empty
      {PlatformKind::Android, 8, nullptr, 11, 4, false},       // "later" after the 8th
      {PlatformKind::Android, 12, nullptr, 11, 4, true},
      {PlatformKind::Android, 6, nullptr, std::nullopt, 3, true},
      {PlatformKind::Android, 4, nullptr, std::nullopt, 0, false},  // no division by zero
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(Platform::name(r.platform)) + " n=" + std::to_string(r.done));
    // Rows that leave out "rate" or "rateLater" mean a missing key, so what the previous row
    // stored has to go first.
    store().deleteAll();
    store().setInt("gameDoneCount", r.done);
    if (r.rate) store().setString("rate", r.rate);
    if (r.later) store().setInt("rateLater", *r.later);
    EXPECT_EQ(RateMenu::shouldOpen(r.platform, r.interval), r.opens);
  }
}

TEST_F(Settings, RatePromptOpensOnLoadAndItsButtonsRecordTheAnswer) {
  Platform::setCurrent(PlatformKind::Android);
  store().setInt("gameDoneCount", 8);
  frontend::RateMenuParts parts = frontend::buildRateMenu(canvas);
  frames(10);
  EXPECT_TRUE(parts.menu->gameObject()->activeSelf());
  EXPECT_NE(analytics().find("\"name\":\"rate\""), std::string::npos);

  parts.laterButton->click();
  // Three more than the 8 finished games. With an interval of 4 the prompt stays shut at 8 and can
  // next open at 12.
  EXPECT_EQ(store().getInt("rateLater"), 11);
  frames(10);
  EXPECT_FALSE(parts.menu->gameObject()->activeSelf());
  EXPECT_FALSE(RateMenu::shouldOpen(PlatformKind::Android, 4));

  parts.menu->OnClickRate();
  EXPECT_EQ(store().getString("rate"), "done");
  EXPECT_EQ(ExternalLinks::opened(), (std::vector<std::string>{config.androidStorePage}));
  Platform::setCurrent(PlatformKind::Linux);
  // The count below stays at one, so the rating call on this platform added no address.
  parts.menu->OnClickRate();  // nothing to open elsewhere
  EXPECT_EQ(ExternalLinks::opened().size(), 1u);
  // Replaces the "done" stored above, so the latest answer is the one that is kept.
  parts.menu->OnClickNever();
  EXPECT_EQ(store().getString("rate"), "never");
}

TEST_F(Settings, LinkTablePerProfile) {
  using L = SettingsMenu::Link;
  const std::string none = "-";
  // Flattens an optional action into one string, so a table cell checks both the route and the
  // address. The dash stands for no action at all, which differs from an action whose address is
  // empty.
  auto shown = [&](L link, PlatformKind p) {
    const auto a = SettingsMenu::linkFor(link, p, config);
    if (!a) return none;
    return (a->windowOpen ? "windowOpen:" : "open:") + a->url;
  };
  struct Row {
    PlatformKind platform;
    std::string other, rate, privacy, terms;
  };
  const std::string privacy = config.privacyPolicy, terms = config.terms;
  const Row rows[] = {
      {PlatformKind::Web, "windowOpen:", "windowOpen:", "windowOpen:" + privacy, "windowOpen:" + terms},
      {PlatformKind::Android, "open:" + config.androidDeveloperPage, "open:" + config.androidStorePage,
       "open:" + privacy, "open:" + terms},
      {PlatformKind::IOS, "open:" + config.iosDeveloperPage, "open:" + config.iosStorePage, "open:" + privacy,
       "open:" + terms},
      {PlatformKind::Linux, none, none, "open:" + privacy, "open:" + terms},
      {PlatformKind::Windows, none, none, "open:" + privacy, "open:" + terms},
      {PlatformKind::EditorMac, none, none, "open:" + privacy, "open:" + terms},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(Platform::name(r.platform));
    EXPECT_EQ(shown(L::TryOtherGames, r.platform), r.other);
    EXPECT_EQ(shown(L::Rate, r.platform), r.rate);
    EXPECT_EQ(shown(L::Privacy, r.platform), r.privacy);
    EXPECT_EQ(shown(L::Terms, r.platform), r.terms);
  }

  // Through the panel: the web page receives its calls, other profiles the opener.
  frontend::SettingsMenuParts parts = frontend::buildSettingsMenu(canvas);
  Platform::setCurrent(PlatformKind::Web);
  parts.menu->OnClickTryOtherGames();
  parts.menu->OnClickTerms();
  EXPECT_EQ(WebPage::calls(), (std::vector<std::string>{"", terms}));
  Platform::setCurrent(PlatformKind::Linux);
  parts.menu->OnClickRate();
  parts.menu->OnClickPrivacy();
  // An exact list, so it also proves that the two calls made under the web profile never reached
  // the opener and that the rating call opened nothing on Linux.
  EXPECT_EQ(ExternalLinks::opened(), (std::vector<std::string>{privacy}));
}

TEST_F(Settings, DesktopLanguageChoiceIsSavedAtOnce) {
  Platform::setCurrent(PlatformKind::Linux);
  store().setString("lang", "zh");
  frontend::SettingsMenuParts parts = frontend::buildSettingsMenu(canvas);
  frames(1);
  parts.menu->OpenMenu();
  frames(2);
  // Asks for the state in the hierarchy, as the row may be hidden through a parent while its own
  // flag stays on.
  EXPECT_TRUE(parts.languageButton->gameObject()->activeInHierarchy());
  parts.languageButton->click();
  EXPECT_EQ(frontend::LocalizationManager::GetInstance().language(), "en");
  EXPECT_EQ(store().getString("lang"), "en");
  // The choice must already be written out at this point, with no later save or closing of the
  // menu needed.
  EXPECT_FALSE(store().hasUnsavedChanges());
  EXPECT_EQ(parts.menu->languageText->text(), "English");

  // Phones choose by channel: no language row.
  Platform::setCurrent(PlatformKind::Android);
  // A second panel is built because the platform changed after the first one was set up.
  frontend::SettingsMenuParts phone = frontend::buildSettingsMenu(canvas);
  frames(1);
  phone.menu->OpenMenu();
  frames(1);
  EXPECT_FALSE(phone.languageButton->gameObject()->activeInHierarchy());
}

class Pulse : public Settings {
 protected:
  // The object is switched off before the component is added, so with active false a test can
  // still change fields or the time scale before the component first runs.
  ButtonScaleEff* button(bool active = true) {
    GameObject* g = GameObject::create("PulseButton", canvas);
    g->setActive(active);
    return g->addComponent<ButtonScaleEff>();
  }
  static float x(const ButtonScaleEff* b) { return b->transform()->localScale().x; }
  static constexpr float kFrame = 1.0f / 60.0f;
};

TEST_F(Pulse, StepsUpAndBackAtOneStepPerFrame) {
  // Comes before the button is created, because a missing controller is logged as an error and the
  // test ends by expecting none.
  frontend::registerButtonScaleController();
  ButtonScaleEff* b = button();
  int up = 0;
  // isAdd is true while the scale grows and flips at either end, so the two loops time the two
  // halves of a pulse. The cap of 200 makes a pulse that never turns fail the checks below instead
  // of hanging.
  while (b->isAdd && up < 200) {
    e.step(kFrame);
    ++up;
  }
  int down = 0;
  while (!b->isAdd && down < 200) {
    e.step(kFrame);
    ++down;
  }
  EXPECT_NEAR(up, 40, 2);
  EXPECT_NEAR(down, 40, 3);
  EXPECT_NEAR(x(b), 1.0f, 0.03f);
  EXPECT_FALSE(b->animator->enabled());
  EXPECT_EQ(Log::count(LogLevel::Error), 0u);
}

TEST_F(Pulse, PausedActivationHandsOverToTheRealTimeAnimation) {
  frontend::registerButtonScaleController();
  // Set before activation, since the component chooses there between stepping the scale itself and
  // enabling the animator. A stopped game clock calls for the animator on unscaled time.
  Time::setTimeScale(0.0f);
  ButtonScaleEff* b = button(false);
  b->gameObject()->setActive(true);
  ASSERT_TRUE(b->animator);
  EXPECT_TRUE(b->animator->enabled()) << "after the routine's first step";
  EXPECT_EQ(b->animator->updateMode(), AnimatorUpdateMode::UnscaledTime);
  frames(6);  // 0.3 s of real time into the stored pulse
  EXPECT_GT(x(b), 1.05f);

  // Reactivated at normal speed: stepping again, the stored pulse off.
  Time::setTimeScale(1.0f);
  // Switched off and on again so that the choice is made anew at normal speed; the animator must
  // then be off, or two pulses would drive the same scale.
  b->gameObject()->setActive(false);
  b->gameObject()->setActive(true);
  EXPECT_FALSE(b->animator->enabled());
}

TEST_F(Pulse, BadRangeAndMissingControllerAreReported) {
  AnimatorControllerLibrary::clear();
  ButtonScaleEff* b = button(false);
  // A start above the end is reported and both values fall back to 1 and 1.4. The empty controller
  // library adds the second error, and the animator stays off.
  b->scaleStartValue = 2.0f;
  b->scaleEndValue = 1.0f;
  b->gameObject()->setActive(true);
  EXPECT_TRUE(Log::contains(LogLevel::Error, ButtonScaleEff::kBadRange));
  EXPECT_TRUE(Log::contains(LogLevel::Error, "My/Animations/Controller/ButtonScale"));
  EXPECT_FLOAT_EQ(b->scaleStartValue, 1.0f);
  EXPECT_FLOAT_EQ(b->scaleEndValue, 1.4f);
  EXPECT_FALSE(b->animator->enabled());
}

TEST_F(Settings, WebAndWindowsLayoutSwapTheButtonsForTheWebMenu) {
  for (PlatformKind p :
       {PlatformKind::Web, PlatformKind::MacOS, PlatformKind::Linux, PlatformKind::Android}) {
    SCOPED_TRACE(Platform::name(p));
    Platform::setCurrent(p);
    ui::Canvas* menus = ui::UiFactory::canvas("Menus");
    GameObject* settingsButton = GameObject::create("SettingsButton", menus->transform());
    GameObject* popup = GameObject::create("Dialog", menus->transform());
    GameObject* web = frontend::buildWebMenu(menus->transform(), ui::Placement::at({1, 0}, {200, 200}));
    auto* s = GameObject::create("WebglScaller")->addComponent<WebglScaller>();
    s->canvas = menus;
    s->popupRect = ui::RectTransform::of(popup);
    s->webGLMenu = web;
    s->settingsButton = settingsButton;
    // One of the two objects is destroyed on each platform, so the checks go through handles,
    // which turn false, and not through raw pointers that may dangle.
    Handle<GameObject> webRef(web), buttonRef(settingsButton);
    frames(2);
    const bool layout = p == PlatformKind::Web || p == PlatformKind::MacOS;
    // The second argument forces the layout: with false only the web and macOS entries of this
    // list use it, and the last line of the test shows Linux using it with true.
    EXPECT_EQ(WebglScaller::usesLayout(p, false), layout);
    EXPECT_EQ(static_cast<bool>(webRef), layout);
    EXPECT_EQ(static_cast<bool>(buttonRef), !layout);
    if (layout) {
      EXPECT_TRUE(webRef->activeSelf());
      EXPECT_EQ(menus->scaleMode(), ui::Canvas::ScaleMode::ConstantPixelSize);
      EXPECT_FLOAT_EQ(menus->scaleFactor(), 0.5f);
      EXPECT_EQ(ui::RectTransform::of(popup)->sizeDelta(), Vec2(588.0f, 271.0f));
      s->OnClickAndroid();
    }
  }
  // Only the web build hands the store page to the page; macOS opened it itself.
  EXPECT_EQ(WebPage::calls(), (std::vector<std::string>{config.androidStorePage}));
  // Both lists grow over the whole loop, so a single entry in each means one press went to the
  // page and one to the opener.
  EXPECT_EQ(ExternalLinks::opened(), (std::vector<std::string>{config.androidStorePage}));
  EXPECT_TRUE(WebglScaller::usesLayout(PlatformKind::Linux, true));
}

TEST_F(Settings, GraphicsSettingIsStoredByNameAndAnythingElseReadsAuto) {
  using frontend::PerformanceSet;
  EXPECT_EQ(PerformanceSet::stored(), GraphicsMode::Auto) << "missing";
  for (GraphicsMode m : {GraphicsMode::Low, GraphicsMode::High, GraphicsMode::Auto}) {
    PerformanceSet::store(m);
    // The text is checked as well as the mode read back, because the stored name is what a later
    // run has to parse.
    EXPECT_EQ(SettingsStore::current().getString("graphics"), PerformanceSet::name(m));
    EXPECT_EQ(PerformanceSet::stored(), m);
  }
  struct Row {
    const char* text;
    GraphicsMode mode;
  };
  for (const Row& r :
       {Row{"low", GraphicsMode::Low}, Row{"high", GraphicsMode::High}, Row{"fast", GraphicsMode::Auto},
        Row{"", GraphicsMode::Auto}, Row{"Low", GraphicsMode::Auto}}) {
    // Clears the warning of the previous row, which would otherwise make a valid name look
    // rejected.
    Log::clear();
    SettingsStore::current().setString("graphics", r.text);
    EXPECT_EQ(PerformanceSet::stored(), r.mode) << r.text;
    const bool known = PerformanceSet::parse(r.text).has_value();
    // The warning must appear exactly when parse fails. Matching is case-sensitive, so "Low" is
    // refused, reads as Auto and is logged.
    EXPECT_EQ(Log::contains(LogLevel::Warning, "is not low, high or auto"), !known) << r.text;
    EXPECT_EQ(SettingsStore::current().getString("graphics"), r.text) << "a bad value is left as it is";
  }
  SettingsStore::current().setInt("graphics", 1);
  EXPECT_EQ(PerformanceSet::stored(), GraphicsMode::Auto) << "stored with another type";
}

}  // namespace
