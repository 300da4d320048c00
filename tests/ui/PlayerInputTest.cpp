/*
 * Checks the ways a script or a gamepad reaches the game's widgets: finding one by name or label,
 * pressing the default button, reading the left stick and naming keys. The fixture builds a canvas
 * with two labelled buttons whose clicks raise counters, and a test can lay a full-screen panel
 * over them to see what a press still reaches. The key name test stands apart and uses no fixture.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/KeyNames.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetFinder.h"
#include "tests/ui/UiTestUtil.h"

namespace uitest {
namespace {

class PlayerInput : public UiTest {
 protected:
  PlayerInput() {
    root = of(makeCanvas());
    play = button(root, {0.0f, -200.0f}, {200.0f, 80.0f}, "PlayButton");
    labelled(play, "开始游戏");
    play->onClick.add([this] { ++plays; });
    shop = button(root, {-400.0f, -200.0f}, {120.0f, 80.0f}, "ShopButton");
    labelled(shop, "商店");
    shop->onClick.add([this] { ++shops; });
    frame();
  }
  static void labelled(Button* b, const std::string& text) {
    GameObject* t = widget(b->transform(), {100.0f, 40.0f});
    t->addComponent<Text>()->setText(text);
    // Takes the label out of hit testing, so a press on the text lands on the button beneath it.
    t->getComponent<Text>()->setRaycastTarget(false);
  }
  // A full-screen panel over everything, with a close button.
  Button* coverWithPanel() {
    // This canvas has to lie above the fixture's, or its panel would cover nothing.
    Transform* top = of(makeCanvas(5, "Top"));
    GameObject* panel = widget(top, {1366.0f, 768.0f});
    panel->addComponent<Image>();
    Button* close = button(panel->transform(), {-500.0f, 300.0f}, {120.0f, 60.0f}, "CloseButton");
    close->onClick.add([this] { ++closes; });
    frame();
    return close;
  }

  Transform* root = nullptr;
  Button* play = nullptr;
  Button* shop = nullptr;
  int plays = 0, shops = 0, closes = 0;
};

TEST_F(PlayerInput, AWidgetIsFoundByNameOrTextOnlyWhereAPressWouldReachIt) {
  EXPECT_EQ(WidgetFinder::findPressable("ShopButton").widget, shop->gameObject());
  EXPECT_EQ(WidgetFinder::findPressable("商店").widget, shop->gameObject());
  EXPECT_EQ(WidgetFinder::findPressable("返回").problem, "no widget is named or labelled so");

  // Each obstacle is undone before the next is set up, so the reported problem has a single cause.
  shop->setInteractable(false);
  EXPECT_EQ(WidgetFinder::findPressable("商店").problem, "it is not interactable");
  shop->setInteractable(true);

  CanvasGroup* faded = shop->gameObject()->addComponent<CanvasGroup>();
  faded->setAlpha(0.0f);
  EXPECT_EQ(WidgetFinder::findPressable("商店").problem, "it is faded out");
  faded->setAlpha(1.0f);

  shop->gameObject()->setActive(false);
  EXPECT_EQ(WidgetFinder::findPressable("商店").problem, "it is hidden");
  shop->gameObject()->setActive(true);

  coverWithPanel();
  const WidgetFinder::Found f = WidgetFinder::findPressable("商店");
  EXPECT_EQ(f.widget, nullptr);
  EXPECT_NE(f.problem.find("covered"), std::string::npos) << f.problem;
  // The play button is covered as well, so only the panel's own button is listed.
  EXPECT_EQ(WidgetFinder::onScreen(), std::vector<std::string>{"CloseButton"});
}

TEST_F(PlayerInput, AScriptNameFindsTheSameWidgetBack) {
  EXPECT_EQ(WidgetFinder::scriptName(play->gameObject()), "PlayButton");
  // Both buttons are called PlayButton and the older one owns that name, so the twin has to be
  // told apart by its label.
  Button* twin = button(root, {400.0f, -200.0f}, {120.0f, 80.0f}, "PlayButton");
  labelled(twin, "再来一局");
  frame();
  EXPECT_EQ(WidgetFinder::scriptName(twin->gameObject()), "再来一局")
      << "its name is taken by an earlier widget";
}

TEST_F(PlayerInput, TheConfirmButtonPressesTheDefaultButtonAPressCouldReach) {
  play->defaultButton = true;
  SimulatedInput::key(Key::GamepadSouth);
  frame();
  EXPECT_EQ(plays, 1);
  Button* close = coverWithPanel();
  SimulatedInput::key(Key::GamepadSouth);
  frame();
  EXPECT_EQ(plays, 1) << "the play button lies under the panel";
  EXPECT_EQ(closes, 0) << "the close button is no default button";
  // Two default buttons exist from here on; the press goes to the one that is not covered.
  close->defaultButton = true;
  SimulatedInput::key(Key::GamepadSouth);
  frame();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(shops, 0);
}

TEST_F(PlayerInput, TheLeftStickReadsZeroInsideItsDeadZone) {
  struct Case {
    Vec2 in, out;
  };
  // A small push reads as zero, a larger one passes through unchanged and is not rescaled for the
  // dead zone, and a value beyond the range is limited to 1.
  const Case cases[] = {
      {{0.1f, -0.1f}, {0.0f, 0.0f}}, {{0.6f, -0.3f}, {0.6f, -0.3f}}, {{3.0f, 0.0f}, {1.0f, 0.0f}}};
  for (const Case& c : cases) {
    Input::system().gamepadStick(c.in);
    frame();
    EXPECT_FLOAT_EQ(Input::gamepadStick().x, c.out.x);
    EXPECT_FLOAT_EQ(Input::gamepadStick().y, c.out.y);
  }
}

TEST(KeyNames, ReadTheNamesScriptsUseAndWriteThemBack) {
  // Names are read without regard to case ("return", "a"), a digit means the Alpha key, and two
  // names may lead to the same key, as with Escape.
  const std::pair<const char*, Key> cases[] = {{"Escape", Key::Escape},
                                               {"return", Key::Return},
                                               {"Left", Key::Left},
                                               {"a", Key::A},
                                               {"7", Key::Alpha7},
                                               {"F12", Key::F12},
                                               {"Left Shift", Key::LeftShift},
                                               {"AC Back", Key::Escape}};
  for (auto [name, key] : cases) EXPECT_EQ(KeyNames::find(name), key) << name;
  // Unknown names give a result that tests false; function keys outside the known range count as
  // unknown too.
  for (const char* bad : {"", "F13", "F0", "Hyper", "AA"}) EXPECT_FALSE(KeyNames::find(bad)) << bad;
  // Walks the enum from 1 up to Count, so a key added there without a name that reads back to it
  // fails here.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    EXPECT_EQ(KeyNames::find(KeyNames::name(key)), key) << KeyNames::name(key);
  }
}

}  // namespace
}  // namespace uitest
