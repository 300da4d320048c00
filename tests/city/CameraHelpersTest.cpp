/*
 * Checks two camera helpers by stepping a real engine and reading transforms back: one holds a rig
 * at a fixed offset from a target, the other turns an object to the camera's yaw. Each test sets a
 * transform, calls step and then compares, since the helpers act only during a step.
 */
#include <gtest/gtest.h>

#include "city/CameraControl.h"
#include "city/CameraRotationTrack.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

class CameraHelpersTest : public ::testing::Test {
 protected:
  CameraHelpersTest() { Log::setConsole(false); }

  static Camera* mainCamera(const Vec3& euler) {
    GameObject* g = GameObject::create("Main Camera");
    g->setTag("MainCamera");
    g->transform()->setEulerAngles(euler);
    return g->addComponent<Camera>();
  }
  // Compares by component, so a failure shows which axis is off.
  static void expectVec(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
  }

  // GameObject::create is given no engine, so this one must exist before a test builds its scene;
  // each test gets its own.
  Engine e;
};

TEST_F(CameraHelpersTest, CameraControlKeepsItsOffsetFromTheTargetEveryPhysicsStep) {
  GameObject* target = GameObject::create("Target");
  target->transform()->setPosition(Vec3(3, 0, -4));
  GameObject* rig = GameObject::create("Rig");
  Camera* cam = rig->addComponent<Camera>();
  auto* control = rig->addComponent<city::CameraControl>();
  control->targetTransform = target;
  e.step(0.02f);
  EXPECT_EQ(control->camera.get(), cam);
  // The offset is (10, 10, 0): (3, 0, -4) becomes (13, 10, -4), and later (-20, 2, 7) becomes
  // (-10, 12, 7).
  expectVec(rig->transform()->position(), Vec3(13, 10, -4));

  target->transform()->setPosition(Vec3(-20, 2, 7));
  e.step(0.005f);  // no physics step yet: the rig waits
  expectVec(rig->transform()->position(), Vec3(13, 10, -4));
  e.step(0.02f);
  expectVec(rig->transform()->position(), Vec3(-10, 12, 7));

  e.destroy(target);  // a target gone leaves the rig where it is
  e.step(0.02f);
  e.step(0.02f);
  expectVec(rig->transform()->position(), Vec3(-10, 12, 7));
}

TEST_F(CameraHelpersTest, RotationTrackTakesTheCameraYawAndKeepsItsPitchAndRoll) {
  Camera* cam = mainCamera(Vec3(50, 90, 0));
  GameObject* label = GameObject::create("Label");
  label->transform()->setEulerAngles(Vec3(20, 10, 5));
  label->addComponent<city::CameraRotationTrack>();
  // The label's pitch and roll differ from the camera's 50 and 0, so copying the whole rotation
  // would fail.
  for (float yaw : {90.0f, 180.0f, 270.0f, 0.0f}) {
    cam->transform()->setEulerAngles(Vec3(50, yaw, 0));
    e.step(0.02f);
    const Vec3 got = label->transform()->eulerAngles();
    EXPECT_NEAR(MathUtil::deltaAngle(got.y, yaw), 0.0f, 1e-3f) << yaw;
    EXPECT_NEAR(got.x, 20.0f, 1e-3f) << yaw;
    EXPECT_NEAR(got.z, 5.0f, 1e-3f) << yaw;
  }
}

}  // namespace
