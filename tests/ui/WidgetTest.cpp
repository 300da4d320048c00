/*
 * Exercises canvas groups, draw order, sliders, toggles, input fields, event lists and image
 * fills, mostly through a real canvas and simulated input. Pointer and key events are queued, and
 * a frame then delivers them, so checks on input follow a frame or the fixture's tap, which runs
 * one itself. Changes made by setters are read back at once. Listeners append to local or fixture
 * vectors, which lets a test check how often and in what order events fire as well as the final
 * value.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIEvent.h"
#include "tests/ui/UiTestUtil.h"

using namespace uitest;

namespace {

class Widgets : public UiTest {};

TEST_F(Widgets, CanvasGroupAlphaMultipliesDownTheTree) {
  Canvas* c = makeCanvas();
  GameObject* outer = widget(of(c), Vec2(400, 400));
  GameObject* inner = widget(outer->transform(), Vec2(200, 200));
  GameObject* leaf = widget(inner->transform(), Vec2(100, 100));
  CanvasGroup* g1 = outer->addComponent<CanvasGroup>();
  CanvasGroup* g2 = inner->addComponent<CanvasGroup>();
  Image* img = leaf->addComponent<Image>();
  img->setColor({1, 0.5f, 0.25f, 0.8f});
  g1->setAlpha(0.5f);
  g2->setAlpha(0.4f);
  // The image's own alpha is multiplied by both groups: 0.8 * 0.5 * 0.4 = 0.16. Green stays at
  // 0.5, so groups fade a graphic without tinting it.
  EXPECT_NEAR(img->drawColor().a, 0.8f * 0.5f * 0.4f, 1e-6f);
  EXPECT_FLOAT_EQ(img->drawColor().g, 0.5f);
  const auto items = c->drawList();
  ASSERT_EQ(items.size(), 1u);
  // A draw item's alpha holds the group product alone, 0.5 * 0.4 = 0.2. The image's own 0.8 is
  // left out here, though drawColor() includes it.
  EXPECT_NEAR(items[0].alpha, 0.2f, 1e-6f);

  // Ignoring parents cuts off the outer 0.5, which leaves 0.8 * 0.4 = 0.32 for the image and 0.4
  // for the groups.
  g2->setIgnoreParentGroups(true);
  EXPECT_NEAR(img->drawColor().a, 0.8f * 0.4f, 1e-6f);
  EXPECT_NEAR(c->drawList()[0].alpha, 0.4f, 1e-6f);
  g2->setIgnoreParentGroups(false);
  // A disabled group drops out of the product. The ignore flag has to be reset first so that this
  // step tests plain inheritance: the outer 0.5 reaches the leaf again and gives 0.8 * 0.5 = 0.4.
  g2->setEnabled(false);
  EXPECT_NEAR(img->drawColor().a, 0.8f * 0.5f, 1e-6f);
  g1->setAlpha(3.0f);
  EXPECT_FLOAT_EQ(g1->alpha(), 1.0f) << "clamped";
}

TEST_F(Widgets, DrawListFollowsHierarchyOrderAndSkipsHiddenParts) {
  Canvas* c = makeCanvas();
  GameObject* a = widget(of(c), Vec2(10, 10), Vec2(0), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), "a");
  GameObject* a1 = widget(a->transform(), Vec2(10, 10), Vec2(0), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), "a1");
  GameObject* b = widget(of(c), Vec2(10, 10), Vec2(0), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), "b");
  GameObject* hidden = widget(b->transform(), Vec2(10, 10), Vec2(0), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), "x");
  for (GameObject* g : {a, a1, b, hidden}) g->addComponent<Image>();
  hidden->setActive(false);
  // Asks the canvas for a new draw list on each call, so the same helper shows the order before
  // and after the siblings move.
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& item : c->drawList()) out.push_back(item.graphic->name());
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "a1", "b"}));
  // Moving a parent takes its subtree along: a1 still comes directly after a, and both now come
  // after b.
  a->transform()->setAsLastSibling();
  EXPECT_EQ(names(), (std::vector<std::string>{"b", "a", "a1"}));
}

TEST_F(Widgets, SliderClampsRoundsAndNotifiesOnlyOnChange) {
  Canvas* c = makeCanvas();
  Slider* s = widget(of(c), Vec2(200, 20))->addComponent<Slider>();
  std::vector<float> seen;
  s->onValueChanged.add([&](float v) { seen.push_back(v); });
  s->setMinValue(0);
  s->setMaxValue(10);
  struct Case {
    bool whole;
    float in, out;
  };
  // Ties round to the even number, so 2.5 gives 2 but 3.5 gives 4. The last row must leave the
  // slider at 0.25 with whole numbers off, because the check for a repeated value below starts
  // from there.
  const Case cases[] = {
      {false, 3.3f, 3.3f}, {false, -2, 0},  {false, 12, 10}, {true, 2.5f, 2},
      {true, 3.5f, 4},     {true, 7.4f, 7}, {true, 99, 10},  {false, 0.25f, 0.25f},
  };
  for (const Case& k : cases) {
    // The rounding mode is set before the value, so each input is handled under its own row's
    // mode.
    s->setWholeNumbers(k.whole);
    s->setValue(k.in);
    EXPECT_FLOAT_EQ(s->value(), k.out) << "in " << k.in << " whole " << k.whole;
  }
  seen.clear();
  s->setValue(0.25f);
  EXPECT_TRUE(seen.empty()) << "same value, no event";
  // Setting 5 silently prepares the range change: it is halfway through 0..10, and lies outside
  // the range once the maximum drops to 4. That forced change does notify, exactly once, with 4.
  s->setValueWithoutNotify(5);
  EXPECT_TRUE(seen.empty());
  EXPECT_FLOAT_EQ(s->normalizedValue(), 0.5f);
  s->setMaxValue(4);
  EXPECT_FLOAT_EQ(s->value(), 4) << "a narrower range re-clamps";
  EXPECT_EQ(seen, (std::vector<float>{4}));
}

TEST_F(Widgets, SliderFollowsThePointerAndDrivesFillAndHandle) {
  Canvas* c = makeCanvas();
  // slider 400 wide centred: track from x = 483 to 883 on screen
  GameObject* root = widget(of(c), Vec2(400, 30));
  root->addComponent<Image>();
  Slider* s = root->addComponent<Slider>();
  // Zero size with anchors from 0 to 1 stretches the area over its parent, so the fill and handle
  // areas match the 400 wide track.
  GameObject* fillArea = widget(root->transform(), Vec2(0), Vec2(0), Vec2(0), Vec2(1));
  GameObject* fill = widget(fillArea->transform(), Vec2(0), Vec2(0), Vec2(0), Vec2(1));
  fill->addComponent<Image>()->setRaycastTarget(false);
  GameObject* handleArea = widget(root->transform(), Vec2(0), Vec2(0), Vec2(0), Vec2(1));
  GameObject* handle = widget(handleArea->transform(), Vec2(20, 40));
  handle->addComponent<Image>();
  s->setFillRect(RectTransform::of(fill));
  s->setHandleRect(RectTransform::of(handle));
  s->setMaxValue(100);
  s->setWholeNumbers(true);

  // The handle rests at the left end, around x = 483, so this press hits the track and not the
  // handle. The value is (583 - 483) / 400 * 100 = 25.
  SimulatedInput::press(483 + 100, 384);  // a quarter along: jumps there
  frame();
  EXPECT_FLOAT_EQ(s->value(), 25);
  EXPECT_NEAR(RectTransform::of(fill)->screenRect().width, 100.0f, 1e-3f);
  EXPECT_NEAR(RectTransform::of(handle)->screenRect().center().x, 583.0f, 1e-3f);
  SimulatedInput::drag(483 + 300, 390);
  frame();
  EXPECT_FLOAT_EQ(s->value(), 75);
  SimulatedInput::drag(2000, 390);
  frame();
  EXPECT_FLOAT_EQ(s->value(), 100) << "dragging past the end clamps";
  SimulatedInput::release();
  frame();

  // Grabbing the handle off-centre does not make it jump.
  s->setValue(50);
  // At 50 the handle is centred on x = 683 and spans 673 to 693, so this press grabs it 6 pixels
  // off centre. The slider keeps that offset while dragging: (729 - 6 - 483) / 400 * 100 = 60.
  // Without it the press alone would already move the value to 52.
  SimulatedInput::press(683 + 6, 384);
  frame();
  EXPECT_FLOAT_EQ(s->value(), 50);
  SimulatedInput::drag(683 + 6 + 40, 384);
  frame();
  EXPECT_FLOAT_EQ(s->value(), 60);
  SimulatedInput::release();
  frame();

  s->setInteractable(false);
  SimulatedInput::press(483 + 10, 384);
  SimulatedInput::release();
  frame();
  EXPECT_FLOAT_EQ(s->value(), 60);

  s->setInteractable(true);
  // The value is now measured from the right end: x = 583 is 300 pixels from 883, which gives 75.
  // The fill covers those 300 pixels, so its left edge is at 583.
  s->setDirection(Slider::Direction::RightToLeft);
  SimulatedInput::press(483 + 100, 384);
  SimulatedInput::release();
  frame();
  EXPECT_FLOAT_EQ(s->value(), 75);
  EXPECT_NEAR(RectTransform::of(fill)->screenRect().x, 583.0f, 1e-3f) << "fills from the right";
}

TEST_F(Widgets, ToggleFlipsOnClickAndGroupsKeepOneOn) {
  Canvas* c = makeCanvas();
  auto makeToggle = [&](float x) {
    GameObject* g = widget(of(c), Vec2(50, 50), Vec2(x, 0));
    g->addComponent<Image>();
    Toggle* t = g->addComponent<Toggle>();
    GameObject* check = widget(g->transform(), Vec2(30, 30));
    Image* mark = check->addComponent<Image>();
    // The mark sits over the middle of the toggle, where the tests tap, so it is taken out of
    // raycasts and the toggle's own image receives the pointer.
    mark->setRaycastTarget(false);
    t->setGraphic(mark);
    return t;
  };
  Toggle* music = makeToggle(-200);
  std::vector<bool> seen;
  music->onValueChanged.add([&](bool on) { seen.push_back(on); });
  // The check mark's enabled flag mirrors isOn(), and a new toggle starts off.
  EXPECT_FALSE(music->graphic()->enabled());
  tap(px(-200, 0));
  EXPECT_TRUE(music->isOn());
  EXPECT_TRUE(music->graphic()->enabled());
  tap(px(-200, 0));
  EXPECT_FALSE(music->isOn());
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  music->setIsOnWithoutNotify(true);
  EXPECT_EQ(seen.size(), 2u);

  ToggleGroup* group = GameObject::create("group")->addComponent<ToggleGroup>();
  Toggle* a = makeToggle(0);
  Toggle* b = makeToggle(100);
  a->setGroup(group);
  b->setGroup(group);
  a->setIsOn(true);
  tap(px(100, 0));
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(a->isOn()) << "turning one on turns the other off";
  EXPECT_FALSE(a->graphic()->enabled());
  // Tapping the member that is already on changes nothing while the group forbids switching off.
  // Once that is allowed, the same tap leaves the group with none on. The music toggle is still on
  // but was never put in the group, so it doesn't count.
  tap(px(100, 0));
  EXPECT_TRUE(b->isOn()) << "the last one on stays on";
  group->setAllowSwitchOff(true);
  tap(px(100, 0));
  EXPECT_FALSE(group->anyTogglesOn());
}

// Fixture with a 300 by 50 field centred 100 units above the middle of the screen. The label and
// placeholder stretch over the field with raycasts off, so presses reach the field's own image.
// Change and end events are recorded in two vectors that start empty for each test.
class Field : public Widgets {
 protected:
  void SetUp() override {
    Canvas* c = makeCanvas();
    GameObject* g = widget(of(c), Vec2(300, 50), Vec2(0, 100));
    g->addComponent<Image>();
    field = g->addComponent<InputField>();
    GameObject* t = widget(g->transform(), Vec2(0), Vec2(0), Vec2(0), Vec2(1));
    label = t->addComponent<Text>();
    label->setRaycastTarget(false);
    GameObject* ph = widget(g->transform(), Vec2(0), Vec2(0), Vec2(0), Vec2(1));
    placeholder = ph->addComponent<Text>();
    placeholder->setRaycastTarget(false);
    field->setTextComponent(label);
    field->setPlaceholder(placeholder);
    field->onValueChanged.add([this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.add([this](const std::string& s) { ends.push_back(s); });
  }
  // Taps the field's centre and runs a frame. It doesn't check the outcome, because one test also
  // uses it where the field must refuse focus.
  void focus() { tap(px(0, 100)); }
  InputField* field = nullptr;
  Text* label = nullptr;
  Text* placeholder = nullptr;
  std::vector<std::string> changes, ends;
};

TEST_F(Field, PressFocusesTypingReplacesTheSelectionAndEnterEnds) {
  field->setText("游客1234");
  EXPECT_EQ(label->text(), "游客1234");
  EXPECT_FALSE(placeholder->enabled());
  focus();
  ASSERT_TRUE(field->isFocused());
  // Focusing selects the whole text: two Chinese characters and four digits make 6, where the
  // UTF-8 form has 10 bytes.
  EXPECT_EQ(field->selectionStart(), 0);
  EXPECT_EQ(field->selectionEnd(), 6) << "characters, not bytes";
  EXPECT_EQ(field->selectedText(), "游客1234");
  changes.clear();
  // The first character replaces the selected text, and later ones go in at the caret. The four
  // inputs are handled in order within one frame, and each reports its own change.
  SimulatedInput::type("小");
  SimulatedInput::type("明");
  SimulatedInput::key(Key::Backspace);
  SimulatedInput::type("红");
  frame();
  EXPECT_EQ(field->text(), "小红");
  EXPECT_EQ(changes, (std::vector<std::string>{"小", "小明", "小", "小红"}));
  EXPECT_EQ(field->caretPosition(), 2);
  EXPECT_FALSE(field->hasSelection());
  // Left moves the caret from 2 to 1, and shift with Left selects back to 0, which covers the
  // first character. Delete then removes just that selection.
  SimulatedInput::key(Key::Left);
  SimulatedInput::key(Key::Left, {.shift = true});
  frame();
  EXPECT_EQ(field->selectedText(), "小");
  SimulatedInput::key(Key::Delete);
  SimulatedInput::key(Key::End);
  SimulatedInput::type("!");
  frame();
  EXPECT_EQ(field->text(), "红!");
  EXPECT_TRUE(ends.empty());
  // Both inputs are queued for the same frame, so editing has to end as soon as Return is handled
  // and not when the frame is over.
  SimulatedInput::key(Key::Return);
  SimulatedInput::type("ignored");
  frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"红!"}));
  EXPECT_EQ(field->text(), "红!") << "typing after the end of editing goes nowhere";
}

TEST_F(Field, CharacterLimitCountsCharacters) {
  field->setCharacterLimit(4);
  field->setText("游客12345");
  EXPECT_EQ(field->text(), "游客12");
  focus();
  // End drops the selection made by focusing, so Backspace removes only the last character and not
  // the whole text. Three characters remain, and the limit of 4 has room for one of the three
  // typed next.
  SimulatedInput::key(Key::End);
  SimulatedInput::key(Key::Backspace);
  SimulatedInput::type("中文字");
  frame();
  EXPECT_EQ(field->text(), "游客1中") << "only what fits is taken";
  EXPECT_EQ(field->caretPosition(), 4);
  // Lowering the limit trims the existing text at once and pulls the caret back from 4 to the new
  // end at 2.
  field->setCharacterLimit(2);
  EXPECT_EQ(field->text(), "游客");
  EXPECT_EQ(field->caretPosition(), 2);
}

TEST_F(Field, PressingElsewhereEndsEditingAndAnEmptyTextIsKept) {
  field->setText("Bob");
  focus();
  SimulatedInput::key(Key::Backspace);  // the whole text was selected
  frame();
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(placeholder->enabled());
  tap(px(0, -200));  // empty space
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{""}));
  EXPECT_EQ(EventSystem::current().focusedField(), nullptr);

  // A second press on the focused field keeps it focused without another end.
  focus();
  // The field is already focused by the call before. The end count stays at the 1 left by the
  // earlier press on empty space.
  focus();
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(ends.size(), 1u);
  // Disabling drops the focus silently.
  field->setEnabled(false);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends.size(), 1u);
  field->setEnabled(true);
  field->setInteractable(false);
  focus();
  EXPECT_FALSE(field->isFocused());
}

TEST_F(Field, MalformedTextIsLoggedAndCleaned) {
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xFF
  // escape. The byte 0xFF can't occur in UTF-8, so it is dropped while its neighbours stay.
  field->setText(
      "a\xFF"
      "b");
  EXPECT_EQ(field->text(), "ab");
  // The fixture clears the log before each test, so the warning found here was written during this
  // one.
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "InputField"));
}

TEST(UIEventList, ListenersCanBeRemovedEvenWhileItRuns) {
  UIEvent<int> ev;
  std::vector<std::string> calls;
  UIEvent<int>::Id second = 0;
  // The first listener edits the list while it is being invoked. The removed listener must not run
  // any more in that pass, and the added one must not run yet. The id is captured by reference
  // because it is assigned only after this listener has been added.
  ev.add([&](int v) {
    calls.push_back("first " + std::to_string(v));
    ev.remove(second);
    ev.add([&](int) { calls.push_back("late"); });
  });
  second = ev.add([&](int) { calls.push_back("second"); });
  ev.invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  EXPECT_FALSE(ev.remove(second));
  // The two that remain are the first listener and the one it added.
  EXPECT_EQ(ev.count(), 2u);
  ev.clear();
  ev.invoke(2);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(Widgets, MethodListenerCallsByNameAndLogsWhatIsMissing) {
  struct Menu : Component {
    int played = 0;
    void awake() override {
      // Ties the string name to the code it runs, which lets callMethod() reach the method without
      // knowing the Menu type.
      registerMethod("OnClickPlay", [this] { ++played; });
    }
  };
  GameObject* g = GameObject::create("MainMenu");
  Menu* m = g->addComponent<Menu>();
  Canvas* c = makeCanvas();
  Button* b = button(of(c), Vec2(0, 0));
  b->onClick.add(callMethod(g, "OnClickPlay"));
  b->onClick.add(callMethod(g, "OnClickNope"));
  tap(px(0, 0));
  EXPECT_EQ(m->played, 1);
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "OnClickNope"));
}

TEST_F(Widgets, ImageFillPolygonCoversTheFilledPart) {
  Image* img = GameObject::create("bar")->addComponent<Image>();
  EXPECT_EQ(img->fillPolygon().size(), 4u) << "a simple image is one quad";
  img->setType(Image::Type::Filled);
  img->setFillAmount(0.3f);
  // Points lie in a unit square with y up. In these quads point 0 is on the left edge, point 1 on
  // the top and point 2 on the right, so filling 0.3 from the right puts point 0 at 1 - 0.3 = 0.7.
  auto p = img->fillPolygon();
  ASSERT_EQ(p.size(), 4u);
  EXPECT_FLOAT_EQ(p[2].x, 0.3f);
  img->setFillOrigin(Image::kOriginRight);
  EXPECT_FLOAT_EQ(img->fillPolygon()[0].x, 0.7f);
  img->setFillMethod(Image::FillMethod::Vertical);
  img->setFillOrigin(Image::kOriginBottom);
  EXPECT_FLOAT_EQ(img->fillPolygon()[1].y, 0.3f);

  img->setFillMethod(Image::FillMethod::Radial360);
  img->setFillOrigin(Image::kRadialTop);
  img->setFillClockwise(true);
  img->setFillAmount(0.25f);
  // From the top centre clockwise a quarter turn: centre, top, top-right corner, right.
  p = img->fillPolygon();
  // A quarter turn from the top passes the corner at 45 degrees, so the outline needs that corner
  // as an extra point to follow the square's edge.
  const std::vector<Vec2> quarter{{0.5f, 0.5f}, {0.5f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}};
  ASSERT_EQ(p.size(), quarter.size());
  for (std::size_t i = 0; i < p.size(); ++i) {
    EXPECT_NEAR(p[i].x, quarter[i].x, 1e-5f) << i;
    EXPECT_NEAR(p[i].y, quarter[i].y, 1e-5f) << i;
  }
  img->setFillAmount(1.0f);
  EXPECT_EQ(img->fillPolygon().size(), 7u) << "centre, start, four corners, back to start";
  // A negative amount yields no polygon at all rather than a degenerate one.
  img->setFillAmount(-1.0f);
  EXPECT_TRUE(img->fillPolygon().empty());
  // An origin of 9 is not taken over: the image still reports the top origin.
  img->setFillOrigin(9);
  EXPECT_EQ(img->fillOrigin(), Image::kRadialTop);
}

TEST_F(Widgets, CanvasGroupsAddedAndDestroyedLaterStillCount) {
  Canvas* c = makeCanvas();
  GameObject* outer = widget(of(c), Vec2(400, 400));
  GameObject* leaf = widget(outer->transform(), Vec2(100, 100));
  Image* img = leaf->addComponent<Image>();
  EXPECT_FLOAT_EQ(CanvasGroup::stateAt(leaf).alpha, 1.0f);
  CanvasGroup* a = outer->addComponent<CanvasGroup>();
  CanvasGroup* b = outer->addComponent<CanvasGroup>();
  // Two groups on the same object combine: one supplies the alpha and the other blocks
  // interaction, and the leaf below gets both effects.
  a->setAlpha(0.5f);
  b->setInteractable(false);
  EXPECT_NEAR(img->drawColor().a, 0.5f, 1e-6f);
  EXPECT_FALSE(CanvasGroup::stateAt(leaf).interactable);
  // One of two groups on an object goes; the other still holds.
  Engine::current().destroy(a);
  // A step runs between destroying a group and checking the result, so the removal has to show
  // after a frame. The alpha returns to 1, while the remaining group still blocks interaction.
  Engine::current().step(0.02f);
  EXPECT_NEAR(img->drawColor().a, 1.0f, 1e-6f);
  EXPECT_FALSE(CanvasGroup::stateAt(leaf).interactable);
  Engine::current().destroy(b);
  Engine::current().step(0.02f);
  EXPECT_TRUE(CanvasGroup::stateAt(leaf).interactable);
  // A group also applies to graphics on its own object, not just to those below it.
  leaf->addComponent<CanvasGroup>()->setAlpha(0.25f);
  EXPECT_NEAR(img->drawColor().a, 0.25f, 1e-6f);
}

}  // namespace
