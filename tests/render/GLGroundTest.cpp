#include <string>

#include "engine/render/Ground.h"
#include "engine/render/GroundOpening.h"
#include "engine/render/Light.h"
#include "engine/render/RenderScene.h"
#include "tests/render/GLTestUtil.h"

using namespace engine;
using gltest::near;
using gltest::Pixel;

namespace {

// A grey ground at y = 0 under a sun, seen from straight above unless a test moves the camera.
class GLGroundTest : public gltest::GLTest {
 protected:
  void SetUp() override {
    gltest::GLTest::SetUp();
    if (IsSkipped()) return;
    cam_ = camera({0, 20, 0}, {90, 0, 0}, Color{0, 0, 1, 1});
    GameObject* g = GameObject::create("ground");
    ground_ = g->addComponent<Ground>();
    ground_->setSize({100, 100});
    ground_->setColor({0.5f, 0.5f, 0.5f, 1});
    GameObject* sun = GameObject::create("sun");
    sun->transform()->setEulerAngles({60, 30, 0});
    sun->addComponent<Light>();
  }

  GroundOpening* opening(const Vec3& pos, float worldRadius) {
    GameObject* g = GameObject::create("hole");
    g->transform()->setPosition(pos);
    g->transform()->setLocalScale(Vec3(worldRadius * 2.0f));  // radius 0.5 times the x scale
    return g->addComponent<GroundOpening>();
  }

  Pixel pixelOf(const Vec3& world) const {
    Vec3 s = cam_->worldToScreenPoint(world);
    return at(static_cast<int>(s.x), gltest::kHeight - 1 - static_cast<int>(s.y));
  }

  Camera* cam_ = nullptr;
  Ground* ground_ = nullptr;
};

TEST_F(GLGroundTest, BoxBelowTheGroundShowsOnlyThroughAnOpeningThatFollowsItsObject) {
  shape(MeshKind::Box, {0, -1.5f, 0}, Color{1, 0, 0, 1});
  shape(MeshKind::Box, {8, -1.5f, 0}, Color{1, 0, 0, 1});
  frame();
  Pixel groundColour = pixelOf({-20, 0, 5});
  EXPECT_GT(gltest::brightness(groundColour), 150);
  EXPECT_TRUE(near(centre(), groundColour, 2)) << "the ground hides what is below it";
  EXPECT_TRUE(near(pixelOf({8, 0, 0}), groundColour, 2));

  GroundOpening* hole = opening({0, 0, 0}, 3.0f);
  frame();
  EXPECT_TRUE(gltest::reddish(pixelOf({0, -1, 0}))) << "seen through the opening";
  EXPECT_TRUE(near(pixelOf({8, 0, 0}), groundColour, 2)) << "the other box is still under the ground";
  // Inside the opening beside the box: the dark wall of the pit.
  Pixel wall = pixelOf({2.8f, 0, 0});
  EXPECT_LT(gltest::brightness(wall), gltest::brightness(groundColour) / 3);
  EXPECT_FALSE(gltest::reddish(wall));
  EXPECT_TRUE(near(pixelOf({5, 0, 0}), groundColour, 2)) << "beyond the rim the ground is whole";

  // The opening follows its object, and its radius follows the x scale.
  hole->transform()->setPosition({8, 0, 0});
  frame();
  EXPECT_TRUE(gltest::reddish(pixelOf({8, -1, 0})));
  EXPECT_TRUE(near(centre(), groundColour, 2));
  // Radius 0.2: the box is wider than the pit now, and the pit's wall hides it.
  hole->transform()->setLocalScale({0.4f, 1, 1});
  frame();
  EXPECT_FALSE(gltest::reddish(pixelOf({8, 0, 0})));
  EXPECT_LT(gltest::brightness(pixelOf({8, 0, 0})), gltest::brightness(groundColour) / 3);
  EXPECT_TRUE(near(pixelOf({8, 0, 0.6f}), groundColour, 2));
  hole->setEnabled(false);
  frame();
  EXPECT_TRUE(near(pixelOf({8, 0, 0}), groundColour, 2));
}

TEST_F(GLGroundTest, SeenAtAnAngleThePitShowsWhatIsInsideAndItsFarWallHidesWhatIsBeyond) {
  cam_->transform()->setPosition({0, 12, -12});
  cam_->transform()->lookAt({0, -3, 0});
  opening({0, 0, 0}, 3.0f);
  shape(MeshKind::Box, {0, -1.5f, 0}, Color{1, 0, 0, 1});
  // Outside the pit, behind its far wall, below the ground.
  shape(MeshKind::Box, {0, -3, 6}, Color{0, 1, 0, 1}, false, Vec3(2.0f));
  frame();
  EXPECT_TRUE(gltest::reddish(pixelOf({0, -1.0f, -0.5f})));
  Pixel farWall = pixelOf({0, -3, 6});
  EXPECT_LT(farWall.g, farWall.r + 15) << "the far wall stands in front of the green box";
  EXPECT_FALSE(near(farWall, {0, 0, 255}, 40)) << "the pit is closed, no background shows through";
  EXPECT_LT(gltest::brightness(farWall), gltest::brightness(pixelOf({-6, 0, 0})) / 2);
}

TEST_F(GLGroundTest, DozensOfOpeningsCutTheGroundAtOnce) {
  cam_->transform()->setPosition({0, 60, 0});
  // 10 x 7 openings: more than the first size of the openings table.
  for (int i = 0; i < 70; ++i) {
    float x = -27.0f + 6.0f * static_cast<float>(i % 10), z = -18.0f + 6.0f * static_cast<float>(i / 10);
    opening({x, 0, z}, 1.5f);
    shape(MeshKind::Box, {x, -1.2f, z}, Color{1, 0, 0, 1});
  }
  frame();
  Pixel groundColour = pixelOf({-40, 0, 25});
  for (int i = 0; i < 70; ++i) {
    float x = -27.0f + 6.0f * static_cast<float>(i % 10), z = -18.0f + 6.0f * static_cast<float>(i / 10);
    EXPECT_TRUE(gltest::reddish(pixelOf({x, -0.7f, z}))) << "opening " << i;
    EXPECT_TRUE(near(pixelOf({x + 3.0f, 0, z + 3.0f}), groundColour, 2)) << "between openings " << i;
  }
}

TEST_F(GLGroundTest, OverlappingOpeningsMergeIntoOnePit) {
  GroundOpening* a = opening({-1.5f, 0, 0}, 2.0f);
  GroundOpening* b = opening({1.5f, 0, 0}, 2.0f);
  a->setDepth(20.0f);
  b->setDepth(20.0f);
  shape(MeshKind::Box, {0, -5.5f, 0}, Color{1, 0, 0, 1}, false, {5, 1, 3});
  frame();
  // Looking down here, the wall of the left opening would stand inside the right one.
  Pixel p = pixelOf({0.45f, 0, 0});
  EXPECT_TRUE(gltest::reddish(p)) << p.r << " " << p.g << " " << p.b;
  EXPECT_TRUE(gltest::reddish(pixelOf({-0.45f, 0, 0})));
}

TEST_F(GLGroundTest, ShadowsOfTheLightFallOnTheGroundOnlyWhenSwitchedOn) {
  Light* sun = engine_->system<RenderScene>().mainLight();
  sun->transform()->setEulerAngles({60, 0, 0});  // towards +z and down
  shape(MeshKind::Box, {0, 3, 0}, Color::white, true, Vec3(2.0f));
  frame();
  Pixel unshadowed = pixelOf({0, 0, 2.5f});
  Pixel open = pixelOf({0, 0, -5});
  EXPECT_TRUE(near(unshadowed, open, 2)) << "no shadows while the light casts none";

  sun->setShadows(true);
  frame();
  Pixel shadowed = pixelOf({0, 0, 2.5f});
  EXPECT_LT(gltest::brightness(shadowed) + 60, gltest::brightness(unshadowed));
  EXPECT_TRUE(near(pixelOf({0, 0, -5}), open, 2)) << "away from the box the ground stays lit";
  EXPECT_GE(renderer_->stats().shadowDrawCalls, 1);

  // A renderer that does not cast leaves the ground lit; one that does not receive stays unshadowed.
  engine_->findObjectOfType<MeshRenderer>()->setCastShadows(false);
  frame();
  EXPECT_TRUE(near(pixelOf({0, 0, 2.5f}), unshadowed, 2));
  ground_->setReceiveShadows(false);
  engine_->findObjectOfType<MeshRenderer>()->setCastShadows(true);
  frame();
  EXPECT_TRUE(near(pixelOf({0, 0, 2.5f}), unshadowed, 2));
}

// Graphics steps: shadows switched off in the renderer, and casters whose shadow cannot reach the view.
TEST_F(GLGroundTest, ShadowPassDrawsOnlyCastersWhoseShadowCanReachTheViewAndStopsWhenSwitchedOff) {
  Light* sun = engine_->system<RenderScene>().mainLight();
  sun->transform()->setEulerAngles({60, 0, 0});  // towards +z and down
  sun->setShadows(true);
  // Out of view to the -z side, tall: its shadow falls towards +z, into the view.
  shape(MeshKind::Sphere, {0, 12, -16}, Color::white, true, Vec3(2.0f));
  // Just out of view to the +z side, inside the light's volume: its shadow falls away from the view.
  shape(MeshKind::Capsule, {0, 1, 18}, Color::white, true, Vec3(2.0f));
  frame();
  EXPECT_EQ(renderer_->stats().shadowDrawCalls, 1) << "only the sphere's shadow can reach the view";
  EXPECT_EQ(renderer_->stats().opaqueDrawCalls, 0) << "neither caster is in view";

  shape(MeshKind::Box, {0, 3, 0}, Color::white, true, Vec3(2.0f));
  frame();
  const Pixel shadowed = pixelOf({0, 0, 2.5f});
  EXPECT_EQ(renderer_->stats().shadowDrawCalls, 2);
  renderer_->setShadowsEnabled(false);
  frame();
  EXPECT_EQ(renderer_->stats().shadowDrawCalls, 0);
  EXPECT_GT(gltest::brightness(pixelOf({0, 0, 2.5f})), gltest::brightness(shadowed) + 60)
      << "with shadows off the ground under the box is lit";
}

// A reduced scene picture scaled to the viewport keeps what is where; the overlays still see the
// full viewport.
TEST_F(GLGroundTest, ReducedScenePictureIsScaledOverTheWholeViewport) {
  shape(MeshKind::Box, {0, 1, 0}, Color{1, 0, 0, 1}, false, Vec3(4.0f));
  frame();
  const Pixel groundColour = pixelOf({-20, 0, 5});
  renderer_->setSceneHeight(60);
  EXPECT_EQ(renderer_->sceneHeight(), 60);
  EXPECT_EQ(renderer_->sceneWidth(), 80);
  int overlayWidth = 0;
  renderer_->addOverlayPass([&](int w, int) { overlayWidth = w; });
  frame();
  EXPECT_TRUE(gltest::reddish(centre()));
  EXPECT_TRUE(near(pixelOf({-20, 0, 5}), groundColour, 6));
  EXPECT_TRUE(near(at(2, 2), pixelOf({-20, 0, 5}), 6)) << "the picture reaches the corners";
  EXPECT_EQ(renderer_->stats().presentDrawCalls, 1);
  EXPECT_EQ(overlayWidth, gltest::kWidth);

  renderer_->setSceneHeight(0);
  EXPECT_EQ(renderer_->sceneHeight(), gltest::kHeight);
  frame();
  EXPECT_EQ(renderer_->stats().presentDrawCalls, 0) << "at full size nothing is scaled";
  EXPECT_TRUE(gltest::reddish(centre()));
}

}  // namespace
