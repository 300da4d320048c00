#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/Light.h"
#include "engine/render/ParticleBlend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/render/TextureLibrary.h"
#include "tests/render/GLTestUtil.h"

using namespace engine;
using gltest::near;
using gltest::Pixel;

namespace {

class GLRendererTest : public gltest::GLTest {};

TEST_F(GLRendererTest, ClearColourShowsWhereNothingIsAndAnUnlitBoxShowsItsColour) {
  camera({0, 0, 0}, {0, 0, 0}, Color{0.2f, 0.4f, 0.6f, 1.0f});
  frame();
  EXPECT_TRUE(near(centre(), {51, 102, 153}, 2));
  EXPECT_TRUE(near(at(3, 3), {51, 102, 153}, 2));

  shape(MeshKind::Box, {0, 0, 5}, Color{1, 0, 0, 1});
  frame();
  EXPECT_TRUE(near(centre(), {255, 0, 0}, 1));
  EXPECT_TRUE(near(at(3, 3), {51, 102, 153}, 2)) << "the box covers only the middle";
  EXPECT_EQ(renderer_->stats().drawCalls, 1);
  EXPECT_EQ(renderer_->stats().triangles, 12);
}

TEST_F(GLRendererTest, BoxBehindTheCameraOrDisabledIsNotDrawn) {
  camera({0, 0, 0});
  MeshRenderer* behind = shape(MeshKind::Box, {0, 0, -5}, Color{1, 0, 0, 1});
  frame();
  EXPECT_TRUE(near(centre(), {0, 0, 0}));
  behind->transform()->setPosition({0, 0, 5});
  behind->setEnabled(false);
  frame();
  EXPECT_TRUE(near(centre(), {0, 0, 0}));
  behind->setEnabled(true);
  frame();
  EXPECT_TRUE(near(centre(), {255, 0, 0}, 1));
}

TEST_F(GLRendererTest, CamerasDrawInDepthOrderIntoTheirRectangles) {
  Camera* full = camera({0, 0, 0}, {0, 0, 0}, Color{0, 0, 1, 1});
  Camera* right = camera({0, 0, 0}, {0, 0, 0}, Color{0, 1, 0, 1});
  right->setRect({0.5f, 0.0f, 0.5f, 1.0f});
  right->setDepth(1.0f);
  shape(MeshKind::Box, {0, 0, 5}, Color{1, 0, 0, 1});
  frame();
  EXPECT_TRUE(near(at(40, 120), {0, 0, 255}));
  EXPECT_TRUE(near(at(280, 120), {0, 255, 0}));
  EXPECT_EQ(renderer_->stats().cameras, 2);
  // Each camera sees the box in the middle of its own rectangle, at its own aspect.
  EXPECT_TRUE(near(at(150, 120), {255, 0, 0}, 1));
  EXPECT_TRUE(near(at(240, 120), {255, 0, 0}, 1));
  // The box is 46 pixels across in both: a projection at the whole screen's aspect would halve it.
  EXPECT_TRUE(near(at(258, 120), {255, 0, 0}, 1));
  EXPECT_TRUE(near(at(270, 120), {0, 255, 0}));

  // Drawn first, the small camera is painted over by the full one.
  right->setDepth(-1.0f);
  frame();
  EXPECT_TRUE(near(at(280, 120), {0, 0, 255}));

  // A camera that clears depth only keeps what the earlier one drew.
  right->setDepth(1.0f);
  right->setClearFlags(CameraClearFlags::DepthOnly);
  frame();
  EXPECT_TRUE(near(at(280, 120), {0, 0, 255}));
  full->setEnabled(false);
  frame();
  EXPECT_EQ(renderer_->stats().cameras, 1);
}

TEST_F(GLRendererTest, CullingMaskDecidesWhichLayersACameraDraws) {
  Camera* cam = camera({0, 0, 0});
  MeshRenderer* box = shape(MeshKind::Box, {0, 0, 5}, Color{1, 0, 0, 1});
  box->gameObject()->setLayer(3);
  cam->setCullingMask(~(1u << 3));
  frame();
  EXPECT_TRUE(near(centre(), {0, 0, 0}));
  cam->setCullingMask(1u << 3);
  frame();
  EXPECT_TRUE(near(centre(), {255, 0, 0}, 1));
}

TEST_F(GLRendererTest, LitFaceTowardTheLightIsBrighterThanAmbientAlone) {
  camera({0, 0, 0});
  engine_->system<RenderScene>().setAmbientColor({0.3f, 0.3f, 0.3f, 1.0f});
  shape(MeshKind::Box, {0, 0, 5}, Color::white, true);
  frame();
  int ambientOnly = gltest::brightness(centre());
  EXPECT_NEAR(ambientOnly, 3 * 0.3 * 0.85 * 255, 12);  // the face looks at the camera, n.y = 0

  GameObject* sun = GameObject::create("sun");
  sun->addComponent<Light>();  // shining along +z, like the camera looks: onto the face we see
  frame();
  EXPECT_GT(gltest::brightness(centre()), ambientOnly + 300);

  sun->transform()->setEulerAngles({0, 180, 0});  // from behind: that face is in its own shade
  frame();
  EXPECT_NEAR(gltest::brightness(centre()), ambientOnly, 6);
}

TEST_F(GLRendererTest, ThousandSimilarBoxesTakeOneDrawAndKeepTheirOwnColours) {
  camera({0, 40, 0}, {90, 0, 0});  // looking straight down on a 40 x 25 grid
  for (int i = 0; i < 1000; ++i) {
    float x = static_cast<float>(i % 40) - 19.5f, z = static_cast<float>(i / 40) - 12.0f;
    // Own materials of every colour: colour is per instance, so they still share a call.
    MeshRenderer* r = shape(MeshKind::Box, {x, 0, z}, Color{1, 0, 0, 1}, false, Vec3(0.8f));
    r->material().color = i == 500 ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
  }
  frame();
  const RenderStats& s = renderer_->stats();
  EXPECT_EQ(s.drawCalls, 1);
  EXPECT_EQ(s.instances, 1000);
  EXPECT_EQ(s.triangles, 12000);
  // Box 500 sits at x = 0.5, z = 0 under the camera: just right of the centre.
  Camera* cam = engine_->system<RenderScene>().activeCameras().front();
  Vec3 sp = cam->worldToScreenPoint({0.5f, 0.5f, 0.0f});
  Pixel green = at(static_cast<int>(sp.x), gltest::kHeight - 1 - static_cast<int>(sp.y));
  EXPECT_TRUE(near(green, {0, 255, 0}, 1));
  Vec3 sr = cam->worldToScreenPoint({-2.5f, 0.5f, 3.0f});
  EXPECT_TRUE(near(at(static_cast<int>(sr.x), gltest::kHeight - 1 - static_cast<int>(sr.y)), {255, 0, 0}, 1));

  // Another mesh and another lighting mode make their own batches, not one per object.
  for (int i = 0; i < 50; ++i) shape(MeshKind::Sphere, {static_cast<float>(i % 10), 2, 0}, Color::white);
  for (int i = 0; i < 50; ++i) shape(MeshKind::Box, {static_cast<float>(i % 10), 3, 2}, Color::white, true);
  frame();
  EXPECT_EQ(renderer_->stats().drawCalls, 3);
  EXPECT_EQ(renderer_->stats().instances, 1100);
}

TEST_F(GLRendererTest, TransparentQuadBlendsOverWhatIsBehind) {
  camera({0, 0, 0});
  shape(MeshKind::Box, {0, 0, 10}, Color{1, 0, 0, 1}, false, Vec3(4.0f));
  MeshRenderer* glass = shape(MeshKind::Quad, {0, 0, 5}, Color{0, 0, 1, 0.5f});
  glass->material().transparent = true;
  frame();
  EXPECT_TRUE(near(centre(), {128, 0, 128}, 3));

  // Two panes are drawn back to front whatever their order of creation.
  MeshRenderer* front = shape(MeshKind::Quad, {0, 0, 3}, Color{0, 1, 0, 0.5f});
  front->material().transparent = true;
  frame();
  EXPECT_TRUE(near(centre(), {64, 128, 64}, 3));
  glass->transform()->setPosition({0, 0, 2});  // now blue is nearest
  frame();
  EXPECT_TRUE(near(centre(), {64, 64, 128}, 3));
}

TEST_F(GLRendererTest, SeeThroughRendererLeavesItsShareOfPixelsToWhatIsBehind) {
  camera({0, 0, 0});
  shape(MeshKind::Box, {0, 0, 10}, Color{0, 0, 1, 1}, false, Vec3(8.0f));
  MeshRenderer* front = shape(MeshKind::Box, {0, 0, 5}, Color{1, 0, 0, 1}, false, Vec3(2.0f));
  // An 8 x 8 block in the middle: two whole periods of the pattern.
  auto redShare = [&] {
    int red = 0;
    for (int y = gltest::kHeight / 2 - 4; y < gltest::kHeight / 2 + 4; ++y)
      for (int x = gltest::kWidth / 2 - 4; x < gltest::kWidth / 2 + 4; ++x)
        red += near(at(x, y), {255, 0, 0}, 2) ? 1 : 0;
    return red / 64.0f;
  };
  for (float share : {0.0f, 0.25f, 0.75f, 1.0f}) {
    front->setSeeThrough(share);
    frame();
    EXPECT_FLOAT_EQ(redShare(), 1.0f - share) << "see-through " << share;
  }
  front->setSeeThrough(0.5f);
  frame();
  EXPECT_TRUE(near(at(gltest::kWidth / 2, gltest::kHeight / 2), {255, 0, 0}, 2) ||
              near(at(gltest::kWidth / 2, gltest::kHeight / 2), {0, 0, 255}, 2))
      << "pixels are either dropped or drawn whole, never blended";
}

TEST_F(GLRendererTest, TexturesComeFromTheLibraryTheRightWayUp) {
  camera({0, 0, 0});
  auto& library = engine_->system<TextureLibrary>();
  // Top row red, bottom row green, as an image file lists them.
  ASSERT_TRUE(library.add("flag", 1, 2, {255, 0, 0, 255, 0, 255, 0, 255}, false, false));
  MeshRenderer* quad = shape(MeshKind::Quad, {0, 0, 2}, Color::white, false, Vec3(2.0f));
  quad->material().texture = "flag";
  frame();
  EXPECT_TRUE(near(at(160, 80), {255, 0, 0}, 1));
  EXPECT_TRUE(near(at(160, 160), {0, 255, 0}, 1));

  // A replacement reaches the GPU on the next frame.
  ASSERT_TRUE(library.add("flag", 1, 1, {0, 0, 255, 255}));
  frame();
  EXPECT_TRUE(near(at(160, 80), {0, 0, 255}, 1));

  // An unknown name draws untextured and is reported once.
  quad->material().texture = "nope";
  frame();
  frame();
  EXPECT_TRUE(near(at(160, 80), {255, 255, 255}, 1));
  std::size_t reports = 0;
  for (const LogEntry& e : Log::entries()) reports += e.text.find("'nope'") != std::string::npos;
  EXPECT_EQ(reports, 1u);
}

TEST_F(GLRendererTest, OverlayPassesRunAfterTheSceneInOrder) {
  camera({0, 0, 0}, {0, 0, 0}, Color{0, 0, 1, 1});
  shape(MeshKind::Box, {0, 0, 5}, Color{1, 0, 0, 1});
  std::vector<std::string> calls;
  renderer_->addOverlayPass([&](int w, int h) {
    calls.push_back("first " + std::to_string(w) + "x" + std::to_string(h));
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, w / 2, h);
    glClearColor(1, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  });
  int second = renderer_->addOverlayPass([&](int, int) { calls.push_back("second"); });
  frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"first 320x240", "second"}));
  EXPECT_TRUE(near(at(40, 120), {255, 255, 0}));
  EXPECT_TRUE(near(at(170, 120), {255, 0, 0}, 1)) << "the right half keeps the scene";

  EXPECT_TRUE(renderer_->removeOverlayPass(second));
  EXPECT_FALSE(renderer_->removeOverlayPass(second));
  calls.clear();
  frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"first 320x240"}));
}

TEST_F(GLRendererTest, WithDrawingOffAFrameOnlyPreparesTheScene) {
  camera({0, 0, 0}, {0, 0, 0}, Color{0, 0, 1, 1});
  frame();
  ASSERT_TRUE(near(centre(), {0, 0, 255}, 1));
  int overlays = 0;
  renderer_->addOverlayPass([&](int, int) { ++overlays; });
  MeshRenderer* box = shape(MeshKind::Box, {0, 0, 5}, Color{1, 0, 0, 1});
  renderer_->setDrawing(false);
  frame();
  EXPECT_TRUE(box->isVisible()) << "culling runs every frame";
  EXPECT_EQ(overlays, 0);
  EXPECT_EQ(renderer_->stats().drawCalls, 0);
  EXPECT_TRUE(near(centre(), {0, 0, 255}, 1)) << "the framebuffer keeps the last drawn frame";

  renderer_->setDrawing(true);
  frame();
  EXPECT_EQ(overlays, 1);
  EXPECT_TRUE(near(centre(), {255, 0, 0}, 1));
}

TEST_F(GLRendererTest, CustomMeshIsUploadedAndABrokenOneIsSkipped) {
  camera({0, 0, 0});
  auto tri = std::make_shared<MeshData>();
  tri->positions = {{-1, -1, 0}, {0, 1, 0}, {1, -1, 0}};
  tri->normals.assign(3, Vec3(0, 0, -1));  // facing the camera
  tri->uvs.assign(3, Vec2(0));
  tri->indices = {0, 2, 1};  // cross(b - a, c - a) against the normal, as MeshData winds front faces
  tri->recalculateBounds();
  MeshRenderer* r = shape(MeshKind::Box, {0, 0, 3}, Color{0, 1, 0, 1});
  r->setMesh(std::shared_ptr<const MeshData>(tri));
  frame();
  EXPECT_TRUE(near(centre(), {0, 255, 0}, 1));

  auto broken = std::make_shared<MeshData>(*tri);
  broken->indices = {0, 1, 7};
  r->setMesh(std::shared_ptr<const MeshData>(broken));
  frame();
  EXPECT_TRUE(near(centre(), {0, 0, 0}));
  EXPECT_TRUE(Log::contains(LogLevel::Error, "GLMesh"));
}

TEST_F(GLRendererTest, ParticleSystemsDrawAsOneInstancedCallInTheirBlendMode) {
  camera({0, 0, 0}, {0, 0, 0}, Color{0, 0, 0.5f, 1});
  GameObject* g = GameObject::create("sparks");
  g->transform()->setPosition({0, 0, 10});
  auto* ps = g->addComponent<ParticleSystem>();
  ps->settings.playOnAwake = false;
  ps->settings.startSpeed = 0.0f;
  ps->settings.startLifetime = 100.0f;
  ps->settings.startSize = 3.0f;
  ps->settings.startColor = Color{1, 0, 0, 1};
  ps->settings.shape.radius = 0.1f;
  ps->emit(40);
  frame();
  EXPECT_EQ(renderer_->stats().drawCalls, 1);
  EXPECT_EQ(renderer_->stats().particles, 40);
  // Alpha blend: the soft sprite's full centre replaces the background.
  EXPECT_TRUE(near(centre(), {255, 0, 0}, 4));
  // The sprite fades towards its rim, so far from the centre the background shows again.
  EXPECT_TRUE(near(at(160 + 60, 120), {0, 0, 128}, 2));

  g->addComponent<ParticleBlend>(ParticleBlendMode::Additive);
  frame();
  Pixel p = centre();
  EXPECT_GE(p.r, 250);
  EXPECT_GE(p.b, 126) << "additive light keeps the background under it";
}

}  // namespace
