/*
 * Sends simulated presses, drags and releases through the event system and checks which widget
 * receives them. Each test builds its own canvases; buttons registered with clicks() count into
 * counts, and a PointerLog on a plain object appends its events to j in order. Together the tests
 * cover stacking order, what lets a press through, how a drag takes the press away from a button,
 * and clipping by masks. Raw press, drag and release calls are followed by frame() before their
 * effect is checked.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiTestUtil.h"

using namespace uitest;

namespace {

class Routing : public UiTest {
 protected:
  // Counts clicks per button from now on.
  void clicks(Button* b) {
    // The handler keeps a pointer into the map. std::map does not move its nodes, so the pointer
    // stays valid as more buttons are added, as long as the entry is not erased.
    int* n = &counts[b];
    b->onClick.add([n] { ++*n; });
  }
  void resetCounts() {
    // Zeroed in place: clear() would leave the click handlers with dangling pointers.
    for (auto& kv : counts) kv.second = 0;
  }
  std::map<Button*, int> counts;
  std::vector<std::string> j;
};

TEST_F(Routing, ThePressGoesToTheTopmostGraphic) {
  Canvas* high = makeCanvas(5, "high");
  Canvas* low = makeCanvas(0, "low");
  // On one canvas the later sibling is on top; a canvas with a higher sort order is above every
  // other canvas, though it was created first.
  Button* first = button(of(low), Vec2(0, 0), Vec2(200, 200), "first");
  Button* second = button(of(low), Vec2(50, 0), Vec2(200, 200), "second");
  Button* overlay = button(of(high), Vec2(-50, 0), Vec2(100, 100), "overlay");
  Button* third = button(of(low), Vec2(-50, 0), Vec2(200, 200), "third");
  for (Button* b : {first, second, overlay, third}) clicks(b);

  struct Case {
    Vec2 at;
    Button* expected;
  };
  // Relative to the centre, first covers x -100..100, second -50..150, overlay -100..0 and third
  // -150..50. The overlay reaches only 50 up, so the second case, at 90, passes above it.
  const Case cases[] = {
      {px(-40, 0), overlay},  // all four overlap here
      {px(-40, 90), third},   // above the overlay: the last of the three siblings
      {px(75, 0), second},    // first and second: the later sibling
      {px(140, 0), second},   // only second reaches this far right
      {px(-140, 0), third},   // only third reaches this far left
  };
  for (const Case& c : cases) {
    resetCounts();
    tap(c.at);
    for (Button* b : {first, second, overlay, third})
      EXPECT_EQ(counts[b], b == c.expected ? 1 : 0) << b->name() << " at " << c.at.x << "," << c.at.y;
  }
  EXPECT_EQ(EventSystem::current().raycastAll(px(-40, 0)).size(), 4u);
  EXPECT_EQ(EventSystem::current().raycast(px(600, 0)), nullptr);
}

TEST_F(Routing, RaycastTargetOffAndInactiveObjectsLetThePressThrough) {
  Canvas* c = makeCanvas();
  Button* below = button(of(c), Vec2(0, 0), Vec2(200, 200), "below");
  GameObject* decoration = widget(of(c), Vec2(200, 200));
  Image* img = decoration->addComponent<Image>();
  Button* hidden = button(of(c), Vec2(0, 0), Vec2(200, 200), "hidden");
  clicks(below);
  clicks(hidden);
  // hidden is the last sibling and would win the press; being inactive it is skipped, and the
  // decoration is next in line.
  hidden->gameObject()->setActive(false);
  img->setRaycastTarget(true);
  tap(px(0, 0));
  EXPECT_EQ(counts[below], 0) << "the decoration image blocks";
  img->setRaycastTarget(false);
  tap(px(0, 0));
  EXPECT_EQ(counts[below], 1);
  EXPECT_EQ(counts[hidden], 0);
  img->setEnabled(false);
  // Turned back on so that the disabled component alone is what lets the press through.
  img->setRaycastTarget(true);
  tap(px(0, 0));
  EXPECT_EQ(counts[below], 2) << "a disabled graphic takes nothing";
}

TEST_F(Routing, AClickNeedsPressAndReleaseOnTheSameWidget) {
  Canvas* c = makeCanvas();
  Button* a = button(of(c), Vec2(-100, 0), Vec2(100, 100), "a");
  Button* b = button(of(c), Vec2(100, 0), Vec2(100, 100), "b");
  clicks(a);
  clicks(b);
  // Press a, release on b: neither clicks.
  SimulatedInput::press(px(-100, 0).x, px(-100, 0).y);
  frame();
  SimulatedInput::release(px(100, 0).x, px(100, 0).y);
  frame();
  EXPECT_EQ(counts[a], 0);
  EXPECT_EQ(counts[b], 0);
  // Press a, wander off (a small move, no drag handler anyway) and come back: a clicks.
  SimulatedInput::press(px(-100, 0).x, px(-100, 0).y);
  frame();
  SimulatedInput::drag(px(100, 0).x, px(100, 0).y);
  frame();
  EXPECT_EQ(a->visualState(), SelectionState::Normal) << "not pressed while the pointer is outside";
  SimulatedInput::drag(px(-90, 0).x, px(-90, 0).y);
  frame();
  EXPECT_EQ(a->visualState(), SelectionState::Pressed);
  SimulatedInput::release();
  frame();
  EXPECT_EQ(counts[a], 1);
  EXPECT_EQ(counts[b], 0);
  EXPECT_EQ(a->visualState(), SelectionState::Highlighted) << "the mouse still hovers it";
  // Released on empty space: nothing.
  SimulatedInput::press(px(-100, 0).x, px(-100, 0).y);
  // Press and release arrive within one frame and still count as two steps; (5, 5) lies on neither
  // button.
  SimulatedInput::release(5, 5);
  frame();
  EXPECT_EQ(counts[a], 1);
}

TEST_F(Routing, PressOnAChildLabelClicksTheButton) {
  Canvas* c = makeCanvas();
  Button* b = button(of(c), Vec2(0, 0), Vec2(200, 80));
  GameObject* label = widget(b->transform(), Vec2(0, 0), Vec2(0), Vec2(0), Vec2(1));
  label->addComponent<Text>()->setText("开始");
  clicks(b);
  // The label must be what the pointer hits, or the click below would not show that a press on a
  // child passes up to its button.
  ASSERT_EQ(EventSystem::current().raycast(px(0, 0))->gameObject(), label);
  tap(px(0, 0));
  EXPECT_EQ(counts[b], 1);
}

TEST_F(Routing, InertButtonsBlockWithoutClicking) {
  Canvas* c = makeCanvas();
  Button* below = button(of(c), Vec2(0, 0), Vec2(300, 300), "below");
  Button* top = button(of(c), Vec2(0, 0), Vec2(100, 100), "top");
  clicks(below);
  clicks(top);
  top->setInteractable(false);
  tap(px(0, 0));
  EXPECT_EQ(counts[top], 0);
  EXPECT_EQ(counts[below], 0) << "the press does not fall through an inert button";
  EXPECT_EQ(top->visualState(), SelectionState::Disabled);
  // click() is refused and returns false while the button is inert; the count of 1 at the end
  // shows that it ran no handler here.
  EXPECT_FALSE(top->click());
  frame();
  EXPECT_EQ(top->targetGraphic()->tint(), top->colors().disabled);
  top->setInteractable(true);
  EXPECT_TRUE(top->click());
  EXPECT_EQ(counts[top], 1);
}

TEST_F(Routing, CanvasGroupsGateInputForTheirSubtree) {
  Canvas* c = makeCanvas();
  Button* below = button(of(c), Vec2(0, 0), Vec2(300, 300), "below");
  GameObject* panel = widget(of(c), Vec2(300, 300));
  CanvasGroup* group = panel->addComponent<CanvasGroup>();
  Button* inPanel = button(panel->transform(), Vec2(0, 0), Vec2(100, 100), "inPanel");
  clicks(below);
  clicks(inPanel);

  struct Case {
    bool interactable, blocks;
    int inPanel, below;
    bool overUI;
  };
  // The interactable flag decides whether inPanel may click, the blocks flag whether the panel's
  // subtree takes the press at all; a click on inPanel needs both. overUI stays true because below
  // is under the pointer even when the panel lets it through.
  const Case cases[] = {
      {true, true, 1, 0, true},
      {false, true, 0, 0, true},  // inert but still in the way
      {true, false, 0, 1, true},  // transparent to the pointer: the button beneath clicks
      {false, false, 0, 1, true},
  };
  for (const Case& k : cases) {
    group->setInteractable(k.interactable);
    group->setBlocksRaycasts(k.blocks);
    resetCounts();
    SimulatedInput::drag(px(0, 0).x, px(0, 0).y);
    frame();
    EXPECT_EQ(EventSystem::current().isPointerOverUI(), k.overUI);
    tap(px(0, 0));
    EXPECT_EQ(counts[inPanel], k.inPanel) << "interactable " << k.interactable << " blocks " << k.blocks;
    EXPECT_EQ(counts[below], k.below) << "interactable " << k.interactable << " blocks " << k.blocks;
    EXPECT_EQ(inPanel->isInteractable(), k.interactable);
  }
  // A disabled group imposes nothing.
  group->setEnabled(false);
  resetCounts();
  tap(px(0, 0));
  // The last case left both flags false, so it is disabling the component that lets inPanel click
  // again.
  EXPECT_EQ(counts[inPanel], 1);
}

TEST_F(Routing, DragOnAnotherObjectCancelsThePressAndItsClick) {
  Canvas* c = makeCanvas();
  GameObject* list = widget(of(c), Vec2(600, 200));
  list->addComponent<Image>();
  list->addComponent<PointerLog>(&j, "list");
  Button* cell = button(list->transform(), Vec2(0, 0), Vec2(100, 100), "cell");
  clicks(cell);
  const Vec2 p = px(0, 0);

  // Moving less than the threshold keeps it a click.
  SimulatedInput::press(p.x, p.y);
  SimulatedInput::drag(p.x + 6, p.y);
  SimulatedInput::release();
  frame();
  EXPECT_EQ(counts[cell], 1);
  EXPECT_TRUE(j.empty()) << "the list took no part: " << (j.empty() ? "" : j.front());

  // Past the threshold the list takes the drag and the cell is released without a click.
  SimulatedInput::press(p.x, p.y);
  frame();
  EXPECT_TRUE(cell->isPointerDown());
  // A move of 12 passes the threshold that 6 did not. Both moves reach the list though they fall
  // in one frame, hence two list:drag entries after list:beginDrag.
  SimulatedInput::drag(p.x + 12, p.y);
  SimulatedInput::drag(p.x + 30, p.y);
  frame();
  EXPECT_FALSE(cell->isPointerDown());
  SimulatedInput::release();
  frame();
  EXPECT_EQ(counts[cell], 1);
  // There is no list:down or list:up: the button inside took the press, and the list joins only
  // from the drag.
  EXPECT_EQ(j, (std::vector<std::string>{"list:beginDrag", "list:drag", "list:drag", "list:endDrag"}));
  const PointerLog* log = list->getComponent<PointerLog>();
  EXPECT_EQ(log->last.pressPosition, p);
  EXPECT_EQ(log->last.position, Vec2(p.x + 30, p.y));
}

TEST_F(Routing, HandlersSeeTheWholeGestureOfOnePointer) {
  // The floating stick's panel: down, drags and up for one touch, while a second finger elsewhere
  // does not disturb it.
  Canvas* c = makeCanvas();
  // Anchored to the left half of the canvas, x 0..683, so the finger at 100 lands on it and the
  // one at 1200 does not.
  GameObject* panel = widget(of(c), Vec2(0, 0), Vec2(0), Vec2(0), Vec2(0.5f, 1));
  panel->addComponent<Image>()->setColor(Color::clear);
  auto* log = panel->addComponent<PointerLog>(&j, "stick");
  SimulatedInput::press(100, 100, 0);
  SimulatedInput::press(1200, 100, 1);  // right half: nothing there
  frame();
  EXPECT_TRUE(EventSystem::current().isPointerOverUI(0));
  EXPECT_FALSE(EventSystem::current().isPointerOverUI(1));
  SimulatedInput::drag(140, 130, 0);
  SimulatedInput::drag(1250, 100, 1);
  frame();
  // 140 - 100 and 130 - 100: the second finger's move of 50 is kept out of this delta.
  EXPECT_EQ(log->last.delta, Vec2(40, 30));
  SimulatedInput::release(0);
  frame();
  EXPECT_TRUE(EventSystem::current().isPointerOverUI(0)) << "still answered in the frame it ends";
  // The handler hears up before endDrag, so code that resets its state on up must expect one more
  // call.
  EXPECT_EQ(j, (std::vector<std::string>{"stick:down", "stick:beginDrag", "stick:drag", "stick:up",
                                         "stick:endDrag"}));
  EXPECT_EQ(log->last.pointerId, 0);
  frame();
  EXPECT_FALSE(EventSystem::current().isPointerOverUI(0));
}

TEST_F(Routing, MasksClipThePointer) {
  Canvas* c = makeCanvas();
  GameObject* viewport = widget(of(c), Vec2(200, 200));
  viewport->addComponent<RectMask>();
  Button* inside = button(viewport->transform(), Vec2(0, 0), Vec2(100, 100), "inside");
  Button* cut = button(viewport->transform(), Vec2(120, 0), Vec2(100, 100), "cut");
  clicks(inside);
  clicks(cut);
  // cut spans x 70..170 and the mask ends at 100: 85 is inside both, while 150 is on the button
  // but clipped, so only one of the two taps clicks.
  tap(px(85, 0));   // the visible part of `cut`
  tap(px(150, 0));  // the part outside the mask
  EXPECT_EQ(counts[cut], 1);
  const auto items = c->drawList();
  // One item per button, inside first; the viewport has a mask but no graphic, so it adds no item
  // of its own.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(items[1].clipped);
  EXPECT_EQ(items[1].clipRect, Rect::fromMinMax(px(-100, -100), px(100, 100)));
}

TEST_F(Routing, HoverHighlightsAndCancelEndsWithoutAClick) {
  Canvas* c = makeCanvas();
  Button* b = button(of(c), Vec2(0, 0));
  clicks(b);
  SimulatedInput::drag(px(0, 0).x, px(0, 0).y);
  frame();
  EXPECT_EQ(b->visualState(), SelectionState::Highlighted);
  EXPECT_EQ(b->targetGraphic()->tint(), b->colors().highlighted);
  SimulatedInput::press(px(0, 0).x, px(0, 0).y);
  frame();
  EXPECT_EQ(b->visualState(), SelectionState::Pressed);
  // Ends the press without a release, so the button lets go and no click follows.
  Input::system().pointerCancel(-1);
  frame();
  EXPECT_EQ(counts[b], 0);
  EXPECT_FALSE(b->isPointerDown());
  // The pointer has to leave before Normal can be expected, since hovering highlights the button.
  SimulatedInput::drag(5, 5);
  frame();
  EXPECT_EQ(b->visualState(), SelectionState::Normal);
}

}  // namespace
