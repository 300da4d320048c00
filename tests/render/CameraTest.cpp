/*
 * Checks a camera's geometry: how world points map to viewport and screen coordinates and back,
 * which boxes its view takes in, and which cameras the static lookups return. Each test gets its
 * cameras from one shared fixture helper, changes a few settings and compares the answers with
 * values worked out from the field of view, aspect and pose. The pixel and aspect figures assume
 * that the screen starts at 1366 x 768. In viewport results 0.5 is the middle of the view, and z
 * is the signed distance ahead in world units.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/Input.h"
#include "tests/render/RenderTestUtil.h"

using namespace engine;
using rendertest::expectNear;

namespace {

class CameraTest : public rendertest::EngineTest {
 protected:
  // The pose is set before the Camera is added, so the component starts out where the test wants
  // it. Angles are in degrees, pitch first and then yaw.
  Camera* makeCamera(const Vec3& pos = Vec3(0.0f), const Vec3& euler = Vec3(0.0f)) {
    GameObject* g = GameObject::create("cam");
    g->transform()->setPosition(pos);
    g->transform()->setEulerAngles(euler);
    return g->addComponent<Camera>();
  }
};

TEST_F(CameraTest, PerspectiveViewportOfPointsAheadRightUpAndBehind) {
  Camera* cam = makeCamera();  // at the origin, looking along +z, fov 60 on 1366 x 768
  expectNear(cam->worldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10.0f}, 1e-5f);

  // Half the view's height at depth 10 is 10 * tan(30) = 5.774, and half its width is 5.774 * 1366
  // / 768 = 10.269. So x = 3 lands at 0.5 + 1.5 / 10.269 = 0.646, and y = 2 at 0.5 + 1 / 5.774 =
  // 0.673.
  float halfH = 10.0f * std::tan(30.0f * MathUtil::deg2Rad);
  float halfW = halfH * 1366.0f / 768.0f;
  Vec3 right = cam->worldToViewportPoint({3, 0, 10});
  EXPECT_NEAR(right.x, 0.5f + 0.5f * 3.0f / halfW, 1e-5f);
  EXPECT_GT(right.x, 0.5f);
  EXPECT_NEAR(right.y, 0.5f, 1e-5f);
  Vec3 up = cam->worldToViewportPoint({0, 2, 10});
  EXPECT_NEAR(up.y, 0.5f + 0.5f * 2.0f / halfH, 1e-5f);
  Vec3 left = cam->worldToViewportPoint({-3, 0, 10});
  EXPECT_LT(left.x, 0.5f);

  // Depth keeps its sign behind the camera, which lets a caller tell such a point from one ahead.
  EXPECT_NEAR(cam->worldToViewportPoint({0, 0, -5}).z, -5.0f, 1e-5f);
  EXPECT_LT(cam->worldToViewportPoint({4, 1, -0.5f}).z, 0.0f);
}

TEST_F(CameraTest, TurnedCameraSeesAlongItsOwnAxes) {
  // A yaw of 90 degrees turns +z forward into +x; the camera's right is then -z.
  Camera* cam = makeCamera({0, 0, 0}, {0, 90, 0});
  expectNear(cam->worldToViewportPoint({10, 0, 0}), {0.5f, 0.5f, 10.0f}, 1e-4f);
  EXPECT_GT(cam->worldToViewportPoint({10, 0, -3}).x, 0.5f);
  EXPECT_LT(cam->worldToViewportPoint({-10, 0, 0}).z, 0.0f);
  // Pitch 90 looks straight down: a point below is ahead, and +z (the old forward) is screen up.
  Camera* down = makeCamera({0, 20, 0}, {90, 0, 0});
  Vec3 v = down->worldToViewportPoint({0, 0, 4});
  EXPECT_NEAR(v.z, 20.0f, 1e-4f);
  EXPECT_GT(v.y, 0.5f);
  EXPECT_NEAR(v.x, 0.5f, 1e-5f);
}

// The orthographic size is half the view's height, so x = 5 * aspect is exactly the right edge
// whatever the depth. y = -2.5 gives 0.5 - 2.5 / 10 = 0.25. Depth counts from the camera at z =
// -10, so z = 30 reads as 40.
TEST_F(CameraTest, OrthographicViewportIsLinearInWorldUnits) {
  Camera* cam = makeCamera({0, 0, -10});
  cam->setOrthographic(true);
  cam->setOrthographicSize(5.0f);
  float aspect = 1366.0f / 768.0f;
  expectNear(cam->worldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10.0f}, 1e-5f);
  expectNear(cam->worldToViewportPoint({5 * aspect, 0, 30}), {1.0f, 0.5f, 40.0f}, 1e-5f);
  expectNear(cam->worldToViewportPoint({0, -2.5f, 5}), {0.5f, 0.25f, 15.0f}, 1e-5f);
  EXPECT_LT(cam->worldToViewportPoint({0, 0, -20}).z, 0.0f);
}

TEST_F(CameraTest, ViewportAndScreenRoundTrips) {
  Camera* persp = makeCamera({5, 10, -7}, {40, 30, 0});
  Camera* ortho = makeCamera({-3, 20, 4}, {70, -15, 0});
  ortho->setOrthographic(true);
  ortho->setOrthographicSize(20.0f);
  const Vec3 points[] = {{0, 0, 0}, {7, -1, 9}, {-4, 2.5f, 15}, {12, 0.5f, -2}};
  for (Camera* cam : {persp, ortho})
    for (const Vec3& p : points) {
      Vec3 v = cam->worldToViewportPoint(p);
      // The inverse needs a point ahead of the camera; a new entry in the table has to be in front
      // of both cameras.
      ASSERT_GT(v.z, 0.0f);
      expectNear(cam->viewportToWorldPoint(v), p, 1e-3f);
      expectNear(cam->screenToWorldPoint(cam->worldToScreenPoint(p)), p, 1e-3f);
      // The ray through the point's screen position passes through the point.
      Ray r = cam->screenPointToRay(Vec2(cam->worldToScreenPoint(p)));
      EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
      // The point on the ray closest to p. The dot product is a distance only because the
      // direction has length 1, and the result equals p only if the ray really passes through it.
      Vec3 along = r.origin + r.direction * glm::dot(p - r.origin, r.direction);
      expectNear(along, p, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenPixelsFollowScreenSizeAndViewportRect) {
  Camera* cam = makeCamera();
  expectNear(cam->worldToScreenPoint({0, 0, 10}), {683.0f, 384.0f, 10.0f}, 1e-3f);
  // The right half of the screen: 683 pixels wide starting at x = 683, so its centre is 683 +
  // 341.5 = 1024.5. Screen coordinates count from the screen's corner, not the rectangle's.
  cam->setRect({0.5f, 0.0f, 0.5f, 1.0f});
  EXPECT_NEAR(cam->aspect(), 683.0f / 768.0f, 1e-6f);
  expectNear(cam->worldToScreenPoint({0, 0, 10}), {1024.5f, 384.0f, 10.0f}, 1e-3f);
  Screen::setSize(800, 600);
  cam->setRect({});
  expectNear(cam->worldToScreenPoint({0, 0, 10}), {400.0f, 300.0f, 10.0f}, 1e-3f);
  EXPECT_NEAR(cam->aspect(), 800.0f / 600.0f, 1e-6f);

  // A rectangle that runs off the screen is cut at its edge: from 0.8 only 0.2 of the width is
  // left, and the height stops at 1.
  cam->setRect({0.8f, 0.0f, 0.5f, 1.2f});
  EXPECT_NEAR(cam->rect().width, 0.2f, 1e-6f);
  EXPECT_NEAR(cam->rect().height, 1.0f, 1e-6f);
}

TEST_F(CameraTest, GlMatricesMirrorOnlyDepth) {
  Camera* cam = makeCamera({1, 2, 3});
  Vec4 eye = cam->viewMatrix() * Vec4(4, 5, 13, 1);
  // Right and up stay as they are; forward becomes OpenGL's -z.
  expectNear(Vec3(eye), {3.0f, 3.0f, -10.0f}, 1e-5f);
  Vec4 clip = cam->projectionMatrix() * eye;
  // A positive w marks a point ahead of the eye; the depth after the division lies within -1 to 1
  // because the point is between the clip planes.
  EXPECT_GT(clip.w, 0.0f);
  float ndcZ = clip.z / clip.w;
  EXPECT_GT(ndcZ, -1.0f);
  EXPECT_LT(ndcZ, 1.0f);
}

// Bad values are replaced rather than stored, and a good value in the same call still counts: the
// far plane of 50 is kept beside the refused near plane. The warning count is exact, so another
// refused setting here would have to raise it.
TEST_F(CameraTest, ClipSettingsRefuseBadValues) {
  Camera* cam = makeCamera();
  cam->setClipPlanes(-1.0f, 50.0f);
  EXPECT_FLOAT_EQ(cam->nearClipPlane(), 0.01f);
  EXPECT_FLOAT_EQ(cam->farClipPlane(), 50.0f);
  cam->setClipPlanes(2.0f, 1.0f);
  EXPECT_GT(cam->farClipPlane(), cam->nearClipPlane());
  cam->setFieldOfView(200.0f);
  EXPECT_FLOAT_EQ(cam->fieldOfView(), 179.0f);
  cam->setOrthographicSize(0.0f);
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 5.0f);
  EXPECT_EQ(Log::count(LogLevel::Warning), 4u);
}

struct CullCase {
  // Serves as both the failure message and the test's name, so it must differ between rows and
  // hold only letters, digits and spaces.
  const char* what;
  Vec3 center;
  Vec3 extents;
  bool visible;
};

class FrustumCullTest : public CameraTest, public ::testing::WithParamInterface<CullCase> {};

TEST_P(FrustumCullTest, BoxAgainstPerspectiveFrustum) {
  Camera* cam = makeCamera();
  // Fixed here because the rows about the near and far planes are placed around 0.3 and 100.
  cam->setClipPlanes(0.3f, 100.0f);
  const CullCase& c = GetParam();
  EXPECT_EQ(cam->sees({c.center, c.extents}), c.visible) << c.what;
}

// The view reaches x = +-1.027 z and y = +-0.577 z; a box's nearest corner decides.
INSTANTIATE_TEST_SUITE_P(
    Boxes, FrustumCullTest,
    ::testing::Values(CullCase{"ahead", {0, 0, 10}, {0.5f, 0.5f, 0.5f}, true},
                      CullCase{"behind", {0, 0, -10}, {0.5f, 0.5f, 0.5f}, false},
                      CullCase{"beyond far plane", {0, 0, 150}, {1, 1, 1}, false},
                      CullCase{"across far plane", {0, 0, 100}, {1, 1, 1}, true},
                      CullCase{"closer than near plane", {0, 0, 0.1f}, {0.1f, 0.1f, 0.1f}, false},
                      CullCase{"far right", {30, 0, 10}, {1, 1, 1}, false},
                      CullCase{"straddles right edge", {10.8f, 0, 10}, {1, 1, 1}, true},
                      CullCase{"just past right edge", {13.0f, 0, 10}, {1, 1, 1}, false},
                      CullCase{"above top", {0, 8, 10}, {1, 1, 1}, false},
                      CullCase{"surrounds camera", {0, 0, 0}, {50, 50, 50}, true}),
    [](const auto& row) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so "far
      // right" becomes "far_right".
      std::string n = row.param.what;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST_F(CameraTest, OrthographicFrustumIsABox) {
  Camera* cam = makeCamera({0, 0, -10});
  cam->setOrthographic(true);
  // The sides stand at y = +-5 and x = +-5 * 1366 / 768 = +-8.893 at every depth, between the
  // centres 8.8 and 9.0 tried below.
  cam->setOrthographicSize(5.0f);
  cam->setClipPlanes(0.3f, 100.0f);
  EXPECT_TRUE(cam->sees({{0, 4.5f, 50}, {0.1f, 0.1f, 0.1f}}));
  EXPECT_FALSE(cam->sees({{0, 5.5f, 50}, {0.1f, 0.1f, 0.1f}}));
  EXPECT_TRUE(cam->sees({{8.8f, 0, 0}, {0.1f, 0.1f, 0.1f}}));
  EXPECT_FALSE(cam->sees({{9.0f, 0, 0}, {0.1f, 0.1f, 0.1f}}));
}

// The lookup follows the current state: disabling a component, deactivating an object or
// destroying it takes that camera out at once, and the untagged camera never stands in.
TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* untagged = makeCamera();
  Camera* a = makeCamera();
  a->gameObject()->setTag("MainCamera");
  Camera* b = makeCamera();
  b->gameObject()->setTag("MainCamera");
  EXPECT_EQ(Camera::main(), a);
  a->setEnabled(false);
  EXPECT_EQ(Camera::main(), b);
  b->gameObject()->setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  a->setEnabled(true);
  EXPECT_EQ(Camera::main(), a);
  e.destroyImmediate(a->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
  // The camera b is still tagged and enabled, but its object is inactive, which keeps it out of
  // this list too.
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{untagged});
}

// Lower depth comes first; a and c tie at 2 and stay in the order they were created.
TEST_F(CameraTest, AllCamerasInDepthOrder) {
  Camera* a = makeCamera();
  Camera* b = makeCamera();
  Camera* c = makeCamera();
  a->setDepth(2.0f);
  b->setDepth(-1.0f);
  c->setDepth(2.0f);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, a, c}));
}

}  // namespace
