/*
 * Feeds simulated pointer and key input to the steering stick and checks the heading that comes
 * out. The fixture puts the controller on a full-screen image; a test then sends an event, steps a
 * frame so that the controller sees it, and reads inputDirection and the places of base and knob.
 * The heading is the knob's offset divided by the 90-unit radius, times 0.6, and it outlives the
 * release of stick or keys.
 */
#include <gtest/gtest.h>

#include "SnakeFixture.h"
#include "arena/SnakeMoveController.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SimulatedInput.h"
#include "engine/ui/UiFactory.h"

using namespace engine;
using arena::SnakeMoveController;

namespace {

// The steering panel as the scene has it: a full-screen transparent picture on an overlay canvas.
class SnakeStickTest : public arenatest::SnakeTest {
 protected:
  SnakeStickTest() {
    ui::Canvas* canvas = ui::UiFactory::canvas("GameCanvas");
    ui::Image* area = ui::UiFactory::image(canvas->transform(), "Steering", ui::Placement::fill(),
                                           Color{1.0f, 1.0f, 1.0f, 0.0f});
    stick = area->gameObject()->addComponent<SnakeMoveController>();
    frames(1);
  }
  // Knob centre relative to base centre, in the pointer's own units. It reads both instances, so
  // it may be called only while a press has the stick on screen.
  Vec2 knobOffset() const {
    const Vec3 k = stick->handleInstance->transform()->position();
    const Vec3 b = stick->backgroundInstance->transform()->position();
    return Vec2(k.x - b.x, k.y - b.y);
  }
  Vec2 basePosition() const {
    const Vec3 b = stick->backgroundInstance->transform()->position();
    return Vec2(b.x, b.y);
  }
  SnakeMoveController* stick;
};

TEST_F(SnakeStickTest, StartsHeadingUpTheGround) {
  // This start heading has length 1, while stick and keys reach at most 0.6 in the tests below.
  EXPECT_EQ(stick->GetInputDirection(), Vec2(0.0f, 1.0f));
  EXPECT_EQ(SnakeMoveController::current(), stick);
}

TEST_F(SnakeStickTest, APressPlacesTheStickUnderThePointerWithoutSteering) {
  SimulatedInput::press(400.0f, 300.0f);
  frames(1);
  // Stops the test here if the press built no stick, because the helpers below dereference both
  // handles.
  ASSERT_TRUE(stick->backgroundInstance);
  ASSERT_TRUE(stick->handleInstance);
  EXPECT_TRUE(stick->isDragging);
  EXPECT_NEAR(basePosition().x, 400.0f, 0.5f);
  EXPECT_NEAR(basePosition().y, 300.0f, 0.5f);
  EXPECT_NEAR(MathUtil::magnitude(knobOffset()), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(stick->maxRadius, 90.0f);  // half the base's width
  EXPECT_EQ(stick->inputDirection, Vec2(0.0f, 1.0f));
}

TEST_F(SnakeStickTest, DraggingSteersByTheKnobAndClampsAtTheRim) {
  SimulatedInput::press(400.0f, 300.0f);
  frames(1);
  struct Case {
    Vec2 to;
    Vec2 heading;
  };
  // At 0.6 / 90 per unit, 45 to the right gives 0.3 and 90 down gives -0.6. The last pull is (300,
  // 400), 500 long, so it is cut to the rim at (54, 72) and gives (0.36, 0.48).
  for (Case c : {Case{{445.0f, 300.0f}, {0.3f, 0.0f}}, Case{{400.0f, 210.0f}, {0.0f, -0.6f}},
                 Case{{400.0f + 300.0f, 300.0f + 400.0f}, {0.36f, 0.48f}}}) {
    SimulatedInput::drag(c.to.x, c.to.y);
    frames(1);
    EXPECT_NEAR(stick->inputDirection.x, c.heading.x, 2e-3f) << c.to.x << "," << c.to.y;
    EXPECT_NEAR(stick->inputDirection.y, c.heading.y, 2e-3f) << c.to.x << "," << c.to.y;
    EXPECT_LE(MathUtil::magnitude(knobOffset()), 90.0f + 0.5f);
  }
  // The last case went past the rim, so the knob must sit on it, not merely inside.
  EXPECT_NEAR(MathUtil::magnitude(knobOffset()), 90.0f, 0.5f);
  EXPECT_NEAR(MathUtil::magnitude(stick->inputDirection), 0.6f, 1e-3f);
}

TEST_F(SnakeStickTest, ReleaseRemovesTheStickAndKeepsTheHeading) {
  SimulatedInput::press(400.0f, 300.0f);
  frames(1);
  SimulatedInput::drag(400.0f, 390.0f);
  frames(1);
  GameObject* base = stick->backgroundInstance.get();
  SimulatedInput::release();
  frames(2);
  EXPECT_FALSE(stick->isDragging);
  EXPECT_FALSE(stick->backgroundInstance);
  EXPECT_FALSE(stick->handleInstance);
  (void)base;
  EXPECT_NEAR(stick->inputDirection.y, 0.6f, 1e-3f);
  // A new press elsewhere without a drag changes nothing.
  SimulatedInput::press(900.0f, 500.0f);
  frames(1);
  EXPECT_NEAR(stick->inputDirection.y, 0.6f, 1e-3f);
  EXPECT_NEAR(basePosition().x, 900.0f, 0.5f);
}

TEST_F(SnakeStickTest, KeysGiveAFullDeflectionInTheirDirection) {
  struct Case {
    std::vector<Key> keys;
    Vec2 heading;
  };
  // A diagonal keeps the full length of 0.6, so each axis gets about 0.424.
  const float d = 0.6f / std::sqrt(2.0f);
  for (const Case& c : {Case{{Key::Right}, {0.6f, 0.0f}}, Case{{Key::A}, {-0.6f, 0.0f}},
                        Case{{Key::W, Key::D}, {d, d}}, Case{{Key::Down, Key::Left}, {-d, -d}}}) {
    // The keys of a case go down before the step, to be read as one combination, and come up
    // afterwards so that none leaks into the next case.
    for (Key k : c.keys) SimulatedInput::keyDown(k);
    frames(1);
    EXPECT_NEAR(stick->inputDirection.x, c.heading.x, 1e-4f);
    EXPECT_NEAR(stick->inputDirection.y, c.heading.y, 1e-4f);
    for (Key k : c.keys) SimulatedInput::keyUp(k);
    frames(1);
    // Released keys leave the heading, as a released stick does.
    EXPECT_NEAR(stick->inputDirection.x, c.heading.x, 1e-4f);
  }
  // Opposite keys cancel: the heading stays.
  SimulatedInput::keyDown(Key::Left);
  SimulatedInput::keyDown(Key::Right);
  frames(1);
  // Down and Left ran last, so the x kept is about -0.424.
  EXPECT_NEAR(stick->inputDirection.x, -d, 1e-4f);
}

TEST_F(SnakeStickTest, AMissingStickPictureStillSteers) {
  // Set before the press, since the press is what builds the stick from this name.
  stick->backgroundTemplate = "NoSuchBase";
  SimulatedInput::press(400.0f, 300.0f);
  frames(1);
  EXPECT_TRUE(Log::contains("NoSuchBase"));
  SimulatedInput::drag(400.0f, 345.0f);
  frames(1);
  // 45 / 90 * 0.6 is 0.3, so the radius still counts as 90 with no base to measure.
  EXPECT_NEAR(stick->inputDirection.y, 0.3f, 2e-3f);
}

}  // namespace
