/*
 * Drives a CarouselList by direct calls, drags, taps and the wheel, and checks which cell is
 * selected, where the list scrolls and which events it sends. SetUp() puts the list on a masked
 * viewport 400 wide and gives it callbacks that write to built and events, which the tests read
 * back. Cell i rests at scroll position 250 * i, with its centre at screen x 683. An animated move
 * selects at once but scrolls over several frames, so tests call settle() before checking where it
 * rests.
 */
#include "engine/ui/CarouselList.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiTestUtil.h"

using namespace uitest;

namespace {

// The main menu's mode selector: four cells, one shown at a time, each with a button and a label.
class Carousel : public UiTest {
 protected:
  void SetUp() override {
    Canvas* c = makeCanvas();
    GameObject* viewport = widget(of(c), Vec2(400, 200));
    viewport->addComponent<Image>()->setColor(Color::clear);
    viewport->addComponent<RectMask>();
    list = viewport->addComponent<CarouselList>();
    list->setCellSize(Vec2(200, 150));
    list->setSpacing(50);  // step 250
    // The builder and the refresh callback must be in place before setItemCount() below, which
    // makes the cells. The builder only creates a cell; its text and colour come from the refresh.
    list->setCellBuilder([this](Transform* content, int index) {
      GameObject* cell = GameObject::create("cell" + std::to_string(index), content);
      cell->addComponent<Image>();
      Button* b = cell->addComponent<Button>();
      b->onClick.add([this, cell] { list->scrollToCell(cell); });
      GameObject* label = widget(cell->transform(), Vec2(0), Vec2(0), Vec2(0), Vec2(1));
      label->addComponent<Text>()->setRaycastTarget(false);
      ++built;
      return cell;
    });
    list->setOnRefreshCell([this](GameObject* cell, int index) {
      static const char* names[] = {"经典竞赛", "死亡竞赛", "个人", "组队"};
      cell->getComponentInChildren<Text>()->setText(names[index]);
      // The colour depends on the list's selection as well as the index, so a change of selection
      // has to refresh the old cell and the new one.
      const bool selected = index == list->selectedIndex();
      cell->getComponent<Image>()->setColor(selected ? Color::fromBytes(70, 157, 244, 120)
                                                     : Color::fromBytes(255, 255, 255, 70));
    });
    list->onSelectionChanged.add([this](int i) { events.push_back(i); });
    list->setItemCount(4);
  }
  // Runs real-time frames until the list settles (a bounded number).
  void settle() {
    // Gives up after 120 frames even if the list still moves, so a scroll that never ends fails
    // the caller's next check instead of hanging the test.
    for (int i = 0; i < 120 && list->isAnimating(); ++i) frame();
  }
  Color colorOf(int i) { return list->cell(i)->getComponent<Image>()->color(); }
  // Works out as 683 + 250 * i minus the scroll position: cell 1 is at 933 with the list at 0, and
  // at 683 with the list at 250.
  float centreOf(int i) { return RectTransform::of(list->cell(i))->screenRect().center().x; }

  CarouselList* list = nullptr;
  std::vector<int> events;
  int built = 0;
};

TEST_F(Carousel, BuildsCellsAndCentresTheSelection) {
  EXPECT_EQ(built, 4);
  EXPECT_EQ(list->itemCount(), 4);
  EXPECT_EQ(list->selectedIndex(), 0);
  EXPECT_TRUE(events.empty()) << "building is not a selection change";
  EXPECT_EQ(list->cell(2)->getComponentInChildren<Text>()->text(), "个人");
  EXPECT_EQ(colorOf(0), Color::fromBytes(70, 157, 244, 120));
  EXPECT_EQ(colorOf(1), Color::fromBytes(255, 255, 255, 70));
  EXPECT_NEAR(centreOf(0), 683.0f, 1e-3f);
  EXPECT_NEAR(centreOf(1), 683.0f + 250.0f, 1e-3f);

  ASSERT_TRUE(list->select(2, false));
  EXPECT_NEAR(centreOf(2), 683.0f, 1e-3f);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 500.0f);
  EXPECT_EQ(colorOf(2), Color::fromBytes(70, 157, 244, 120));
  EXPECT_EQ(colorOf(0), Color::fromBytes(255, 255, 255, 70)) << "every cell refreshes on a change";
  EXPECT_EQ(events, (std::vector<int>{2}));
  EXPECT_FALSE(list->select(4));
  EXPECT_FALSE(list->select(-1));
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "no cell 4"));
  EXPECT_EQ(list->selectedIndex(), 2);
}

TEST_F(Carousel, PreviousAndNextStopAtTheEnds) {
  EXPECT_FALSE(list->selectPrevious());
  EXPECT_EQ(list->selectedIndex(), 0);
  // From cell 0 three of the five steps succeed (1, 2, 3); the last two are refused and add
  // nothing to events.
  for (int i = 0; i < 5; ++i) list->selectNext(false);
  EXPECT_EQ(list->selectedIndex(), 3);
  EXPECT_FALSE(list->selectNext());
  EXPECT_TRUE(list->selectPrevious(false));
  EXPECT_EQ(events, (std::vector<int>{1, 2, 3, 2}));
  EXPECT_FALSE(Log::contains(LogLevel::Warning, "CarouselList")) << "stepping off an end is not an error";
}

TEST_F(Carousel, AnimatedMovesEaseOnRealTimeAndSelectAtOnce) {
  Time::setTimeScale(0.0f);  // a paused game: menus still move
  list->select(3, true);
  EXPECT_EQ(list->selectedIndex(), 3);
  EXPECT_EQ(events, (std::vector<int>{3}));
  EXPECT_TRUE(list->isAnimating());
  frame();
  const float early = list->scrollPosition();
  EXPECT_GT(early, 0.0f);
  EXPECT_LT(early, 750.0f);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_GT(list->scrollPosition(), early);
  settle();
  EXPECT_FALSE(list->isAnimating());
  EXPECT_FLOAT_EQ(list->scrollPosition(), 750.0f);
  // The clock is compared with the duration directly, which works only if it starts near zero for
  // this test; 0.05 allows for a few extra frames.
  EXPECT_LE(Time::unscaledTime(), list->snapDuration() + 0.05f) << "it takes about snapDuration";
}

TEST_F(Carousel, DragMovesTheListAndReleaseSnapsToTheNearestCell) {
  const Vec2 start = px(0, 0);
  SimulatedInput::press(start.x, start.y);
  frame();
  SimulatedInput::drag(start.x - 100, start.y);
  SimulatedInput::drag(start.x - 340, start.y);  // 340 to the left: past cell 1 (250) but nearer it than 2
  frame();
  EXPECT_TRUE(list->isDragging());
  EXPECT_NEAR(list->scrollPosition(), 340.0f, 1e-3f) << "the list follows the finger";
  EXPECT_TRUE(events.empty()) << "the selection changes on release";
  SimulatedInput::release();
  frame();
  // 340 is 90 away from cell 1 and 160 away from cell 2 at 500, so the release picks cell 1.
  EXPECT_EQ(list->selectedIndex(), 1);
  EXPECT_EQ(events, (std::vector<int>{1}));
  settle();
  EXPECT_FLOAT_EQ(list->scrollPosition(), 250.0f);
  EXPECT_NEAR(centreOf(1), 683.0f, 1e-3f);
  EXPECT_FALSE(list->cell(0)->getComponent<Button>()->isPointerDown());

  // A fling far past the end settles on the last cell; a small drag snaps back without an event.
  SimulatedInput::press(start.x, start.y);
  SimulatedInput::drag(start.x - 3000, start.y);
  SimulatedInput::release();
  frame();
  EXPECT_EQ(list->selectedIndex(), 3);
  settle();
  SimulatedInput::press(start.x, start.y);
  // From 750 this pulls the list back to 690, which is 60 from cell 3 and 190 from cell 2, so cell
  // 3 stays selected.
  SimulatedInput::drag(start.x + 60, start.y);
  SimulatedInput::release();
  frame();
  settle();
  EXPECT_EQ(list->selectedIndex(), 3);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 750.0f);
  EXPECT_EQ(events, (std::vector<int>{1, 3}));
}

TEST_F(Carousel, PressingACellScrollsToIt) {
  // Cell 1 peeks in at the right edge of the viewport (its left part, x 833..883 on screen).
  tap(Vec2(860, 384));
  EXPECT_EQ(list->selectedIndex(), 1);
  settle();
  EXPECT_NEAR(centreOf(1), 683.0f, 1e-3f);
  // The part of cell 2 outside the viewport is masked off: a press there reaches nothing.
  tap(Vec2(1000, 384));
  EXPECT_EQ(list->selectedIndex(), 1);
  // indexOf() also takes an object inside a cell: the label of cell 2 gives 2.
  EXPECT_EQ(list->indexOf(list->cell(2)->transform()->child(0)->gameObject()), 2);
}

TEST_F(Carousel, TheMouseWheelStepsOneCell) {
  // Nothing is pressed, so this only moves the pointer over the list, ready for the wheel.
  SimulatedInput::drag(683, 384);
  SimulatedInput::scroll(-1.0f);
  frame();
  EXPECT_EQ(list->selectedIndex(), 1);
  SimulatedInput::scroll(1.0f);
  frame();
  EXPECT_EQ(list->selectedIndex(), 0);
}

TEST_F(Carousel, ChangingTheItemCountKeepsOrClampsTheSelection) {
  list->select(3, false);
  events.clear();
  // Selection 3 no longer exists and is clamped to 1, with the list at 250 as soon as the call
  // returns. events was cleared just before, so the check below shows that clamping sends nothing.
  list->setItemCount(2);
  EXPECT_EQ(list->itemCount(), 2);
  EXPECT_EQ(list->selectedIndex(), 1);
  EXPECT_TRUE(events.empty());
  EXPECT_FLOAT_EQ(list->scrollPosition(), 250.0f);
  list->setItemCount(4);
  // 4 from SetUp() plus cells 2 and 3 built again; cells 0 and 1 survived the shrink.
  EXPECT_EQ(built, 6) << "existing cells are kept, missing ones built";
  EXPECT_EQ(list->selectedIndex(), 1);
  list->setItemCount(0);
  EXPECT_EQ(list->selectedIndex(), -1);
  EXPECT_FALSE(list->selectNext());
  frame();
  EXPECT_EQ(GameObject::find("cell3"), nullptr);
}

}  // namespace
