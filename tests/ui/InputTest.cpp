/*
 * Feeds simulated mouse, touch, key and text events to the input system and checks what each frame
 * reports. A test queues events, calls frame(), and only then reads Input, because queued events
 * take effect when the next frame begins. Down and up edges and typed text last for that one
 * frame, while held buttons, keys and touches carry over to later ones.
 */
#include "tests/ui/UiTestUtil.h"

using namespace uitest;

namespace {

class InputState : public UiTest {};

TEST_F(InputState, MouseButtonReportsEdgesOnlyInTheirFrame) {
  // Without a finger id the press drives mouse button 0; the tests that pass a third argument
  // drive the touch with that id.
  SimulatedInput::press(100, 200);
  frame();
  EXPECT_TRUE(Input::getMouseButtonDown(0));
  EXPECT_TRUE(Input::getMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(100, 200));
  frame();
  EXPECT_FALSE(Input::getMouseButtonDown(0));
  EXPECT_TRUE(Input::getMouseButton(0));
  SimulatedInput::drag(150, 220);
  SimulatedInput::release();
  frame();
  EXPECT_TRUE(Input::getMouseButtonUp(0));
  EXPECT_FALSE(Input::getMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(150, 220)) << "release happens where the pointer last was";
  // A click shorter than a frame still reads as held in its frame.
  SimulatedInput::tap(10, 10);
  frame();
  EXPECT_TRUE(Input::getMouseButtonDown(0));
  EXPECT_TRUE(Input::getMouseButtonUp(0));
  EXPECT_TRUE(Input::getMouseButton(0));
  frame();
  EXPECT_FALSE(Input::getMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 0) << "the mouse is not a touch";
}

TEST_F(InputState, TouchesGoThroughTheirPhases) {
  // Each step acts, runs one frame and compares. The steps share one finger and build on each
  // other, so their order matters.
  struct Step {
    void (*act)();
    int count;
    TouchPhase phase;
    Vec2 position, delta;
  };
  const Step steps[] = {
      {[] { SimulatedInput::press(10, 20, 3); }, 1, TouchPhase::Began, {10, 20}, {0, 0}},
      {[] {}, 1, TouchPhase::Stationary, {10, 20}, {0, 0}},
      {[] {
         // Both drags fall in one frame, so the delta covers the whole way from (10, 20) to (18,
         // 24), which is (8, 4), and not just the last hop of (3, 4).
         SimulatedInput::drag(15, 20, 3);
         SimulatedInput::drag(18, 24, 3);
       },
       1,
       TouchPhase::Moved,
       {18, 24},
       {8, 4}},
      {[] { SimulatedInput::release(3); }, 1, TouchPhase::Ended, {18, 24}, {0, 0}},
      {[] {}, 0, TouchPhase::Ended, {}, {}},
  };
  int i = 0;
  for (const Step& s : steps) {
    s.act();
    frame();
    ASSERT_EQ(Input::touchCount(), s.count) << "step " << i;
    // The last row expects no touch, so its phase and position are fillers that are not compared.
    if (s.count) {
      const Touch t = Input::getTouch(0);
      EXPECT_EQ(t.fingerId, 3);
      EXPECT_EQ(t.phase, s.phase) << "step " << i;
      EXPECT_EQ(t.position, s.position) << "step " << i;
      EXPECT_EQ(t.deltaPosition, s.delta) << "step " << i;
    }
    ++i;
  }
}

TEST_F(InputState, ATouchShorterThanAFrameIsNotLost) {
  // A touch has one phase per frame, so press and release cannot both show at once: the tap reads
  // Began, then Ended a frame later, then is gone.
  SimulatedInput::tap(50, 60, 0);
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputState, TwoFingersAreTrackedApart) {
  SimulatedInput::press(10, 10, 0);
  SimulatedInput::press(500, 10, 1);
  frame();
  SimulatedInput::release(0);
  SimulatedInput::drag(520, 10, 1);
  frame();
  // The lifted finger still counts during its Ended frame.
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::system().findTouch(0)->phase, TouchPhase::Ended);
  EXPECT_EQ(Input::system().findTouch(1)->phase, TouchPhase::Moved);
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  // With finger 0 gone, finger 1 sits at index 0: getTouch takes an index, findTouch a finger id.
  EXPECT_EQ(Input::getTouch(0).fingerId, 1);
}

TEST_F(InputState, BadPointerEventsAreLoggedAndChangeNothing) {
  SimulatedInput::release(7);
  SimulatedInput::press(1, 1, 2);
  // A second press of a finger already down is logged and adds no touch, but its position (2, 2)
  // is the one read back.
  SimulatedInput::press(2, 2, 2);
  frame();
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "touch 7"));
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "went down twice"));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).position, Vec2(2, 2));
  // Only index 0 exists here, so index 5 yields a touch with finger id 0 and a warning.
  EXPECT_EQ(Input::getTouch(5).fingerId, 0);
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "out of range"));
  Screen::setSize(0, 600);
  EXPECT_EQ(Screen::width(), 1366);
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "screen size"));
}

TEST_F(InputState, KeysReportDownHeldAndUpAndRepeatsDoNotPressAgain) {
  SimulatedInput::keyDown(Key::Escape);
  frame();
  EXPECT_TRUE(Input::getKeyDown(Key::Escape));
  EXPECT_TRUE(Input::getKey(Key::Escape));
  Input::system().keyDown(Key::Escape, {}, true);  // auto-repeat while held
  frame();
  EXPECT_FALSE(Input::getKeyDown(Key::Escape));
  EXPECT_TRUE(Input::getKey(Key::Escape)) << "held across frames";
  SimulatedInput::keyUp(Key::Escape);
  frame();
  EXPECT_TRUE(Input::getKeyUp(Key::Escape));
  EXPECT_FALSE(Input::getKey(Key::Escape));
  EXPECT_FALSE(Input::getKey(Key::Return));
  SimulatedInput::key(Key::Space);
  frame();
  EXPECT_TRUE(Input::getKeyDown(Key::Space));
  EXPECT_TRUE(Input::getKey(Key::Space)) << "a tap inside one frame counts as held in it";
}

TEST_F(InputState, TypedTextIsCleanedAndLastsOneFrame) {
  SimulatedInput::type("游客");
  // Tab and 0x7F are control characters and get dropped; the text of both calls is joined within
  // the frame.
  SimulatedInput::type("a\tb\x7F");
  frame();
  EXPECT_EQ(Input::inputString(), "游客ab");
  frame();
  EXPECT_EQ(Input::inputString(), "");
  // 0xC3 opens a two-byte sequence, but "(" cannot continue it, and 0xFF never occurs in UTF-8.
  // Each bad byte is dropped and counted once, and the "(" survives.
  SimulatedInput::type("ok\xC3(\xFF!");
  frame();
  EXPECT_EQ(Input::inputString(), "ok(!");
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "2 malformed UTF-8"));
}

TEST_F(InputState, EventsQueuedDuringAFrameWaitForTheNext) {
  struct Presser : Component {
    void update() override {
      // The key goes down while the first frame is already updating, so that frame reads false,
      // the second sees the edge and the third no longer does.
      if (Time::frameCount() == 1) SimulatedInput::keyDown(Key::A);
      seen.push_back(Input::getKeyDown(Key::A));
    }
    std::vector<bool> seen;
  };
  auto* p = GameObject::create("p")->addComponent<Presser>();
  frame();
  frame();
  frame();
  EXPECT_EQ(p->seen, (std::vector<bool>{false, true, false}));
}

}  // namespace
