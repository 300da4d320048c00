/*
 * Drives a real Engine frame by frame and checks when component hooks run, when objects are freed
 * and how lookups behave. Recorder components append their hooks to the fixture's journal, and the
 * tests compare that journal with an exact sequence, clearing it first when earlier entries do not
 * matter. Small components declared inside the tests destroy, disable or create things in the
 * middle of a frame. Destruction is mostly requested in one place and observed after the next
 * step, because the engine carries it out at the end of a frame.
 */
#include <gtest/gtest.h>

#include "tests/core/CoreTestUtil.h"

using namespace engine;
using enginetest::Recorder;

namespace {

class Lifecycle : public ::testing::Test {
 protected:
  enginetest::QuietLog quiet;
  std::vector<std::string> j;  // outlives the engine, whose teardown still reports onDestroy
  Engine e;
};

// On an active object awake and onEnable run inside addComponent, while start waits for the first
// step. A frame of 0.02 s holds exactly one fixed step, so each hook shows up once.
TEST_F(Lifecycle, FirstFrameRunsHooksInOrder) {
  GameObject* g = GameObject::create("a");
  g->addComponent<Recorder>(&j, "a");
  EXPECT_EQ(j, (std::vector<std::string>{"a:awake", "a:onEnable"}));
  j.clear();
  e.step(0.02f);
  EXPECT_EQ(j, (std::vector<std::string>{"a:start", "a:fixedUpdate", "a:update", "a:lateUpdate"}));
}

TEST_F(Lifecycle, FixedStepsFollowGameTime) {
  GameObject* g = GameObject::create("a");
  g->addComponent<Recorder>(&j, "a");
  struct Case {
    float dt;
    int fixedSteps;
  };
  // 0.05 s of game time holds two whole fixed steps; the remainder carries into the next frame.
  for (Case c : {Case{0.05f, 2}, Case{0.05f, 3}, Case{0.01f, 0}, Case{0.3f, 15}}) {
    // With a fixed step of 0.02 s: 0.05 gives 2 and leaves 0.01; 0.06 gives 3 and leaves nothing;
    // 0.01 gives 0 and is carried; 0.31 gives 15.
    j.clear();
    e.step(c.dt);
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:fixedUpdate"), c.fixedSteps) << "dt " << c.dt;
  }
  e.clock().timeScale = 0.0f;
  j.clear();
  // Half a second of real time adds no game time at scale 0, so no fixed step falls due, yet
  // update still runs once per frame.
  e.step(0.5f);
  EXPECT_EQ(std::count(j.begin(), j.end(), "a:fixedUpdate"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "a:update"), 1);
}

TEST_F(Lifecycle, TimeScaleZeroFreezesGameTimeButNotRealTime) {
  e.step(0.1f);
  e.clock().timeScale = 0.0f;
  // Both clocks are read after the freeze; the ten frames of 0.1 s that follow must add 1.0 s to
  // the unscaled clock alone.
  float game = Time::time(), real = Time::unscaledTime();
  for (int i = 0; i < 10; ++i) e.step(0.1f);
  EXPECT_FLOAT_EQ(Time::time(), game);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_NEAR(Time::unscaledTime(), real + 1.0f, 1e-4);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
}

TEST_F(Lifecycle, InactiveObjectDefersAwakeUntilActivated) {
  GameObject* parent = GameObject::create("p");
  parent->setActive(false);
  // The child is itself switched on, but its parent is not, and that alone holds back its awake.
  GameObject* child = GameObject::create("c", parent->transform());
  child->addComponent<Recorder>(&j, "c");
  EXPECT_TRUE(j.empty());
  e.step(0.02f);
  EXPECT_TRUE(j.empty());
  // Activation runs both hooks inside this call, without waiting for a step.
  parent->setActive(true);
  EXPECT_EQ(j, (std::vector<std::string>{"c:awake", "c:onEnable"}));
  j.clear();
  parent->setActive(false);
  EXPECT_EQ(j, (std::vector<std::string>{"c:onDisable"}));
}

TEST_F(Lifecycle, BuildScopeRunsAwakeAfterRecipe) {
  {
    // While the scope is open awake is held back, so a recipe can finish setting up its
    // components. The recorder is disabled before the scope closes and therefore gets awake
    // without onEnable.
    Engine::BuildScope scope(e);
    GameObject* g = GameObject::create("a");
    auto* r = g->addComponent<Recorder>(&j, "a");
    r->setEnabled(false);
    EXPECT_TRUE(j.empty());
  }
  EXPECT_EQ(j, (std::vector<std::string>{"a:awake"}));
}

TEST_F(Lifecycle, DestructionIsDeferredToFrameEnd) {
  GameObject* g = GameObject::create("a");
  GameObject* child = GameObject::create("b", g->transform());
  child->addComponent<Recorder>(&j, "b");
  // Handles notice when their object is freed; a raw pointer would dangle after the second step.
  Handle<GameObject> h(g), hc(child);
  e.step(0.02f);
  j.clear();
  e.destroy(g);
  EXPECT_TRUE(h) << "still there until the frame ends";
  EXPECT_EQ(h.peek(), g);
  // Lookup by name skips an object from the moment its destruction is requested, even though its
  // handle still resolves.
  EXPECT_EQ(GameObject::find("a"), nullptr) << "but no longer found";
  e.step(0.02f);
  EXPECT_FALSE(h);
  EXPECT_FALSE(hc) << "children go with their parent";
  EXPECT_EQ(h.peek(), nullptr);
  EXPECT_EQ(hc.peek(), nullptr);
  EXPECT_EQ(j, (std::vector<std::string>{"b:onDisable", "b:onDestroy"}))
      << "a destroyed object gets no more updates in that frame";
  EXPECT_EQ(e.objectCount(), 0u);
}

// The killer changes the engine's lists while they are being walked: it destroys ten objects and
// creates a new one from inside update. The spawned killers have no victims of their own, but they
// go on spawning.
TEST_F(Lifecycle, DestroyingComponentDuringUpdateIsSafe) {
  struct Killer : Component {
    std::vector<GameObject*> victims;
    void update() override {
      for (GameObject* v : victims) Engine::current().destroy(v);
      GameObject::create("spawned")->addComponent<Killer>();
    }
  };
  std::vector<GameObject*> objs;
  for (int i = 0; i < 20; ++i) {
    objs.push_back(GameObject::create("o" + std::to_string(i)));
    objs.back()->addComponent<Recorder>(&j, "o");
  }
  auto* k = GameObject::create("k")->addComponent<Killer>();
  k->victims = {objs.begin(), objs.begin() + 10};
  e.step(0.02f);
  // The ten victims were freed at the end of the last frame, so these pointers must be dropped
  // before the killer updates again.
  k->victims.clear();
  e.step(0.02f);
  // Twenty recorders less the ten destroyed.
  EXPECT_EQ(e.findObjectsOfType<Recorder>().size(), 10u);
}

// A component is walked only for the hooks it overrides, so a hundred passive ones add nothing to
// the cost of a frame.
TEST_F(Lifecycle, PassiveComponentsLeaveTheFrameWalks) {
  struct Passive : Component {};
  struct OnlyUpdates : Component {
    int n = 0;
    void update() override { ++n; }
  };
  for (int i = 0; i < 100; ++i) GameObject::create("p")->addComponent<Passive>();
  auto* u = GameObject::create("u")->addComponent<OnlyUpdates>();
  e.step(0.02f);
  e.step(0.02f);
  EXPECT_EQ(u->n, 2);
  EXPECT_EQ(e.walkedCount(FrameHook::FixedUpdate), 0u);
  EXPECT_EQ(e.walkedCount(FrameHook::Update), 1u);
  EXPECT_EQ(e.walkedCount(FrameHook::LateUpdate), 0u);
  // Switching off and on takes the component out of the walk and back in; it must return to the
  // update list alone.
  u->setEnabled(false);
  u->setEnabled(true);
  e.step(0.02f);
  EXPECT_EQ(u->n, 3) << "re-enabling keeps the hooks it uses";
  EXPECT_EQ(e.walkedCount(FrameHook::LateUpdate), 0u) << "and not the ones it does not";
}

TEST_F(Lifecycle, ComponentsToBeDestroyedGetNoMoreFrameHooks) {
  GameObject* g = GameObject::create("a");
  auto* gone = g->addComponent<Recorder>(&j, "gone");
  g->addComponent<Recorder>(&j, "kept");
  e.step(0.02f);
  e.destroy(gone);
  // Added to an object already on its way out: it starts, but is never walked.
  GameObject* doomed = GameObject::create("d");
  e.destroy(doomed);
  doomed->addComponent<Recorder>(&j, "late");
  // Drops the awake and onEnable that the late recorder received inside addComponent, leaving only
  // what the coming frame produces.
  j.clear();
  e.step(0.02f);
  // The late recorder gets start but no update, and the one marked before the step gets only its
  // teardown. Teardown comes after the last lateUpdate, in the order of the requests.
  EXPECT_EQ(
      j, (std::vector<std::string>{"late:start", "kept:fixedUpdate", "kept:update", "kept:lateUpdate",
                                   "gone:onDisable", "gone:onDestroy", "late:onDisable", "late:onDestroy"}));
}

TEST_F(Lifecycle, DisablingDuringAWalkKeepsTheOthersInOrder) {
  struct Switcher : Component {
    std::vector<Component*> off;
    void update() override {
      // These changes hit the update list while it is being walked, because this code runs as part
      // of that walk.
      for (Component* c : off) c->setEnabled(false);
      off.clear();
    }
  };
  auto* s = GameObject::create("s")->addComponent<Switcher>();
  std::vector<Recorder*> r;
  for (int i = 0; i < 6; ++i)
    r.push_back(GameObject::create("r")->addComponent<Recorder>(&j, std::to_string(i)));
  // Gets start out of the way, so that the recorders are in the frame lists before any is switched
  // off.
  e.step(0.02f);
  // Later slots first, in every list the recorders are in, so the walk leaves holes out of order.
  s->off = {r[4], r[1]};
  e.step(0.02f);
  // A component that is enabled again joins at the end of the list, which is why 1 comes after 5
  // below. Recorder 4 stays off.
  r[1]->setEnabled(true);
  j.clear();
  e.step(0.02f);
  std::vector<std::string> updates;
  for (const std::string& n : j)
    if (n.ends_with(":update")) updates.push_back(n.substr(0, n.find(':')));
  EXPECT_EQ(updates, (std::vector<std::string>{"0", "2", "3", "5", "1"}));
  // Six entries: the switcher and the recorders 0, 2, 3, 5 and 1.
  EXPECT_EQ(e.walkedCount(FrameHook::Update), 6u) << "the walk's holes are closed when it ends";
}

TEST_F(Lifecycle, LookupsByNameTagTypeAndHierarchy) {
  GameObject* root = GameObject::create("root");
  GameObject* mid = GameObject::create("mid", root->transform());
  GameObject* leaf = GameObject::create("leaf", mid->transform());
  leaf->setTag("spawn");
  auto* r = leaf->addComponent<Recorder>(&j, "leaf");
  EXPECT_EQ(GameObject::find("leaf"), leaf);
  EXPECT_EQ(GameObject::findWithTag("spawn"), leaf);
  EXPECT_EQ(root->getComponentInChildren<Recorder>(), r);
  EXPECT_EQ(leaf->getComponentInParent<Recorder>(), r);
  EXPECT_EQ(e.findObjectOfType<Recorder>(), r);
  // The path starts below the object it is called on, so root itself is not part of it.
  EXPECT_EQ(root->transform()->find("mid/leaf"), leaf->transform());
  // Switching off the middle object hides the leaf from the default lookups, though the leaf's own
  // state has not changed. Passing true to getComponentInChildren brings it back.
  mid->setActive(false);
  EXPECT_EQ(GameObject::find("leaf"), nullptr);
  EXPECT_EQ(root->getComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->getComponentInChildren<Recorder>(true), r);
  EXPECT_TRUE(GameObject::findGameObjectsWithTag("spawn").empty());
}

TEST_F(Lifecycle, SendMessageCallsRegisteredMethods) {
  struct Receiver : Component {
    std::string got;
    void awake() override {
      // Registration happens in awake, which runs inside addComponent, so the message can be
      // delivered without stepping a frame.
      registerMethod("RewardSuccess", [this](const std::string& a) { got = a; });
    }
  };
  auto* r = GameObject::create("receiver")->addComponent<Receiver>();
  EXPECT_TRUE(e.sendMessage("receiver", "RewardSuccess", "ok"));
  EXPECT_EQ(r->got, "ok");
  // Delivery fails both for an unknown method and for an unknown object; the warning checked below
  // names the missing object.
  EXPECT_FALSE(e.sendMessage("receiver", "Nope"));
  EXPECT_FALSE(e.sendMessage("nobody", "RewardSuccess"));
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "nobody"));
}

TEST_F(Lifecycle, HierarchyKeepsWorldPoseAndOrder) {
  GameObject* a = GameObject::create("a");
  a->transform()->setPosition({10, 0, 0});
  a->transform()->setLocalScale({2, 2, 2});
  GameObject* b = GameObject::create("b");
  b->transform()->setPosition({12, 4, 0});
  b->transform()->setParent(a->transform());
  // Parenting keeps the world position and recomputes the local one: (12 - 10) / 2 = 1 in x and (4
  // - 0) / 2 = 2 in y.
  EXPECT_NEAR(b->transform()->localPosition().x, 1.0f, 1e-5);
  EXPECT_NEAR(b->transform()->localPosition().y, 2.0f, 1e-5);
  EXPECT_NEAR(b->transform()->position().x, 12.0f, 1e-5);
  GameObject* c = GameObject::create("c", a->transform());
  // Moving c to the front pushes b from index 0 to index 1.
  c->transform()->setAsFirstSibling();
  EXPECT_EQ(a->transform()->child(0), c->transform());
  EXPECT_EQ(b->transform()->siblingIndex(), 1);
  // The version acts as a change counter for the world pose, so cached results can be checked
  // against it.
  std::uint32_t v = c->transform()->version();
  a->transform()->setLocalPosition({0, 0, 0});
  EXPECT_GT(c->transform()->version(), v) << "a parent's move changes its children's world pose";
}

// Records when the object it sits on is freed.
struct FreeRecorder : Component {
  explicit FreeRecorder(std::vector<std::string>* journal) : journal_(journal) {}
  // Reads the owner's name while being destroyed, which needs the object to outlive its
  // components. The journal must outlive both.
  ~FreeRecorder() override { journal_->push_back(gameObject()->name()); }
  std::vector<std::string>* journal_;
};

// Freeing follows creation order, not the order of the requests, and repeated requests have no
// further effect.
TEST_F(Lifecycle, DestroyedObjectsAreFreedInCreationOrderAndLeaveTheListWhole) {
  std::vector<GameObject*> objs;
  for (int i = 0; i < 300; ++i) {
    objs.push_back(GameObject::create("o" + std::to_string(i)));
    objs.back()->addComponent<FreeRecorder>(&j);
  }
  // Created after all 300 others, so it is freed last even though its parent o5 goes second.
  GameObject* child = GameObject::create("child", objs[5]->transform());
  child->addComponent<FreeRecorder>(&j);
  e.step(0.02f);
  // Requested out of order, twice, and a child along with its parent.
  e.destroy(objs[7]);
  e.destroy(objs[2]);
  e.destroy(objs[7]);
  e.destroy(child);
  e.destroy(objs[5]);
  e.step(0.02f);
  EXPECT_EQ(j, (std::vector<std::string>{"o2", "o5", "o7", "child"}));
  // 301 objects less the four freed.
  EXPECT_EQ(e.objectCount(), 297u);
  // Enough frames of destruction to pass the point where the list is compacted.
  for (int frame = 0; frame < 5; ++frame) {
    // Frame 0 destroys 10 to 49, frame 1 destroys 60 to 99, and so on up to 249; the ten between
    // two blocks survive.
    for (int i = 10 + frame * 50; i < 10 + frame * 50 + 40; ++i) e.destroy(objs[static_cast<std::size_t>(i)]);
    e.step(0.02f);
  }
  std::vector<std::string> left;
  for (const auto& o : e.objects()) left.push_back(o->name());
  std::vector<std::string> want;
  // Rebuilds the expected survivors from the same pattern: 49 gives 39 and is gone, 50 gives 40
  // and stays. That leaves 300 - 3 - 200 = 97 names, in creation order.
  for (int i = 0; i < 300; ++i)
    if (i != 2 && i != 5 && i != 7 && !(i >= 10 && i < 260 && (i - 10) % 50 < 40))
      want.push_back("o" + std::to_string(i));
  EXPECT_EQ(left, want);
  EXPECT_EQ(e.objectCount(), want.size());
  EXPECT_EQ(GameObject::find("o9"), objs[9]);
  EXPECT_EQ(GameObject::find("o10"), nullptr);
  // Objects made after the compaction are found and destroyed like any other.
  GameObject* late = GameObject::create("late");
  e.destroy(objs[299]);
  e.step(0.02f);
  EXPECT_EQ(GameObject::find("late"), late);
  EXPECT_EQ(GameObject::find("o299"), nullptr);
  // Takes effect at once, without a step. The count ends one below the survivors because o299 is
  // gone and late came and went.
  e.destroyImmediate(late);
  EXPECT_EQ(GameObject::find("late"), nullptr);
  EXPECT_EQ(e.objectCount(), want.size() - 1);
}

// Covers both moments at which awake can ask for its own object's destruction: when a build scope
// closes, and inside addComponent for the plain object. Each asks twice and must still be freed
// once.
TEST_F(Lifecycle, ObjectDestroyedWhileBeingCreatedIsFreedOnce) {
  struct SelfDestruct : Component {
    void awake() override {
      Engine::current().destroy(gameObject());
      Engine::current().destroy(gameObject());
    }
  };
  GameObject* keep = GameObject::create("keep");
  {
    Engine::BuildScope scope(e);
    GameObject* g = GameObject::create("doomed");
    g->addComponent<FreeRecorder>(&j);
    g->addComponent<SelfDestruct>();
  }
  GameObject::create("plain")->addComponent<SelfDestruct>();
  e.step(0.02f);
  // Only the first object carries a FreeRecorder, so a single entry shows that it was freed
  // exactly once.
  EXPECT_EQ(j, (std::vector<std::string>{"doomed"}));
  EXPECT_EQ(e.objectCount(), 1u);
  EXPECT_EQ(GameObject::find("keep"), keep);
}

TEST_F(Lifecycle, SystemsAreFoundPerEngineOnceAdded) {
  struct Counter : EngineSystem {
    int frames = 0;
    void onFrameEnd() override { ++frames; }
  };
  // Looking up a system never creates it; the system call does so on first use and returns the
  // same instance afterwards.
  EXPECT_EQ(e.findSystem<Counter>(), nullptr);
  Counter& c = e.system<Counter>();
  EXPECT_EQ(e.findSystem<Counter>(), &c);
  EXPECT_EQ(&e.system<Counter>(), &c);
  {
    // A second engine lives and ends inside this block while the first still exists. Its frame
    // must not count for c, and the first engine must still step normally afterwards.
    Engine other;
    EXPECT_EQ(other.findSystem<Counter>(), nullptr) << "a system belongs to the engine that made it";
    Counter& mine = other.system<Counter>();
    EXPECT_NE(&mine, &c);
    other.step(0.02f);
    EXPECT_EQ(mine.frames, 1);
  }
  e.step(0.02f);
  EXPECT_EQ(c.frames, 1);
  EXPECT_EQ(e.findSystem<Counter>(), &c);
}

}  // namespace
