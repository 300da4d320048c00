/*
 * Checks which objects fade so that the camera can see the player's hole. The plain tests call the
 * static functions hides and viewShare with hand-made boxes, first against the sight line alone
 * and then with a projection that adds a rule on how much of the view a box fills. The scene test
 * runs the component itself over several frames and follows the see-through value of real
 * renderers in and out. All of them place the camera at (0, 21, -21), looking down at the origin.
 */
#include <gtest/gtest.h>

#include "city/OccluderFade.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include "engine/render/MeshRenderer.h"
#include "tests/city/MatchFixture.h"

using namespace city;
using engine::Bounds;
using engine::Vec3;

namespace {

// A building on the ground: footprint centre (x, z), edge, height.
Bounds building(float x, float z, float side, float height) {
  // Bounds takes the centre and half sizes, so half the height is both the centre's y and the half
  // height, which puts the base at y 0.
  return Bounds{Vec3(x, height * 0.5f, z), Vec3(side * 0.5f, height * 0.5f, side * 0.5f)};
}

TEST(OccluderFadeTest, WhatStandsBetweenTheCameraAndTheHole) {
  // The follow camera: as high above the hole as it stands behind it (cameraY 21), looking down at 45°.
  const Vec3 eye(0, 21, -21), hole(0, 0, 0);
  struct Case {
    const char* what;
    Bounds b;
    float holeRadius;
    bool hides;
  };
  // On the line to the centre the height equals -z. The house at z -4 covers z -5.5 to -2.5 and is
  // 5 high, so the line enters it; over the bench it is still at least 1.5 up, against a height of
  // 0.5. The tower before the wide hole covers x 2 to 10 and counts although that line, at x 0,
  // misses it.
  const Case cases[] = {
      {"a tower halfway to the camera", building(0, -10, 6, 20), 1.5f, true},
      {"a house just in front of the rim, taller than the line there", building(0, -4, 3, 5), 1.5f, true},
      {"the same house behind the hole", building(0, 4, 3, 5), 1.5f, false},
      {"a tower well to the side", building(18, -6, 6, 20), 1.5f, false},
      {"a bench at the near rim", building(0, -2, 1, 0.5f), 1.5f, false},
      {"a small house at the rim of a wide hole", building(0, -12, 4, 3), 20.0f, false},
      {"a tower in front of a wide hole", building(6, -14, 8, 24), 20.0f, true},
      {"a tower right beside the camera, off the line", building(9, -20, 6, 26), 1.5f, true},
      {"a low shed under the camera", building(0, -21, 4, 2), 1.5f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(OccluderFade::hides(c.b, eye, hole, c.holeRadius), c.hides) << c.what;
}

TEST(OccluderFadeTest, NearerThanTheHoleAndFillingTheView) {
  const Vec3 eye(0, 21, -21), hole(0, 0, 0);
  // The follow camera's view: looking at the hole, 50 degrees high, 16:9.
  const Vec3 f = glm::normalize(hole - eye), r(1, 0, 0), u = glm::cross(f, r);
  // Half of the 50 degree view angle, since the projection measures from the middle of the picture
  // outwards.
  const float t = std::tan(glm::radians(25.0f)), aspect = 16.0f / 9.0f;
  // Maps a world point to picture coordinates from 0 to 1, with its depth in z. The hole itself
  // lands at (0.5, 0.5) with a depth of about 29.7.
  const OccluderFade::Projection view = [&](const Vec3& w) {
    const Vec3 d = w - eye;
    // Depth along the view direction, negative behind the eye. The division would mirror such
    // points back into the picture, so the depth is passed on to tell them apart.
    const float z = glm::dot(d, f);
    return Vec3(0.5f + 0.5f * glm::dot(d, r) / (z * t * aspect), 0.5f + 0.5f * glm::dot(d, u) / (z * t), z);
  };
  struct Case {
    const char* what;
    Bounds b;
    bool withView;
  };
  // By the depth of their centres, the first block is at about 15.6, nearer than the hole's 29.7,
  // and the same block past the hole is at 36.8. The kiosk is nearer too, at 21.9, but too small
  // in the view to count.
  const Case cases[] = {
      {"a tower block beside the way, nearer than the hole", building(-16, 0, 10, 40), true},
      {"the same block past the hole", building(-16, 30, 10, 40), false},
      {"a kiosk near the camera, off the line", building(9, -9, 3, 4), false},
  };
  for (const Case& c : cases) {
    // Without the projection none of the three counts, so a true result below comes from the view
    // rule alone.
    EXPECT_FALSE(OccluderFade::hides(c.b, eye, hole, 1.5f)) << c.what << ": not in the sight line";
    EXPECT_EQ(OccluderFade::hides(c.b, eye, hole, 1.5f, &view), c.withView) << c.what;
  }
  EXPECT_FLOAT_EQ(OccluderFade::viewShare(building(0, -60, 4, 4), view), 0.0f) << "behind the eye";
  // This box contains the eye, so it fills the whole view.
  EXPECT_FLOAT_EQ(OccluderFade::viewShare(building(0, -21, 4, 30), view), 1.0f) << "round the eye";
  EXPECT_GT(OccluderFade::viewShare(building(0, 0, 2, 1), view), 0.0f);
  EXPECT_LT(OccluderFade::viewShare(building(0, 0, 2, 1), view), 0.05f);
}

// A separate name is needed because googletest does not allow TEST and TEST_F in the same suite.
class OccluderFadeScene : public citytest::CityTest {};

// Two objects fade for different reasons and recover for different reasons: the tower is a city
// unit that changes layer, the piece named "over" belongs to a watched object and is moved out of
// the way.
TEST_F(OccluderFadeScene, ObjectsInTheWayEaseToSeeThroughAndBackAndFallingOnesTurnSolid) {
  camera->setPosition(Vec3(0, 21, -21));
  camera->setEulerAngles(Vec3(45, 0, 0));
  auto* fade = camera->gameObject()->addComponent<OccluderFade>();
  city::Hole* player = hole(0, 0);
  player->isPlayer = true;
  city::Unit* tower = prop(0, -10, Vec3(6, 20, 6), false);
  auto* towerLook = tower->gameObject()->addComponent<engine::MeshRenderer>();
  city::Unit* aside = prop(40, 40, Vec3(6, 20, 6), false);
  auto* asideLook = aside->gameObject()->addComponent<engine::MeshRenderer>();
  // A watched object: one piece over the line of sight, one far from it.
  engine::GameObject* crown = engine::GameObject::create("crown");
  engine::GameObject* over = engine::GameObject::create("over", crown->transform());
  // At z -8 the sight line is 8 high, so this piece sits right on it.
  over->transform()->setPosition(Vec3(0, 8, -8));
  auto* overLook = over->addComponent<engine::MeshRenderer>();
  engine::GameObject* away = engine::GameObject::create("away", crown->transform());
  away->transform()->setPosition(Vec3(-30, 8, 30));
  auto* awayLook = away->addComponent<engine::MeshRenderer>();
  fade->watch(crown);

  frames(2);
  // After two frames the value lies strictly between solid and the full share, so the change is
  // gradual.
  EXPECT_GT(towerLook->seeThrough(), 0.0f) << "eases in";
  EXPECT_LT(towerLook->seeThrough(), OccluderFade::kShare);
  seconds(0.5f);
  EXPECT_FLOAT_EQ(towerLook->seeThrough(), OccluderFade::kShare);
  EXPECT_FLOAT_EQ(overLook->seeThrough(), OccluderFade::kShare);
  EXPECT_EQ(asideLook->seeThrough(), 0.0f);
  EXPECT_EQ(awayLook->seeThrough(), 0.0f);
  // The tower and the piece on the line; the other two renderers are not counted.
  EXPECT_EQ(fade->fadedCount(), 2u);

  tower->gameObject()->setLayer(city::CityLayers::Falling);  // swallowed: watched falling, solid
  // The tower stays where it is, so only its layer can turn it solid, while this piece recovers
  // because it has left the line.
  over->transform()->setPosition(Vec3(30, 8, 30));
  seconds(0.5f);
  EXPECT_EQ(towerLook->seeThrough(), 0.0f);
  EXPECT_EQ(overLook->seeThrough(), 0.0f);
  EXPECT_EQ(fade->fadedCount(), 0u);
}

}  // namespace
