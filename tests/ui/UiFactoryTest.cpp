/*
 * Builds a button, slider, toggle and input field through UiFactory on the fixture's 1366 by 768
 * screen, then checks them from outside. Simulated taps are queued first and take effect when a
 * frame runs, so the checks on clicks and toggling come after frames. Values set directly in code
 * are checked without another frame.
 */
#include "engine/ui/UiFactory.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/ui/UiTestUtil.h"

namespace {

using namespace uitest;

class Factory : public UiTest {};

TEST_F(Factory, BuiltWidgetsAnswerThePointerAtTheirPlace) {
  Canvas* c = UiFactory::canvas("Canvas");
  int clicks = 0;
  Button* b = UiFactory::button(c->transform(), "Play", Placement::at({0.5f, 0.5f}, {200, 60}), "开始",
                                Color::white, Color::black, [&] { ++clicks; });
  Slider* s = UiFactory::slider(c->transform(), "Bar", Placement::at({0.5f, 0.0f}, {400, 20}, {0, 40}),
                                Color::black, Color::white);
  Toggle* t = UiFactory::toggle(c->transform(), "Music", Placement::at({0.0f, 1.0f}, {160, 40}, {100, -40}),
                                "音乐", Color::white, Color::black, Color::white);
  frame();
  ASSERT_NE(b->transform()->find("Text"), nullptr);
  EXPECT_EQ(b->transform()->find("Text")->gameObject()->getComponent<Text>()->text(), "开始");

  SimulatedInput::tap(683, 384);  // the centre of the reference screen
  frame();
  frame();
  EXPECT_EQ(clicks, 1);
  // The 200 wide button is centred on x = 683 and covers 583 to 783, so a tap at 833 lands 50
  // pixels past its right edge.
  SimulatedInput::tap(683 + 150, 384);  // beside the button
  frame();
  frame();
  EXPECT_EQ(clicks, 1);

  s->setValue(0.25f);
  Rect fill = s->fillRect()->screenRect();
  EXPECT_NEAR(fill.width, 100.0f, 1.0f) << "a quarter of a 400 wide bar";

  // The starting state is recorded rather than assumed, so the check holds whether the factory
  // builds toggles on or off.
  bool before = t->isOn();
  Rect box = RectTransform::of(t->transform()->find("Background")->gameObject())->screenRect();
  SimulatedInput::tap(box.x + box.width / 2, box.y + box.height / 2);
  frame();
  frame();
  EXPECT_NE(t->isOn(), before);
}

TEST_F(Factory, InputFieldShowsPlaceholderUntilTyped) {
  Canvas* c = UiFactory::canvas("Canvas");
  InputField* f = UiFactory::inputField(c->transform(), "Nick", Placement::at({0.5f, 0.5f}, {300, 50}),
                                        "昵称", 24, Color::white, Color::black);
  frame();
  EXPECT_EQ(f->textComponent()->text(), "");
  ASSERT_NE(f->placeholder(), nullptr);
  f->setText("游客1234");
  EXPECT_EQ(f->textComponent()->text(), "游客1234");
}

}  // namespace
