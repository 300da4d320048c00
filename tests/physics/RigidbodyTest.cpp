/*
 * Checks how bodies move, rest, sleep and wake. Most tests place crates, step long enough for them
 * to settle, change one thing and step again, then compare heights, speeds or the world's counts
 * of sleeping and awake bodies with values worked out by hand. Tests that loop over cases in one
 * engine remove their objects at the end of each, so one case can't touch the next. Several tests
 * lean on the fixed step of 0.02 s, so changing it would shift their numbers.
 */
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "tests/physics/PhysicsTestUtil.h"

using namespace engine;
using physicstest::ContactLog;

namespace {

class Bodies : public physicstest::PhysicsTest {
 public:
  // A unit box with a default Rigidbody: mass 1, affected by gravity, at rest on the ground with
  // its centre at y = 0.5.
  GameObject* crate(const glm::vec3& pos, const std::string& name = "crate") {
    GameObject* g = box(name, pos);
    g->addComponent<Rigidbody>();
    return g;
  }
  float y(GameObject* g) { return g->transform()->position().y; }
};

TEST_F(Bodies, ColliderShapeFollowsScaleAndCenter) {
  struct Case {
    const char* name;
    glm::vec3 scale;
    glm::vec3 center;
    bool sphereShape;
    float restY;  // height of the object's origin once it rests on the ground
  };
  // The resting height is half the scaled size less the scaled centre offset. The box with its
  // pivot at the base gives 0.5 - 0.5 = 0, and the sphere scaled by 3 along one axis gives 0.5 * 3
  // = 1.5.
  const Case cases[] = {
      {"unit box", glm::vec3(1.0f), glm::vec3(0.0f), false, 0.5f},
      {"box scaled by 2", glm::vec3(2.0f), glm::vec3(0.0f), false, 1.0f},
      {"flat box", glm::vec3(3.0f, 0.5f, 3.0f), glm::vec3(0.0f), false, 0.25f},
      {"box with its pivot at the base", glm::vec3(1.0f), glm::vec3(0.0f, 0.5f, 0.0f), false, 0.0f},
      {"sphere", glm::vec3(1.0f), glm::vec3(0.0f), true, 0.5f},
      {"sphere takes the largest axis", glm::vec3(1.0f, 3.0f, 1.0f), glm::vec3(0.0f), true, 1.5f},
  };
  ground();
  // Six objects 6 apart run from x = -15 to 15, within the ground's half width of 20 and too far
  // apart to touch.
  float x = -15.0f;
  // The pointers stay valid because the cases are a fixed array that outlives this list.
  std::vector<std::pair<const Case*, GameObject*>> made;
  for (const Case& c : cases) {
    GameObject* g = GameObject::create(c.name);
    g->transform()->setPosition(glm::vec3(x, 3.0f, 0.0f));
    g->transform()->setLocalScale(c.scale);
    if (c.sphereShape) {
      g->addComponent<SphereCollider>()->setCenter(c.center);
    } else {
      g->addComponent<BoxCollider>()->setCenter(c.center);
    }
    g->addComponent<Rigidbody>();
    made.push_back({&c, g});
    x += 6.0f;
  }
  // Four seconds: enough to fall from y = 3, settle and go to sleep.
  steps(200);
  for (auto [c, g] : made) {
    EXPECT_NEAR(y(g), c->restY, 0.03f) << c->name;
    EXPECT_TRUE(g->getComponent<Rigidbody>()->isSleeping()) << c->name;
  }
}

TEST_F(Bodies, RestingBodiesSleepAndWake) {
  ground();
  std::vector<GameObject*> crates;
  // Two units apart: a woken crate also wakes sleepers it touches, and these touch nothing.
  for (int i = 0; i < 20; ++i) crates.push_back(crate(glm::vec3(-19.0f + 2.0f * i, 0.6f, 0.0f)));
  steps(200);
  EXPECT_EQ(world().stats().sleepingBodies, 20);
  EXPECT_EQ(world().stats().awakeBodies, 0);
  for (GameObject* c : crates) EXPECT_NEAR(y(c), 0.5f, 0.02f);

  // Each way of waking a single body: the others keep sleeping.
  struct Case {
    const char* name;
    std::function<void(GameObject*)> wake;
  };
  // With mass 1, the force gives 400 * 0.02 = 8 units per second in the one step it lasts, and the
  // velocity and impulse cases give 4. Each lifts the crate clear of the 0.55 checked below.
  const Case cases[] = {
      {"force", [](GameObject* g) { g->getComponent<Rigidbody>()->addForce(glm::vec3(0.0f, 400.0f, 0.0f)); }},
      {"velocity",
       [](GameObject* g) { g->getComponent<Rigidbody>()->setVelocity(glm::vec3(0.0f, 4.0f, 0.0f)); }},
      {"impulse",
       [](GameObject* g) {
         g->getComponent<Rigidbody>()->addForce(glm::vec3(0.0f, 4.0f, 0.0f), ForceMode::Impulse);
       }},
      {"move",
       [](GameObject* g) { g->transform()->setPosition(g->transform()->position() + glm::vec3(0, 2, 0)); }},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].name);
    // Crates 0, 4, 8 and 12, so each case wakes one that has not been disturbed before.
    GameObject* g = crates[i * 4];
    cases[i].wake(g);
    steps(5);
    EXPECT_FALSE(g->getComponent<Rigidbody>()->isSleeping());
    EXPECT_GT(y(g), 0.55f);
    // Exactly one awake body shows that the waking didn't spread to the neighbours.
    EXPECT_EQ(world().stats().awakeBodies, 1);
    // Five seconds, long enough to come down and fall asleep again, so the next case also starts
    // with every crate at rest.
    steps(250);
    EXPECT_NEAR(y(g), 0.5f, 0.02f) << "back at rest";
    EXPECT_TRUE(g->getComponent<Rigidbody>()->isSleeping());
  }
}

TEST_F(Bodies, SleepCommandKeepsNewBodiesOutOfTheSimulation) {
  ground();
  GameObject* g = crate(glm::vec3(0.0f, 0.5f, 0.0f));
  // Sleep is asked for before the first step, and the component must report it at once as well as
  // carry it into the world.
  g->getComponent<Rigidbody>()->sleep();
  EXPECT_TRUE(g->getComponent<Rigidbody>()->isSleeping());
  steps(1);
  EXPECT_EQ(world().stats().sleepingBodies, 1);
  EXPECT_EQ(world().stats().awakeBodies, 0);
  g->getComponent<Rigidbody>()->wakeUp();
  // The counts describe the last step, so waking shows in them only after another one.
  steps(1);
  EXPECT_EQ(world().stats().awakeBodies, 1);
}

TEST_F(Bodies, LayerChangeLetsARestingBodyFallThroughTheGround) {
  PhysicsLayers::define(8, "Ground");
  PhysicsLayers::define(9, "Falling");
  PhysicsLayers::define(10, "Held");
  // Only the pair 8 and 9 is switched off, so a crate on layer 10 or on the default layer still
  // stands on the ground.
  PhysicsLayers::setCollision(8, 9, false);
  struct Case {
    const char* layer;
    bool falls;
  };
  for (Case c : {Case{"Falling", true}, Case{"Held", false}, Case{"Default", false}}) {
    SCOPED_TRACE(c.layer);
    GameObject* floor = ground(8);
    GameObject* g = crate(glm::vec3(0.0f, 0.5f, 0.0f));
    steps(150);
    // The layer has to change under a sleeping body: one that stayed asleep would hang in place
    // even though nothing holds it any more.
    ASSERT_TRUE(g->getComponent<Rigidbody>()->isSleeping());
    g->setLayer(PhysicsLayers::nameToLayer(c.layer));
    steps(50);
    if (c.falls) {
      // One second of free fall is about 4.9 units, which takes the crate from 0.5 to about -4.4.
      EXPECT_LT(y(g), -3.0f);
    } else {
      EXPECT_NEAR(y(g), 0.5f, 0.02f);
      // The layer change may wake the crate even where the ground still holds it, so it gets time
      // to fall asleep again.
      steps(100);
      EXPECT_TRUE(g->getComponent<Rigidbody>()->isSleeping()) << "rests again";
    }
    e.destroyImmediate(g);
    e.destroyImmediate(floor);
  }
}

// The city's swallow: a trigger moves what it touches to a layer that passes through the ground.
TEST_F(Bodies, TriggerCallbackSwallowsARestingBody) {
  PhysicsLayers::define(8, "Ground");
  PhysicsLayers::define(9, "Falling");
  PhysicsLayers::setCollision(8, 9, false);
  ground(8);
  GameObject* g = crate(glm::vec3(0.0f, 0.5f, 0.0f), "prop");
  // The prop never moves by itself, so only the hole reaching it can start the fall.
  g->getComponent<Rigidbody>()->sleep();
  GameObject* hole = sphere("hole", glm::vec3(5.0f, 0.0f, 0.0f), 1.0f, true);
  ContactLog* hl = log(hole);
  // The layer is changed from inside the contact callback, so the world must cope with a filter
  // that changes while contacts are being reported.
  hl->onEnter = [](Collider& other) {
    if (other.gameObject()->name() == "prop") other.gameObject()->setLayer(9);
  };
  steps(10);
  // The hole's edge is still at x = 4 and the prop ends at 0.5, so nothing may have happened yet.
  EXPECT_NEAR(y(g), 0.5f, 1e-4f);
  for (int i = 0; i < 10; ++i) {
    // Moves the hole by half a unit per step, from x = 5 to 0.5, where it overlaps the prop well.
    // The overlap lasts several steps but must be reported as one enter.
    hole->transform()->setPosition(glm::vec3(5.0f - 0.5f * i, 0.0f, 0.0f));
    steps(1);
  }
  EXPECT_EQ(count("hole:enter:prop"), 1);
  steps(60);
  // In 60 steps, 1.2 s, a free fall covers about 7 units, which also takes the prop out of the
  // hole and brings the single exit.
  EXPECT_LT(y(g), -5.0f);
  EXPECT_EQ(count("hole:exit:prop"), 1);
}

// Bodies that touch are one island: a crate resting on a crate that something keeps awake stays
// awake too, and the two fall asleep together once that stops.
TEST_F(Bodies, TouchingBodiesSleepAsOneIsland) {
  ground();
  Rigidbody* bottom = crate(glm::vec3(0.0f, 0.5f, 0.0f), "bottom")->getComponent<Rigidbody>();
  Rigidbody* top = crate(glm::vec3(0.0f, 1.5f, 0.0f), "top")->getComponent<Rigidbody>();
  // The control: it touches neither of the others, so it must fall asleep while they stay awake.
  Rigidbody* lone = crate(glm::vec3(4.0f, 0.5f, 0.0f), "lone")->getComponent<Rigidbody>();
  for (int i = 0; i < 200; ++i) {
    bottom->addForce(glm::vec3(0.01f, 0.0f, 0.0f));  // far too weak to move it; it keeps it awake
    steps(1);
  }
  EXPECT_TRUE(lone->isSleeping());
  EXPECT_FALSE(bottom->isSleeping());
  EXPECT_FALSE(top->isSleeping()) << "its support is awake";
  // Three seconds without the push let both crates fall asleep.
  steps(150);
  EXPECT_TRUE(bottom->isSleeping());
  EXPECT_TRUE(top->isSleeping());
  EXPECT_NEAR(top->transform()->position().y, 1.5f, 0.03f);
}

// The solver stops early once its passes no longer change anything that matters: a tall stack still
// settles at its height (a full run of passes leaves the top crate 1 cm low; stopping too early
// doubles that) and sleeps. The lateral bound is the drift of such a stack with every pass made.
TEST_F(Bodies, ATallStackSettlesAndSleeps) {
  ground();
  std::vector<GameObject*> stack;
  // Crates start 0.02 above the ground and 0.02 apart, so the stack has to close its gaps and come
  // to rest instead of starting in its final pose.
  for (int i = 0; i < 8; ++i)
    stack.push_back(crate(glm::vec3(0.0f, 0.52f + 1.02f * static_cast<float>(i), 0.0f)));
  steps(400);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const glm::vec3 p = stack[static_cast<std::size_t>(i)]->transform()->position();
    // Crate i should end at 0.5 + i, so the top one belongs at 7.5. The tolerance lies between the
    // 1 cm of a full run and the 2 cm of one that stops too early.
    EXPECT_NEAR(p.y, 0.5f + static_cast<float>(i), 0.015f);
    EXPECT_NEAR(p.x, 0.0f, 0.06f);
    EXPECT_NEAR(p.z, 0.0f, 0.06f);
    EXPECT_TRUE(stack[static_cast<std::size_t>(i)]->getComponent<Rigidbody>()->isSleeping());
  }
}

TEST_F(Bodies, SleepersLoseTheirSupport) {
  PhysicsLayers::define(9, "Falling");
  // Layer 9 ignores layer 0, where both the ground and the top crate are, so a bottom crate moved
  // to it drops away from under the top one.
  PhysicsLayers::setCollision(0, 9, false);
  struct Case {
    const char* name;
    // Takes the fixture as well, because destroying an object goes through its engine.
    std::function<void(Bodies&, GameObject* bottom)> remove;
  };
  const Case cases[] = {
      {"destroyed", [](Bodies& t, GameObject* b) { t.e.destroy(b); }},
      {"deactivated", [](Bodies&, GameObject* b) { b->setActive(false); }},
      {"falls through the ground", [](Bodies&, GameObject* b) { b->setLayer(9); }},
      {"moved away", [](Bodies&, GameObject* b) { b->transform()->setPosition(glm::vec3(10, 0.5f, 0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* floor = ground();
    GameObject* bottom = crate(glm::vec3(0.0f, 0.5f, 0.0f), "bottom");
    GameObject* top = crate(glm::vec3(0.0f, 1.5f, 0.0f), "top");
    steps(150);
    // The top crate must be asleep before its support goes; an awake one would fall anyway and
    // prove nothing.
    ASSERT_TRUE(top->getComponent<Rigidbody>()->isSleeping());
    ASSERT_NEAR(y(top), 1.5f, 0.03f);
    // One case destroys the bottom crate, which leaves this handle empty. The cleanup below then
    // skips it, where a plain pointer would dangle.
    Handle<GameObject> keep(bottom);
    c.remove(*this, bottom);
    // A fall of 1 unit takes about 0.45 s, so 1.2 s leaves time to land and settle.
    steps(60);
    EXPECT_NEAR(y(top), 0.5f, 0.03f) << "the top crate lands on the ground";
    e.destroyImmediate(top);
    if (keep) e.destroyImmediate(keep.get());
    e.destroyImmediate(floor);
  }
}

TEST_F(Bodies, ReloadedSceneKeepsItsSleepersAsleep) {
  // The scene is built by this function on each load, so the reload makes five fresh crates in the
  // very places of the old ones, put to sleep before they are ever simulated.
  e.scenes().addScene("yard", [this] {
    ground();
    for (int i = 0; i < 5; ++i) crate(glm::vec3(2.0f * i, 0.5f, 0.0f))->getComponent<Rigidbody>()->sleep();
  });
  e.scenes().loadNow("yard");
  steps(2);
  ASSERT_EQ(world().stats().sleepingBodies, 5);
  // The old props vanish where the new ones are placed: that must not wake the new ones.
  e.scenes().loadScene("yard");
  steps(3);
  // Five and not ten: the old crates are gone from the count and the new ones slept through the
  // swap.
  EXPECT_EQ(world().stats().sleepingBodies, 5);
  EXPECT_EQ(world().stats().awakeBodies, 0);
}

TEST_F(Bodies, MovedCollidersPushSleepingBodies) {
  struct Case {
    const char* name;
    bool kinematicBody;
  };
  for (Case c : {Case{"kinematic body", true}, Case{"static collider moved by its Transform", false}}) {
    SCOPED_TRACE(c.name);
    GameObject* floor = ground();
    GameObject* g = crate(glm::vec3(0.0f, 0.5f, 0.0f));
    // The crate sleeps when the pusher arrives, so the contact has to wake it before it can be
    // moved.
    g->getComponent<Rigidbody>()->sleep();
    GameObject* pusher = box("pusher", glm::vec3(-3.0f, 0.5f, 0.0f));
    if (c.kinematicBody) pusher->addComponent<Rigidbody>()->setKinematic(true);
    steps(2);
    for (int i = 1; i <= 60; ++i) {
      // 0.05 per step is 2.5 units per second. The front starts at x = -2.5 and meets the crate's
      // side at -0.5 after 40 steps, and the last 20 push it 1 unit further.
      pusher->transform()->setPosition(glm::vec3(-3.0f + i * 0.05f, 0.5f, 0.0f));
      steps(1);
    }
    // The pusher's front reached x = 0.5; the crate was shoved ahead of it.
    EXPECT_GT(g->transform()->position().x, 0.9f);
    // The pusher ends where its Transform was put, at -3 + 60 * 0.05 = 0, for a kinematic body and
    // for a static collider alike.
    EXPECT_NEAR(pusher->transform()->position().x, 0.0f, 1e-4f) << "nothing pushes back";
    e.destroyImmediate(g);
    e.destroyImmediate(pusher);
    e.destroyImmediate(floor);
  }
}

TEST_F(Bodies, ConstraintsFreezeAxes) {
  using C = RigidbodyConstraints;
  struct Case {
    const char* name;
    C constraints;
    glm::vec3 moved;  // 1 where the position must change
    bool turns;
  };
  const Case cases[] = {
      {"none", C::None, glm::vec3(1, 1, 1), true},
      {"freeze x", C::FreezePositionX, glm::vec3(0, 1, 1), true},
      {"freeze y and z", C::FreezePositionY | C::FreezePositionZ, glm::vec3(1, 0, 0), true},
      {"freeze position", C::FreezePosition, glm::vec3(0, 0, 0), true},
      {"freeze rotation", C::FreezeRotation, glm::vec3(1, 1, 1), false},
      {"freeze all", C::FreezeAll, glm::vec3(0, 0, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* g = crate(glm::vec3(0.0f));
    auto* rb = g->getComponent<Rigidbody>();
    // With no gravity and no ground, the set velocities alone decide where the crate goes. The
    // angular drag is removed so that the turn can be worked out exactly.
    rb->setUseGravity(false);
    rb->setAngularDrag(0.0f);
    rb->setConstraints(c.constraints);
    rb->setVelocity(glm::vec3(1.0f, 1.0f, 1.0f));
    rb->setAngularVelocity(glm::vec3(0.0f, 3.0f, 0.0f));
    // Half a second: 1 unit per second moves a free axis by 0.5, and 3 radians per second turn the
    // crate by 1.5.
    steps(25);
    glm::vec3 p = g->transform()->position();
    for (int axis = 0; axis < 3; ++axis) {
      if (c.moved[axis] > 0.0f)
        EXPECT_NEAR(p[axis], 0.5f, 0.01f) << "axis " << axis;
      else
        EXPECT_NEAR(p[axis], 0.0f, 1e-5f) << "axis " << axis;
    }
    float angle = glm::angle(g->transform()->rotation());
    if (c.turns)
      EXPECT_NEAR(angle, 1.5f, 0.02f);
    else
      EXPECT_NEAR(angle, 0.0f, 1e-5f);
    e.destroyImmediate(g);
  }
}

TEST_F(Bodies, ForceModes) {
  struct Case {
    ForceMode mode;
    float mass;
    glm::vec3 push;
    float expectedSpeed;  // after one step
  };
  // Acceleration gives 50 * 0.02 = 1 whatever the mass, Impulse gives 3 / 2 = 1.5, and
  // VelocityChange adds 3 directly. A mass of 2 keeps the modes that divide by it apart from those
  // that don't.
  const Case cases[] = {
      {ForceMode::Force, 2.0f, glm::vec3(100.0f, 0, 0), 1.0f},  // 100 N / 2 kg * 0.02 s
      {ForceMode::Acceleration, 2.0f, glm::vec3(50.0f, 0, 0), 1.0f},
      {ForceMode::Impulse, 2.0f, glm::vec3(3.0f, 0, 0), 1.5f},
      {ForceMode::VelocityChange, 2.0f, glm::vec3(3.0f, 0, 0), 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameObject* g = crate(glm::vec3(0.0f));
    auto* rb = g->getComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setMass(c.mass);
    rb->setAngularDrag(0.0f);
    // The body takes part in one step first, so the push acts on one that is already simulated.
    steps(1);
    rb->addForce(c.push, c.mode);
    steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f);
    // A second step with no new push: a force that was kept would add to the speed again.
    steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f) << "a force lasts one step";
    e.destroyImmediate(g);
  }
}

TEST_F(Bodies, DragSlowsAsPerStepFactor) {
  GameObject* g = crate(glm::vec3(0.0f));
  auto* rb = g->getComponent<Rigidbody>();
  rb->setUseGravity(false);
  rb->setDrag(5.0f);
  rb->setVelocity(glm::vec3(10.0f, 0.0f, 0.0f));
  EXPECT_EQ(rb->velocity(), glm::vec3(10.0f, 0.0f, 0.0f)) << "a set velocity reads back before the step";
  // Ten steps leave 10 * 0.9 ^ 10, about 3.49.
  steps(10);
  // (1 - 5 * 0.02) ^ 10 of the speed is left.
  EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(0.9f, 10.0f), 0.05f);
}

TEST_F(Bodies, KinematicSwitchHandsTheBodyToGravity) {
  GameObject* g = crate(glm::vec3(0.0f, 5.0f, 0.0f));
  auto* rb = g->getComponent<Rigidbody>();
  rb->setKinematic(true);
  steps(20);
  // A kinematic body isn't moved by gravity, so it is still at its starting height after 0.4 s.
  EXPECT_FLOAT_EQ(y(g), 5.0f);
  rb->setKinematic(false);
  steps(20);
  // Free fall from rest for 0.4 s covers about 0.78. The tolerance leaves room for motion that is
  // worked out in steps.
  EXPECT_NEAR(y(g), 5.0f - 0.5f * 9.81f * 0.4f * 0.4f, 0.05f);
}

TEST_F(Bodies, RejectsBadInputAndKeepsWorking) {
  GameObject* g = crate(glm::vec3(0.0f));
  auto* rb = g->getComponent<Rigidbody>();
  rb->setMass(-1.0f);
  // The refused mass leaves the default of 1 in place.
  EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
  EXPECT_TRUE(Log::contains("mass must be a positive number"));
  rb->setVelocity(glm::vec3(NAN, 0.0f, 0.0f));
  EXPECT_TRUE(Log::contains("not finite"));
  g->getComponent<BoxCollider>()->setSize(glm::vec3(INFINITY));
  // The infinite size is refused as a whole and the old one stays.
  EXPECT_EQ(g->getComponent<BoxCollider>()->size(), glm::vec3(1.0f));
  g->setLayer(40);
  // The step runs with the bad layer set, and the message about it is looked for only afterwards.
  steps(5);
  EXPECT_TRUE(Log::contains("outside 0..31"));
  // This would also fail if the velocity that is not a number had got through, because a
  // comparison with such a value is false.
  EXPECT_LT(y(g), 0.0f) << "still simulated, as layer 0";
  g->addComponent<Rigidbody>();
  EXPECT_TRUE(Log::contains("second Rigidbody"));
  // One more step shows that the world still runs after the second Rigidbody was asked for.
  steps(1);
}

}  // namespace
