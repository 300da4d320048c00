/*
 * Exercises the manager that switches renderers and particle systems by whether their centre is in
 * the camera's view. Controllers on game objects register the renderers and particle systems of
 * their tree with the manager, which then works through its lists in passes spread over several
 * frames. The tests place objects by viewport position, advance the engine with frames() and look
 * at the enabled flags, the lists and the pool. Because the passes are staggered, the exact number
 * of frames between two checks is part of what is tested.
 */
#include "arena/VisibilityManager.h"

#include "ArenaBaseFixture.h"
#include "arena/VisibilityController.h"
#include "engine/render/RenderScene.h"

namespace {

using arena::VisibilityController;
using arena::VisibilityManager;
using engine::GameObject;
using engine::Vec3;

class VisibilityManagerTest : public arenabase::ArenaBaseTest {
 protected:
  // The camera component is added before the manager on the same object, and both exist before a
  // test creates a controller, so controllers can register as soon as they are added.
  VisibilityManagerTest() {
    GameObject* camObj = GameObject::create("Camera");
    cam = camObj->addComponent<engine::Camera>();
    cam->setOrthographic(true);
    cam->setOrthographicSize(10.0f);
    manager = camObj->addComponent<VisibilityManager>();
  }
  // The world point seen at viewport (x, y), distance z in front of the camera.
  Vec3 at(float x, float y, float z = 10.0f) const { return cam->viewportToWorldPoint(Vec3(x, y, z)); }
  engine::MeshRenderer* meshAt(const Vec3& p) {
    GameObject* g = GameObject::create("Mesh");
    g->transform()->setPosition(p);
    auto* r = g->addComponent<engine::MeshRenderer>(engine::MeshKind::Sphere);
    g->addComponent<VisibilityController>();
    return r;
  }
  // The effect variant carries both the _fx name and the FX tag, so these tests do not tell apart
  // which of the two marks it. The difference matters: effects are stopped and replayed, the
  // others go back to the pool.
  engine::ParticleSystem* particlesAt(const Vec3& p, bool effect) {
    GameObject* g = GameObject::create(effect ? "Glow_fx" : "Smoke");
    if (effect) g->setTag("FX");
    g->transform()->setPosition(p);
    auto* ps = g->addComponent<engine::ParticleSystem>();
    // With no start speed the particles do not drift away from the spot the test chose.
    ps->settings.startSpeed = 0.0f;
    g->addComponent<VisibilityController>();
    return ps;
  }

  engine::Camera* cam = nullptr;
  VisibilityManager* manager = nullptr;
};

TEST_F(VisibilityManagerTest, TheCentreMustLieWithinAMarginOfTheScreenAndInFront) {
  struct Case {
    Vec3 viewport;
    bool visible;
  };
  // The limits are bracketed, not pinned: 1.1 and 1.14 still count as visible and 1.2 does not, so
  // a centre may lie somewhat outside the 0 to 1 range. Depth is a separate condition, as a
  // centred point at z = -3 is rejected.
  const Case cases[] = {
      {{0.5f, 0.5f, 10.0f}, true},  {{1.1f, 0.5f, 10.0f}, true},   {{1.2f, 0.5f, 10.0f}, false},
      {{-0.1f, 0.5f, 10.0f}, true}, {{-0.2f, 0.5f, 10.0f}, false}, {{0.5f, 1.14f, 10.0f}, true},
      {{0.5f, 1.2f, 10.0f}, false}, {{0.5f, -0.2f, 10.0f}, false}, {{0.5f, 0.5f, -3.0f}, false},
      {{1.1f, 1.1f, -0.5f}, false},
  };
  for (const Case& c : cases) {
    engine::Bounds b;
    b.center = at(c.viewport.x, c.viewport.y, c.viewport.z);
    b.extents = Vec3(50.0f);  // only the centre counts
    EXPECT_EQ(manager->IsVisibleInCamera(b), c.visible)
        << c.viewport.x << "," << c.viewport.y << "," << c.viewport.z;
  }
  // A manager without a camera reports everything as not visible instead of failing.
  GameObject::create("Bare")->addComponent<VisibilityManager>()->camera.reset();
  EXPECT_FALSE(
      GameObject::find("Bare")->getComponent<VisibilityManager>()->IsVisibleInCamera(engine::Bounds{}));
}

// The mesh pass runs on frame 1 and again on frame 4. The object moves into view after frame 1,
// stays switched off through frames 2 and 3, and comes back on frame 4.
TEST_F(VisibilityManagerTest, MeshesAreSwitchedEveryThirdFrame) {
  engine::MeshRenderer* r = meshAt(at(1.3f, 0.5f));
  frames(1);  // the start-up step runs the first pass
  EXPECT_FALSE(r->enabled());
  r->transform()->setPosition(at(0.5f, 0.5f));
  frames(2);
  EXPECT_FALSE(r->enabled());
  frames(1);
  EXPECT_TRUE(r->enabled());
  r->transform()->setPosition(at(0.5f, 0.5f, -1.0f));
  manager->MeshEnable();  // the single pass works at once
  EXPECT_FALSE(r->enabled());
}

// The particle work repeats every four frames: classify, return objects to the pool, stop effects
// a second time, rest. Frames 1 to 4 walk through one cycle and frame 5 classifies again, which is
// when the effect now in view resumes.
TEST_F(VisibilityManagerTest, OffScreenEffectsStopTwiceAndPlayAgainOnScreen) {
  engine::ParticleSystem* ps = particlesAt(at(2.0f, 0.5f), true);
  ASSERT_TRUE(ps->isPlaying());
  frames(1);  // classification
  EXPECT_FALSE(ps->isPlaying());
  ASSERT_EQ(manager->particlesToStop.size(), 1u);
  // Restarted by hand so that the second stop, two frames later, has something to act on.
  ps->play();
  frames(1);  // returns (none)
  EXPECT_TRUE(ps->isPlaying());
  frames(1);  // stopped again
  EXPECT_FALSE(ps->isPlaying());
  ps->transform()->setPosition(at(0.5f, 0.5f));
  frames(1);  // the cycle's rest
  EXPECT_FALSE(ps->isPlaying());
  frames(1);  // next classification
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(manager->particlesToStop.empty());
  EXPECT_EQ(manager->particleSystems.size(), 1u);  // effects stay registered
}

TEST_F(VisibilityManagerTest, OffScreenParticleObjectsGoBackToThePoolAFrameLater) {
  engine::ParticleSystem* smoke = particlesAt(at(0.5f, -1.0f), false);
  engine::ParticleSystem* near = particlesAt(at(0.5f, 0.5f), false);
  // Classification only queues the object: it is still active and still registered, and the next
  // frame deactivates it, pools it and takes it off the list.
  frames(1);
  EXPECT_EQ(manager->particlesToDestroy.size(), 1u);
  EXPECT_TRUE(smoke->gameObject()->activeSelf());
  EXPECT_EQ(manager->particleSystems.size(), 2u);
  frames(1);
  EXPECT_FALSE(smoke->gameObject()->activeSelf());
  EXPECT_EQ(pool().QueuedCount("Smoke"), 1u);
  ASSERT_EQ(manager->particleSystems.size(), 1u);
  EXPECT_EQ(manager->particleSystems[0].get(), near);
  EXPECT_TRUE(near->gameObject()->activeSelf());

  // The one-call form does all three steps at once.
  near->transform()->setPosition(at(-1.0f, 0.5f));
  manager->ParticleSystemEnable();
  EXPECT_FALSE(near->gameObject()->activeSelf());
  EXPECT_TRUE(manager->particleSystems.empty());
}

TEST_F(VisibilityManagerTest, ControllersRegisterTheirTreeOnceAndRemoveItWhenDestroyed) {
  GameObject* parent = GameObject::create("Parent");
  GameObject* a = GameObject::create("A", parent->transform());
  a->addComponent<engine::MeshRenderer>();
  GameObject* b = GameObject::create("B", parent->transform());
  b->addComponent<engine::SkinnedMeshRenderer>();
  GameObject* c = GameObject::create("C", a->transform());
  c->addComponent<engine::ParticleSystem>();
  // Added last because registration walks the children present at that moment. The parent has no
  // renderer of its own, so the controller's meshRenderer stays null while A, B and C each fill
  // one list.
  auto* controller = parent->addComponent<VisibilityController>();
  EXPECT_EQ(controller->meshRenderer.get(), nullptr);
  ASSERT_EQ(manager->meshRenderers.size(), 1u);
  EXPECT_EQ(manager->meshRenderers[0].get(), a->getComponent<engine::MeshRenderer>());
  ASSERT_EQ(manager->skinnedMeshRenderers.size(), 1u);  // a skinned renderer is not also a plain one
  EXPECT_EQ(manager->particleSystems.size(), 1u);

  parent->setActive(false);
  parent->setActive(true);  // re-activation does not register again
  EXPECT_EQ(manager->meshRenderers.size(), 1u);

  e->destroy(parent);
  // Destruction is carried out by the frame, so the lists are read only after it.
  frames(1);
  EXPECT_TRUE(manager->meshRenderers.empty());
  EXPECT_TRUE(manager->skinnedMeshRenderers.empty());
  EXPECT_TRUE(manager->particleSystems.empty());
}

TEST_F(VisibilityManagerTest, ListsKeepDuplicatesAndRemoveTheFirst) {
  GameObject* g = GameObject::create("Loose");
  auto* r = g->addComponent<engine::MeshRenderer>();
  manager->AddMeshRenderer(r);
  manager->AddMeshRenderer(r);
  // A null renderer is ignored, so the list holds just the two entries for r.
  manager->AddMeshRenderer(nullptr);
  EXPECT_EQ(manager->meshRenderers.size(), 2u);
  manager->RemoveMeshRenderer(r);
  EXPECT_EQ(manager->meshRenderers.size(), 1u);
  manager->RemoveMeshRenderer(r);
  manager->RemoveMeshRenderer(r);
  EXPECT_TRUE(manager->meshRenderers.empty());

  // The first entry goes, the rest keep their order, also across removals with no read between.
  auto* o = GameObject::create("Other")->addComponent<engine::MeshRenderer>();
  // From r, o, r, o, r, removing r leaves o, r, o, r; removing o then leaves r, o, r; and the last
  // removal of r leaves o, r.
  for (engine::MeshRenderer* x : {r, o, r, o, r}) manager->AddMeshRenderer(x);
  manager->RemoveMeshRenderer(r);
  manager->RemoveMeshRenderer(o);
  ASSERT_EQ(manager->meshRenderers.size(), 3u);
  EXPECT_EQ(manager->meshRenderers[0].get(), r);
  EXPECT_EQ(manager->meshRenderers[1].get(), o);
  EXPECT_EQ(manager->meshRenderers[2].get(), r);
  manager->RemoveMeshRenderer(r);
  ASSERT_EQ(manager->meshRenderers.size(), 2u);
  EXPECT_EQ(manager->meshRenderers[0].get(), o);
}

TEST_F(VisibilityManagerTest, AControllerBuiltBeforeTheCameraRegistersAtItsStartStep) {
  // From here the test uses its own camera and the manager called late. The mesh position is given
  // directly because at() would read the fixture's cam, which belongs to the earlier setup.
  freshEngine();
  engine::MeshRenderer* r = meshAt(Vec3(0.0f, 0.0f, 5000.0f));
  GameObject* camObj = GameObject::create("Camera");
  camObj->addComponent<engine::Camera>()->setOrthographic(true);
  auto* late = camObj->addComponent<VisibilityManager>();
  EXPECT_TRUE(late->meshRenderers.empty());
  frames(1);
  ASSERT_EQ(late->meshRenderers.size(), 1u);
  EXPECT_EQ(late->meshRenderers[0].get(), r);
}

// A run that draws no frames (headless: the engine's per-frame culling is off) leaves drawing
// switches alone, but still hands off-screen particle objects back to the pool, which the match uses.
TEST_F(VisibilityManagerTest, WithoutDrawnFramesOnlyTheParticleWorkRuns) {
  engine::MeshRenderer* r = meshAt(at(1.3f, 0.5f));
  engine::ParticleSystem* smoke = particlesAt(at(0.5f, -1.0f), false);
  engine::Engine::current().system<engine::RenderScene>().setCullEachFrame(false);
  EXPECT_FALSE(VisibilityManager::ViewsDrawn());
  frames(4);
  EXPECT_TRUE(r->enabled());
  EXPECT_FALSE(smoke->gameObject()->activeSelf());
  EXPECT_EQ(pool().QueuedCount("Smoke"), 1u);

  engine::Engine::current().system<engine::RenderScene>().setCullEachFrame(true);
  EXPECT_TRUE(VisibilityManager::ViewsDrawn());
  // One frame in three runs the mesh pass, so three frames are enough wherever the cycle stands.
  frames(3);
  EXPECT_FALSE(r->enabled());
}

}  // namespace
