/*
 * Steps a real engine with one main camera and checks what the render scene and its renderers
 * report: visibility, bounds, materials, lights and particles. Visibility is worked out during
 * e.step(), so a change shows only after the next step, whereas bounds, materials and the main
 * light are read straight after a change. The camera is not moved by the tests and looks along +z,
 * so objects at negative z are behind it.
 */
#include "engine/render/RenderScene.h"

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "tests/render/RenderTestUtil.h"

using namespace engine;
using rendertest::expectNear;

namespace {

class RenderSceneTest : public rendertest::EngineTest {
 protected:
  RenderSceneTest() {
    GameObject* g = GameObject::create("Main Camera");
    g->setTag("MainCamera");
    cam = g->addComponent<Camera>();
    // The farthest box ahead stands at z = 39, well inside the far plane, so depth alone hides
    // none of them.
    cam->setClipPlanes(0.3f, 200.0f);
  }
  MeshRenderer* box(const Vec3& pos, int layer = 0) {
    GameObject* g = GameObject::create("box");
    g->setLayer(layer);
    g->transform()->setPosition(pos);
    return g->addComponent<MeshRenderer>(MeshKind::Box);
  }
  RenderScene& scene() { return e.system<RenderScene>(); }
  Camera* cam;
};

TEST_F(RenderSceneTest, CullingMarksWhatAnActiveCameraSees) {
  MeshRenderer* ahead = box({0, 0, 10});
  MeshRenderer* behind = box({0, 0, -10});
  MeshRenderer* off = box({0, 0, 12});
  off->setEnabled(false);
  MeshRenderer* hiddenLayer = box({1, 0, 10}, 5);
  // Clears bit 5 and leaves the other layers on. The box on layer 5 stands in view, so only the
  // mask can hide it.
  cam->setCullingMask(~(1u << 5));
  e.step(0.02f);
  EXPECT_TRUE(ahead->isVisible());
  EXPECT_FALSE(behind->isVisible());
  EXPECT_FALSE(off->isVisible());
  EXPECT_FALSE(hiddenLayer->isVisible());
  EXPECT_EQ(scene().visibleRendererCount(), 1u);

  // Moving objects and switching renderers take effect on the next frame's culling.
  behind->transform()->setPosition({0, 0, 20});
  ahead->transform()->setPosition({0, 0, -20});
  off->setEnabled(true);
  e.step(0.02f);
  EXPECT_TRUE(behind->isVisible());
  EXPECT_FALSE(ahead->isVisible());
  EXPECT_TRUE(off->isVisible());

  cam->setEnabled(false);
  e.step(0.02f);
  EXPECT_EQ(scene().visibleRendererCount(), 0u);
}

TEST_F(RenderSceneTest, SwitchingRenderersOffInBatches) {
  std::vector<MeshRenderer*> rs;
  for (int i = 0; i < 30; ++i) rs.push_back(box({static_cast<float>(i % 5) - 2.0f, 0, 10.0f + i}));
  e.step(0.02f);
  EXPECT_EQ(scene().visibleRendererCount(), 30u);
  // Indices 0, 3, ... 27 are switched off, ten of the 30.
  for (std::size_t i = 0; i < rs.size(); i += 3) rs[i]->setEnabled(false);
  e.step(0.02f);
  EXPECT_EQ(scene().visibleRendererCount(), 20u);
  // Destroying some keeps the registry consistent (removal swaps entries).
  for (std::size_t i = 1; i < rs.size(); i += 3) e.destroy(rs[i]->gameObject());
  // Ten more, at 1, 4, ... 28, are now destroyed. The registry holds 20 because disabled renderers
  // stay registered; the ten at 2, 5, ... 29 are seen.
  e.step(0.02f);
  EXPECT_EQ(scene().renderers().size(), 20u);
  EXPECT_EQ(scene().visibleRendererCount(), 10u);
}

TEST_F(RenderSceneTest, WorldBoundsFollowMeshAndTransform) {
  MeshRenderer* r = box({5, 0, 0});
  r->transform()->setLocalScale({2, 1, 1});
  r->transform()->setEulerAngles({0, 90, 0});
  // The unit box scaled by 2 along x has half sizes (1, 0.5, 0.5), and the turn of 90 degrees
  // about y swings the long side onto z.
  Bounds b = r->bounds();
  expectNear(b.center, {5, 0, 0}, 1e-5f);
  expectNear(b.extents, {0.5f, 0.5f, 1.0f}, 1e-5f);

  // A parent's change reaches the child's bounds.
  GameObject* parent = GameObject::create("parent");
  r->transform()->setParent(parent->transform());
  parent->transform()->setPosition({0, 3, 0});
  expectNear(r->bounds().center, {5, 3, 0}, 1e-5f);

  r->setMesh(MeshKind::Cylinder);  // height 2 along y
  // Half sizes (0.5, 1, 0.5) become (1, 1, 0.5) by the scale and (0.5, 1, 1) by the turn.
  expectNear(r->bounds().extents, {0.5f, 1.0f, 1.0f}, 1e-5f);
  // Without geometry this kind is refused: the cylinder stays and a warning is logged.
  r->setMesh(MeshKind::Custom);
  EXPECT_EQ(r->meshKind(), MeshKind::Cylinder);
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "custom mesh needs its geometry"));
}

TEST_F(RenderSceneTest, MaterialIsCopiedOnFirstWrite) {
  auto red = Material::create("red", {1, 0, 0, 1});
  MeshRenderer* a = box({0, 0, 10});
  MeshRenderer* b = box({1, 0, 10});
  EXPECT_EQ(a->sharedMaterial(), Material::defaultMaterial());
  a->setSharedMaterial(red);
  b->setSharedMaterial(red);
  red->color = {0, 1, 0, 1};  // a shared edit reaches both
  EXPECT_EQ(a->drawMaterial().color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(b->drawMaterial().color, (Color{0, 1, 0, 1}));

  // Calling material() is what makes the private copy, while sharedMaterial() and drawMaterial()
  // only read. From here on a draws with its copy, and b and red don't see the edit.
  a->material().texture = "skins/3";
  EXPECT_TRUE(a->hasOwnMaterial());
  EXPECT_EQ(a->drawMaterial().texture, "skins/3");
  EXPECT_EQ(a->drawMaterial().color, (Color{0, 1, 0, 1}));  // copied from the shared one
  EXPECT_EQ(b->drawMaterial().texture, "");
  EXPECT_EQ(red->texture, "");
  red->color = Color::white;  // the copy no longer follows the shared material
  EXPECT_EQ(a->drawMaterial().color, (Color{0, 1, 0, 1}));

  // Setting a shared material drops the private copy, and null selects the default material.
  a->setSharedMaterial(nullptr);
  EXPECT_FALSE(a->hasOwnMaterial());
  EXPECT_EQ(a->sharedMaterial(), Material::defaultMaterial());
}

TEST_F(RenderSceneTest, LightsAndParticleVisibility) {
  GameObject* sun = GameObject::create("sun");
  sun->transform()->setEulerAngles({50, -30, 0});
  Light* light = sun->addComponent<Light>();
  light->setShadows(true);
  EXPECT_EQ(scene().mainLight(), light);
  expectNear(light->direction(), MathUtil::forward(MathUtil::euler(50, -30, 0)), 1e-5f);
  // A negative value does not stick: the intensity reads 1 afterwards.
  light->setIntensity(-1.0f);
  EXPECT_FLOAT_EQ(light->intensity(), 1.0f);
  // This is the scene's one light, so with it off mainLight() is null, which its callers must
  // allow for.
  light->setEnabled(false);
  EXPECT_EQ(scene().mainLight(), nullptr);

  GameObject* fx = GameObject::create("fx");
  fx->transform()->setPosition({0, 0, 10});
  ParticleSystem* ps = fx->addComponent<ParticleSystem>();
  e.step(0.02f);
  EXPECT_TRUE(ps->isVisible());
  fx->transform()->setPosition({0, 0, -50});
  // Drops the particles born at the old place, so the next culling judges the system by its new
  // one, 50 behind the camera.
  ps->clear();
  e.step(0.02f);
  EXPECT_FALSE(ps->isVisible());
}

}  // namespace
