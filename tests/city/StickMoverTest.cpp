/*
 * Checks how two movers turn the position of an on-screen stick into driving, turning and layer
 * changes. The fixture builds the stick by hand, and each test places the knob, steps the engine
 * at 0.02 s and compares position and heading with worked-out values. Fifty steps make one second,
 * so distances can be read as speeds. Touches are delivered by calling the trigger method
 * directly, without the physics.
 */
#include <gtest/gtest.h>

#include "city/Move_01.h"
#include "city/Move_02.h"
#include "city/control_joystick.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

using namespace engine;
using city::control_joystick;

namespace {

// Movers driven by a stick whose knob the test places by hand (a static stick keeps it there).
class StickMoverTest : public ::testing::Test {
 protected:
  StickMoverTest() {
    Log::setConsole(false);
    Log::clear();
    GameObject* g = GameObject::create("Stick");
    base = GameObject::create("background", g->transform());
    knob = GameObject::create("center", base->transform());
    stick = g->addComponent<control_joystick>();
    stick->background = base;
    stick->center = knob;
    // A knob offset is divided by this radius, so 5 units mean half deflection and 10 mean full.
    stick->radiusCircumference = 10.0f;
    // Leaves the knob as the only input.
    stick->keyboard = false;
  }
  // The base stays at the origin, so the world position set here is also the knob's offset from
  // the centre.
  void knobAt(Vec2 offset) { knob->transform()->setPosition(Vec3(offset.x, offset.y, 0.0f)); }
  static float yaw(GameObject* g) { return g->transform()->eulerAngles().y; }
  static void expectVec(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
  }

  // As a member the engine exists before the constructor body creates objects, and googletest
  // builds a new fixture, and so a new engine, for each test.
  Engine e;
  control_joystick* stick = nullptr;
  GameObject* base = nullptr;
  GameObject* knob = nullptr;
};

// Full deflection means 10 units and 100 degrees per second. The steps build on each other: the
// car drives to z 5, turns 90 degrees on the spot and then covers 10 units along +x.
TEST_F(StickMoverTest, Move01DrivesByTheVerticalAxisAndTurnsByTheHorizontal) {
  GameObject* car = GameObject::create("Car");
  auto* mover = car->addComponent<city::Move_01>();
  mover->joystick = stick;
  knobAt(Vec2(0, 5));  // half ahead: 5 units per second
  for (int i = 0; i < 50; ++i) e.step(0.02f);
  expectVec(car->transform()->position(), Vec3(0, 0, 5));

  knobAt(Vec2(9, 0));  // 0.9 right: 90 degrees per second clockwise, standing still
  for (int i = 0; i < 50; ++i) e.step(0.02f);
  EXPECT_NEAR(yaw(car), 90.0f, 1e-2f);
  expectVec(car->transform()->position(), Vec3(0, 0, 5));

  knobAt(Vec2(0, 10));  // now ahead is +x
  for (int i = 0; i < 50; ++i) e.step(0.02f);
  expectVec(car->transform()->position(), Vec3(10, 0, 5));
}

// The body's yaw is the stick angle with its sign turned: stick up is 90 degrees, which gives yaw
// -90 and a heading of -x.
TEST_F(StickMoverTest, Move02FacesTheStickDirectionKeepsItWhenCentredAndCarriesTheCamera) {
  GameObject* camObj = GameObject::create("Main Camera");
  camObj->setTag("MainCamera");
  camObj->addComponent<Camera>();
  GameObject* body = GameObject::create("Body");
  auto* mover = body->addComponent<city::Move_02>();
  mover->joystick = stick;

  knobAt(Vec2(0, 10));  // up: 90 degrees, full deflection
  e.step(0.02f);
  EXPECT_FLOAT_EQ(mover->angleAux, 90.0f);
  // Compared through deltaAngle, because a yaw read back may come as 270 instead of -90.
  EXPECT_NEAR(MathUtil::deltaAngle(yaw(body), -90.0f), 0.0f, 1e-3f);
  for (int i = 0; i < 49; ++i) e.step(0.02f);
  // The first frame moved along the old heading (+z), the rest along the new one (-x).
  const Vec3 p = body->transform()->position();
  // At 10 units per second a step covers 0.2: one step along +z and 49 along -x make 0.2 and 9.8.
  // The body thus moves before it turns within a step.
  expectVec(p, Vec3(-9.8f, 0, 0.2f));
  // The camera keeps a fixed offset of 10 along +x and 10 up, whatever way the body has moved.
  expectVec(camObj->transform()->position(), p + Vec3(10, 10, 0));

  stick->Center();  // centred: no direction, the heading stays, no movement
  for (int i = 0; i < 10; ++i) e.step(0.02f);
  EXPECT_FLOAT_EQ(mover->angleAux, 90.0f);
  EXPECT_NEAR(MathUtil::deltaAngle(yaw(body), -90.0f), 0.0f, 1e-3f);
  expectVec(body->transform()->position(), p);

  // The offset is about 7.07 long against a radius of 10, hence the force.
  knobAt(Vec2(-5, -5));  // 225 degrees at force 0.707
  e.step(0.02f);
  EXPECT_FLOAT_EQ(mover->angleAux, 225.0f);
  EXPECT_NEAR(MathUtil::deltaAngle(yaw(body), -225.0f), 0.0f, 1e-3f);
}

// Only an object tagged "Unit" is moved to the mover's layer and logged; the untagged lamp is
// touched first and must change nothing.
TEST_F(StickMoverTest, Move02DropsTouchedUnitsToItsLayer) {
  GameObject* body = GameObject::create("Body");
  auto* mover = body->addComponent<city::Move_02>();
  mover->LayerOnEnter = 9;
  GameObject* unit = GameObject::create("Crate");
  unit->setTag("Unit");
  auto* unitCollider = unit->addComponent<BoxCollider>();
  GameObject* other = GameObject::create("Lamp");
  auto* otherCollider = other->addComponent<BoxCollider>();
  // Moves the clock on from zero, so the time noted at the touch cannot pass for a value that was
  // not set.
  for (int i = 0; i < 10; ++i) e.step(0.02f);

  mover->onTriggerEnter(*otherCollider);
  EXPECT_EQ(other->layer(), 0);
  EXPECT_FALSE(Log::contains("enter "));
  mover->onTriggerEnter(*unitCollider);
  EXPECT_EQ(unit->layer(), 9);
  EXPECT_FLOAT_EQ(mover->keepTime, Time::time());
  EXPECT_TRUE(Log::contains(LogLevel::Info, "enter Crate"));
}

}  // namespace
