#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "city/control_joystick.h"
#include "city/valueScreen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Screen.h"
#include "engine/ui/SimulatedInput.h"
#include "engine/ui/UiFactory.h"

using namespace engine;
using city::control_joystick;
using Positions = control_joystick::Positions;

namespace {

class StickTest : public ::testing::Test {
 protected:
  StickTest() {
    Log::setConsole(false);
    Log::clear();
  }

  // A stick on plain objects: the knob and the base are placed by hand, so readings are exact.
  control_joystick* plainStick(float radius = 10.0f) {
    GameObject* g = GameObject::create("Stick");
    GameObject* base = GameObject::create("background", g->transform());
    GameObject* knob = GameObject::create("center", base->transform());
    base->transform()->setPosition(Vec3(400.0f, 300.0f, 0.0f));
    knob->transform()->setPosition(Vec3(400.0f, 300.0f, 0.0f));
    auto* s = g->addComponent<control_joystick>();
    s->background = base;
    s->center = knob;
    s->radiusCircumference = radius;
    e.step(0.02f);  // start: lays the stick out
    return s;
  }
  static void knobAt(control_joystick* s, Vec2 offset) {
    const Vec3 b = s->background->transform()->position();
    s->center->transform()->setPosition(Vec3(b.x + offset.x, b.y + offset.y, 0.0f));
  }
  static Vec2 knobOffset(control_joystick* s) {
    const Vec3 k = s->center->transform()->position(), b = s->background->transform()->position();
    return Vec2(k.x - b.x, k.y - b.y);
  }
  static Vec2 basePosition(control_joystick* s) {
    const Vec3 b = s->background->transform()->position();
    return Vec2(b.x, b.y);
  }

  // The scene's stick: a full-screen touch area under an overlay canvas.
  control_joystick* widgetStick(Positions region = Positions::Full, float radius = 90.0f) {
    ui::Canvas* canvas = ui::UiFactory::canvas("Canvas");
    control_joystick* s = city::buildJoystick(canvas->transform());
    s->MovementPosition = region;
    s->radiusCircumference = radius;
    e.step(0.02f);
    return s;
  }

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) e.step(0.02f);
  }

  Engine e;
};

// ---- readings ----

TEST_F(StickTest, AngleAndForceFollowTheKnobOffset) {
  control_joystick* s = plainStick(10.0f);
  ASSERT_FLOAT_EQ(s->r, 10.0f);
  struct Case {
    Vec2 offset;
    float angle;  // GetAngle(true, true, 3)
    float force;
  };
  const Case cases[] = {
      {{0, 0}, 0.0f, 0.0f},      // centred: no direction, the hole keeps its heading
      {{10, 0}, 360.0f, 1.0f},   // straight right is a full turn, never 0
      {{0, 10}, 90.0f, 1.0f},    // up
      {{0, -10}, 270.0f, 1.0f},  // down
      {{-5, 5}, 135.0f, 0.7071068f}, {{5, -5}, 315.0f, 0.7071068f},
      {{1, 3}, 71.565f, 0.3162278f},  // atan2 71.5650512 rounded to three decimals
      {{4, 0.001f}, 0.014f, 0.4f},    // just above the base: no full turn added
  };
  for (const Case& c : cases) {
    knobAt(s, c.offset);
    EXPECT_FLOAT_EQ(s->GetAngle(true, true, 3), c.angle) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(s->force(), c.force, 1e-5f) << c.offset.x << "," << c.offset.y;
    EXPECT_FLOAT_EQ(s->force(false), s->force(true));
  }
}

TEST_F(StickTest, AngleUnitsSignAndDecimals) {
  control_joystick* s = plainStick(10.0f);
  knobAt(s, Vec2(0, -10));
  EXPECT_FLOAT_EQ(s->GetAngle(true, false, 3), -90.0f);
  EXPECT_FLOAT_EQ(s->GetAngle(false, false, 3), -1.571f);
  EXPECT_FLOAT_EQ(s->GetAngle(false, true, 3), 4.712f);  // -pi/2 + 2 pi
  knobAt(s, Vec2(1, 3));
  EXPECT_FLOAT_EQ(s->GetAngle(true, true, 0), 72.0f);
  EXPECT_FLOAT_EQ(s->GetAngle(true, true, 1), 71.6f);
}

TEST_F(StickTest, AxesOfCircleAndRectangle) {
  control_joystick* s = plainStick(10.0f);
  knobAt(s, Vec2(5, -3));
  EXPECT_FLOAT_EQ(s->GetAxisJoystick("horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(s->GetAxisJoystick("Vertical"), -0.3f);  // names are compared in lower case
  EXPECT_EQ(s->GetAxisJoystick("depth"), 0.0f);
  knobAt(s, Vec2(0.125f, -0.25f));  // 0.0125 and -0.025 of the radius
  EXPECT_EQ(s->GetAxisJoystick("horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(s->GetAxisJoystick("vertical"), -0.025f);

  // A rectangle of 10 x 4 units of 50 pixels reaches 250 and 100 pixels from its centre.
  s->joystickShape = control_joystick::Shape::rectangle;
  s->size = Vec2(10.0f, 4.0f);
  knobAt(s, Vec2(125, -50));
  EXPECT_FLOAT_EQ(s->GetAxisJoystick("horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(s->GetAxisJoystick("vertical"), -0.5f);
}

TEST_F(StickTest, CenterPutsTheKnobOnTheBaseAndSaveCopiesOnlyTheShape) {
  control_joystick* s = plainStick();
  knobAt(s, Vec2(7, 7));
  s->Center();
  EXPECT_EQ(knobOffset(s), Vec2(0.0f));
  EXPECT_EQ(s->GetAngle(true, true, 3), 0.0f);

  control_joystick* other = plainStick(30.0f);
  other->joystickShape = control_joystick::Shape::rectangle;
  other->mode = control_joystick::MODE::MoveToTouch;
  s->save(*other);
  EXPECT_EQ(s->joystickShape, control_joystick::Shape::rectangle);
  EXPECT_EQ(s->mode, control_joystick::MODE::Static);
  EXPECT_EQ(s->radiusCircumference, 10.0f);
}

// ---- layout ----

TEST_F(StickTest, RadiusScalesWithTheSmallerScreenFactor) {
  struct Case {
    int w, h;
    float r;
  };
  const Case cases[] = {{1366, 768, 10.0f}, {2732, 768, 10.0f}, {683, 384, 5.0f}, {2732, 1536, 20.0f}};
  control_joystick* s = plainStick(10.0f);
  for (const Case& c : cases) {
    Screen::setSize(c.w, c.h);
    frames();  // a screen change lays the stick out again
    EXPECT_FLOAT_EQ(s->r, c.r) << c.w << "x" << c.h;
    EXPECT_EQ(city::valueScreen::width, c.w);
    EXPECT_EQ(city::valueScreen::height, c.h);
  }
  s->radiusCircumference = 20.0f;  // so does a new radius
  frames();
  EXPECT_FLOAT_EQ(s->r, 40.0f);
  EXPECT_FLOAT_EQ(s->rAux, 20.0f);
}

TEST_F(StickTest, ANonPositiveRadiusIsLoggedOnceAndBecomesOne) {
  control_joystick* s = plainStick(0.0f);
  frames(5);
  EXPECT_EQ(s->radiusCircumference, 1.0f);
  EXPECT_FLOAT_EQ(s->r, 1.0f);
  std::size_t n = 0;
  for (const LogEntry& entry : Log::entries())
    if (entry.level == LogLevel::Error && entry.text == "the radius must be greater than 0...") ++n;
  EXPECT_EQ(n, 1u);
  knobAt(s, Vec2(0, 1));
  EXPECT_FLOAT_EQ(s->force(), 1.0f);

  s->radiusCircumference = -4.0f;  // set again at run time: caught by the next frame
  frames();
  EXPECT_EQ(s->radiusCircumference, 1.0f);
  EXPECT_EQ(Log::count(LogLevel::Error), 2u);
}

TEST_F(StickTest, PlacementRegions) {
  control_joystick* s = plainStick();
  struct Case {
    Positions region;
    int w, h;
    Vec2 p;
    bool inside;
  };
  const Case cases[] = {
      {Positions::Top_Left, 1366, 768, {0, 768}, true},
      {Positions::Top_Left, 1366, 768, {100, 384}, false},  // H/2 itself is not in the top half
      {Positions::Top_Left, 1366, 768, {683, 600}, false},
      {Positions::Top, 1366, 768, {1366, 385}, true},
      {Positions::Top_Right, 1366, 768, {684, 700}, true},
      {Positions::Top_Right, 1366, 768, {683, 700}, false},
      {Positions::Left, 1366, 768, {682, 10}, true},
      {Positions::Right, 1366, 768, {1366, 0}, true},
      {Positions::Full, 1366, 768, {1366, 768}, true},
      {Positions::Full, 1366, 768, {1367, 10}, false},
      {Positions::Full, 1366, 768, {-1, 10}, false},
      {Positions::Bottom_Left, 1001, 768, {500, 100}, false},  // the half width of 1001 is 500
      {Positions::Bottom_Left, 1001, 768, {499, 100}, true},
      {Positions::Bottom, 1366, 768, {1000, 383}, true},
      {Positions::Bottom, 1366, 768, {1000, 384}, false},
      {Positions::Bottom_Right, 1366, 767, {684, 382}, true},  // the half height of 767 is 383
      {Positions::Bottom_Right, 1366, 767, {684, 383}, false},
      {Positions::Custom, 1366, 768, {341.5f, 192}, true},  // 0.25 of the screen from the corner
      {Positions::Custom, 1366, 768, {1024.5f, 576}, true},
      {Positions::Custom, 1366, 768, {1025, 400}, false},
      {Positions::Custom, 1366, 768, {341, 400}, false},
  };
  for (const Case& c : cases) {
    Screen::setSize(c.w, c.h);
    s->MovementPosition = c.region;
    frames();  // the custom region follows the screen every frame
    EXPECT_EQ(s->inMovementRegion(c.p), c.inside)
        << static_cast<int>(c.region) << " " << c.w << "x" << c.h << " at " << c.p.x << "," << c.p.y;
  }
  // Between touches pC lies outside every region, the custom one included.
  Screen::setSize(1366, 768);
  frames();
  EXPECT_FALSE(s->inMovementRegion(s->pC));
}

// ---- touch ----

TEST_F(StickTest, ADragMovesTheKnobAndTheReleaseHidesTheStick) {
  control_joystick* s = widgetStick(Positions::Full, 90.0f);
  ASSERT_FLOAT_EQ(s->r, 90.0f);
  EXPECT_FALSE(s->background->activeSelf());

  SimulatedInput::press(500, 300);
  frames();
  EXPECT_TRUE(s->background->activeSelf());
  EXPECT_EQ(basePosition(s), Vec2(500, 300));
  EXPECT_EQ(s->force(), 0.0f);
  EXPECT_EQ(s->GetAngle(true, true, 3), 0.0f);

  struct Step {
    Vec2 to;
    float angle, force;
  };
  const Step steps[] = {
      {{505, 300}, 360.0f, 5.0f / 90.0f},  // below the drag threshold, still followed
      {{800, 300}, 360.0f, 1.0f},          // beyond the rim: on the rim toward the pointer
      {{500, 345}, 90.0f, 0.5f},          {{500, 100}, 270.0f, 1.0f}, {{410, 390}, 135.0f, 1.0f},
  };
  for (const Step& st : steps) {
    SimulatedInput::drag(st.to.x, st.to.y);
    frames();
    EXPECT_FLOAT_EQ(s->GetAngle(true, true, 3), st.angle) << st.to.x << "," << st.to.y;
    EXPECT_NEAR(s->force(), st.force, 1e-5f) << st.to.x << "," << st.to.y;
    EXPECT_EQ(basePosition(s), Vec2(500, 300));  // the base stays where the touch began
  }
  EXPECT_NEAR(s->X, 500.0f - 90.0f * std::sqrt(0.5f), 1e-3f);

  SimulatedInput::release();
  frames();
  EXPECT_FALSE(s->background->activeSelf());
  EXPECT_EQ(s->force(), 0.0f);
  EXPECT_EQ(s->pC, Vec2(2 * 1366, 2 * 768));
  frames(3);  // and it stays hidden until the next touch
  EXPECT_FALSE(s->background->activeSelf());

  SimulatedInput::press(900, 600);
  SimulatedInput::drag(900, 660);
  frames();
  EXPECT_TRUE(s->background->activeSelf());
  EXPECT_EQ(basePosition(s), Vec2(900, 600));
  EXPECT_FLOAT_EQ(s->GetAngle(true, true, 3), 90.0f);
}

TEST_F(StickTest, ATouchOutsideTheRegionNeitherShowsNorMovesTheStick) {
  control_joystick* s = widgetStick(Positions::Bottom_Left, 90.0f);
  const Vec2 before = basePosition(s);
  SimulatedInput::press(1000, 600, 0);  // a finger in the top right
  frames();
  SimulatedInput::drag(1200, 700, 0);
  frames();
  EXPECT_FALSE(s->background->activeSelf());
  EXPECT_EQ(basePosition(s), before);
  EXPECT_EQ(s->force(), 0.0f);
  SimulatedInput::release(0);
  frames();

  SimulatedInput::press(200, 200, 0);  // the next touch inside works
  SimulatedInput::drag(200, 110, 0);
  frames();
  EXPECT_TRUE(s->background->activeSelf());
  EXPECT_FLOAT_EQ(s->GetAngle(true, true, 3), 270.0f);
  EXPECT_FLOAT_EQ(s->force(), 1.0f);
}

TEST_F(StickTest, OnlyTheFirstPointerSteers) {
  control_joystick* s = widgetStick();
  SimulatedInput::press(300, 300, 0);
  SimulatedInput::drag(300, 390, 0);
  frames();
  SimulatedInput::press(800, 300, 1);  // a second finger neither moves the base nor the knob
  SimulatedInput::drag(900, 300, 1);
  frames();
  EXPECT_EQ(basePosition(s), Vec2(300, 300));
  EXPECT_FLOAT_EQ(s->GetAngle(true, true, 3), 90.0f);
  SimulatedInput::release(1);  // nor does its release end the first one
  frames();
  EXPECT_TRUE(s->background->activeSelf());
  EXPECT_FLOAT_EQ(s->force(), 1.0f);
  SimulatedInput::release(0);
  frames();
  EXPECT_FALSE(s->background->activeSelf());
}

TEST_F(StickTest, AStaticStickIgnoresThePointer) {
  control_joystick* s = widgetStick();
  s->mode = control_joystick::MODE::Static;
  SimulatedInput::press(300, 300);
  SimulatedInput::drag(400, 400);
  frames(2);
  EXPECT_EQ(s->force(), 0.0f);
  EXPECT_FALSE(s->background->activeSelf());
}

TEST_F(StickTest, ARectangularStickClampsEachAxis) {
  control_joystick* s = widgetStick();
  s->joystickShape = control_joystick::Shape::rectangle;
  s->size = Vec2(4.0f, 2.0f);  // reaches 100 and 50 pixels on the reference screen
  SimulatedInput::press(600, 400);
  SimulatedInput::drag(900, 420);
  frames();
  EXPECT_EQ(knobOffset(s), Vec2(100, 20));
  EXPECT_FLOAT_EQ(s->GetAxisJoystick("horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(s->GetAxisJoystick("vertical"), 0.4f);
}

// ---- keyboard ----

TEST_F(StickTest, KeysGiveTheDirectionAndFullDeflectionOfADrag) {
  control_joystick* s = plainStick(10.0f);
  const float d = std::sqrt(0.5f);
  struct Case {
    std::vector<Key> keys;
    Vec2 direction;  // unit offset of the knob
    float heading;   // the angle, modulo a full turn
  };
  const std::vector<Case> cases = {
      {{Key::Right}, {1, 0}, 0.0f},
      {{Key::D}, {1, 0}, 0.0f},
      {{Key::Up}, {0, 1}, 90.0f},
      {{Key::W}, {0, 1}, 90.0f},
      {{Key::Left}, {-1, 0}, 180.0f},
      {{Key::A}, {-1, 0}, 180.0f},
      {{Key::Down}, {0, -1}, 270.0f},
      {{Key::S}, {0, -1}, 270.0f},
      {{Key::W, Key::D}, {d, d}, 45.0f},
      {{Key::Up, Key::Left}, {-d, d}, 135.0f},
      {{Key::S, Key::Left}, {-d, -d}, 225.0f},
      {{Key::Down, Key::D}, {d, -d}, 315.0f},
      {{Key::Up, Key::W}, {0, 1}, 90.0f},  // an arrow and its letter are one direction
  };
  for (const Case& c : cases) {
    for (Key k : c.keys) SimulatedInput::keyDown(k);
    frames();
    const Vec2 off = knobOffset(s);
    EXPECT_NEAR(off.x, c.direction.x * 10.0f, 1e-4f) << c.heading;
    EXPECT_NEAR(off.y, c.direction.y * 10.0f, 1e-4f) << c.heading;
    EXPECT_NEAR(s->force(), 1.0f, 1e-5f) << c.heading;
    const float angle = s->GetAngle(true, true, 3);
    EXPECT_GT(angle, 0.0f);
    EXPECT_NEAR(std::fmod(angle, 360.0f), c.heading, 1e-3f);
    for (Key k : c.keys) SimulatedInput::keyUp(k);
    frames();
    EXPECT_EQ(s->force(), 0.0f) << "released keys centre the knob";
    EXPECT_EQ(s->GetAngle(true, true, 3), 0.0f);
  }
}

TEST_F(StickTest, OppositeKeysCancelAndAFocusedFieldKeepsTheKeys) {
  control_joystick* s = plainStick(10.0f);
  SimulatedInput::keyDown(Key::Left);
  SimulatedInput::keyDown(Key::D);
  frames();
  EXPECT_EQ(s->force(), 0.0f);
  SimulatedInput::keyUp(Key::Left);
  SimulatedInput::keyUp(Key::D);
  frames();

  ui::Canvas* canvas = ui::UiFactory::canvas("Canvas");
  ui::InputField* field =
      ui::UiFactory::inputField(canvas->transform(), "Nick", ui::Placement::at(Vec2(0.5f), Vec2(200, 40)), "",
                                20, Color::white, Color::black);
  frames();
  ASSERT_TRUE(field->activate());
  SimulatedInput::keyDown(Key::W);
  frames();
  EXPECT_EQ(s->force(), 0.0f);
  field->deactivate();
  frames();
  EXPECT_FLOAT_EQ(s->force(), 1.0f);  // the key still held steers once the typing ends
}

TEST_F(StickTest, AHeldPointerWinsOverTheKeysAndTheKeysWorkOnARectangle) {
  control_joystick* s = widgetStick(Positions::Full, 90.0f);
  SimulatedInput::press(500, 300);
  SimulatedInput::drag(500, 390);
  SimulatedInput::keyDown(Key::Right);
  frames();
  EXPECT_FLOAT_EQ(s->GetAngle(true, true, 3), 90.0f);
  SimulatedInput::release();
  frames();
  EXPECT_FLOAT_EQ(s->GetAngle(true, true, 3), 360.0f);  // the key held takes over
  EXPECT_FLOAT_EQ(s->force(), 1.0f);

  s->joystickShape = control_joystick::Shape::rectangle;
  s->size = Vec2(4.0f, 2.0f);
  SimulatedInput::keyDown(Key::Up);
  frames();
  // Up and right: along the diagonal of a 100 x 50 half-size until the top edge stops it.
  EXPECT_NEAR(knobOffset(s).x, 50.0f, 1e-3f);
  EXPECT_NEAR(knobOffset(s).y, 50.0f, 1e-3f);
  EXPECT_NEAR(s->GetAngle(true, true, 3), 45.0f, 1e-3f);
}

}  // namespace
