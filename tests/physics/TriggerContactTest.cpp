#include <map>
#include <set>

#include "tests/physics/PhysicsTestUtil.h"

using namespace engine;
using physicstest::ContactLog;

namespace {

class TriggerContacts : public physicstest::PhysicsTest {
 public:
  // Sweeps a trigger sphere of radius 0.5 along x from -3.05 to 2.95 in steps of 0.3, one physics
  // step per position. Against a unit box or a sphere of radius 0.5 at the origin, it overlaps at
  // the seven positions from -0.95 to 0.85.
  void sweep(GameObject* probe) {
    for (int k = 0; k <= 20; ++k) {
      probe->transform()->setPosition(glm::vec3(-3.05f + 0.3f * static_cast<float>(k), 0.0f, 0.0f));
      steps(1);
    }
  }
  std::vector<std::string> expected(const std::string& self, const std::string& other) {
    std::vector<std::string> j{self + ":enter:" + other};
    for (int i = 0; i < 6; ++i) j.push_back(self + ":stay:" + other);
    j.push_back(self + ":exit:" + other);
    return j;
  }
  std::vector<std::string> of(const std::string& self) {
    std::vector<std::string> out;
    for (const auto& s : journal)
      if (s.rfind(self + ":", 0) == 0) out.push_back(s);
    return out;
  }
};

TEST_F(TriggerContacts, EnterStayExitReachBothObjects) {
  struct Case {
    const char* name;
    std::function<GameObject*(TriggerContacts&)> target;
  };
  const Case cases[] = {
      {"static box", [](TriggerContacts& t) { return t.box("target", glm::vec3(0.0f)); }},
      {"dynamic body",
       [](TriggerContacts& t) {
         GameObject* g = t.box("target", glm::vec3(0.0f));
         g->addComponent<Rigidbody>()->setUseGravity(false);
         return g;
       }},
      {"sleeping body",
       [](TriggerContacts& t) {
         GameObject* g = t.box("target", glm::vec3(0.0f));
         g->addComponent<Rigidbody>()->sleep();
         return g;
       }},
      {"kinematic body",
       [](TriggerContacts& t) {
         GameObject* g = t.box("target", glm::vec3(0.0f));
         g->addComponent<Rigidbody>()->setKinematic(true);
         return g;
       }},
      {"trigger", [](TriggerContacts& t) { return t.sphere("target", glm::vec3(0.0f), 0.5f, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    GameObject* target = c.target(*this);
    log(target);
    GameObject* probe = sphere("probe", glm::vec3(-3.05f, 0.0f, 0.0f), 0.5f, true);
    log(probe);
    sweep(probe);
    EXPECT_EQ(of("probe"), expected("probe", "target"));
    EXPECT_EQ(of("target"), expected("target", "probe"));
    EXPECT_NEAR(target->transform()->position().x, 0.0f, 1e-4f) << "a trigger never pushes";
    e.destroyImmediate(probe);
    e.destroyImmediate(target);
  }
}

TEST_F(TriggerContacts, EveryEnabledComponentOfBothObjectsIsCalled) {
  GameObject* target = box("target", glm::vec3(0.0f));
  ContactLog* first = log(target);
  ContactLog* second = log(target);
  ContactLog* disabled = log(target);
  disabled->setEnabled(false);
  GameObject* probe = sphere("probe", glm::vec3(0.0f), 0.5f, true);
  log(probe);
  steps(1);
  EXPECT_EQ(count("target:enter:probe"), 2);
  EXPECT_EQ(count("probe:enter:target"), 1);
  EXPECT_EQ(first->last, probe->getComponent<SphereCollider>());
  EXPECT_EQ(second->last, probe->getComponent<SphereCollider>());
  EXPECT_EQ(disabled->last, nullptr);
}

// Components that override some contact hooks, or none, writing "part:<hook>" into a journal.
struct Part : Component {
  explicit Part(std::vector<std::string>* j) : journal(j) {}
  void note(const char* what) { journal->push_back(std::string("part:") + what); }
  std::vector<std::string>* journal;
};
struct Quiet : Part {
  using Part::Part;
};
struct Enters : Part {
  using Part::Part;
  void onTriggerEnter(Collider&) override { note("enter"); }
};
struct Stays : Part {
  using Part::Part;
  void onTriggerStay(Collider&) override { note("stay"); }
};
struct Exits : Part {
  using Part::Part;
  void onTriggerExit(Collider&) override { note("exit"); }
};
struct EntersAndExits : Enters {
  using Enters::Enters;
  void onTriggerExit(Collider&) override { note("exit"); }
};

// A component with only some of the hooks gets exactly those, in their place among the calls to
// the object's other components, whether the contact ends by leaving or by the other's destruction.
TEST_F(TriggerContacts, ComponentsGetJustTheHooksTheyOverride) {
  struct Case {
    const char* name;
    std::function<Part*(GameObject*, std::vector<std::string>*)> add;
    const char* hooks;  // the hooks the part overrides
  };
  const Case cases[] = {
      {"none", [](GameObject* g, auto* j) { return g->addComponent<Quiet>(j); }, ""},
      {"enter", [](GameObject* g, auto* j) { return g->addComponent<Enters>(j); }, "enter"},
      {"stay", [](GameObject* g, auto* j) { return g->addComponent<Stays>(j); }, "stay"},
      {"exit", [](GameObject* g, auto* j) { return g->addComponent<Exits>(j); }, "exit"},
      {"enter and exit", [](GameObject* g, auto* j) { return g->addComponent<EntersAndExits>(j); },
       "enter exit"},
  };
  for (bool destroyProbe : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (destroyProbe ? ", probe destroyed" : ", probe leaves"));
      journal.clear();
      GameObject* target = box("target", glm::vec3(0.0f));
      target->addComponent<Quiet>(&journal);
      c.add(target, &journal);
      log(target);
      GameObject* probe = sphere("probe", glm::vec3(0.0f), 0.5f, true);
      probe->addComponent<Quiet>(&journal);
      steps(3);
      if (destroyProbe)
        e.destroyImmediate(probe);
      else
        probe->transform()->setPosition(glm::vec3(5.0f, 0.0f, 0.0f));
      steps(2);
      std::vector<std::string> want;
      for (std::string hook : {"enter", "stay", "stay", "exit"}) {
        if ((std::string(" ") + c.hooks + " ").find(" " + hook + " ") != std::string::npos)
          want.push_back("part:" + hook);
        want.push_back("target:" + hook + ":probe");
      }
      EXPECT_EQ(journal, want);
      if (!destroyProbe) e.destroyImmediate(probe);
      e.destroyImmediate(target);
    }
  }
}

// Which components want a contact's events is asked at each delivery: a listener added to a pair
// nobody listened to, or enabled again, gets the events from then on.
TEST_F(TriggerContacts, ListenersAddedOrEnabledLaterGetTheEvents) {
  GameObject* target = box("target", glm::vec3(0.0f));
  target->addComponent<Quiet>(&journal);
  GameObject* probe = sphere("probe", glm::vec3(0.0f), 0.5f, true);
  probe->addComponent<Quiet>(&journal);
  steps(3);
  EXPECT_TRUE(journal.empty());
  ContactLog* late = log(target);
  steps(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"target:stay:probe"}));
  journal.clear();
  late->setEnabled(false);
  steps(1);
  EXPECT_TRUE(journal.empty());
  late->setEnabled(true);
  log(probe);
  steps(1);
  probe->setActive(false);
  steps(1);
  probe->setActive(true);
  steps(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"target:stay:probe", "probe:stay:target", "target:exit:probe",
                                               "target:enter:probe", "probe:enter:target"}))
      << "a deactivated object gets no exit; back again, both sides enter";
}

// A switched-off component is never called, so whether it listens is judged by its class: one of a
// class that listens is heard from as soon as it is back on, even beside one of a base class that
// was seen not to listen, and with nothing made in between.
TEST_F(TriggerContacts, SwitchedOffListenerIsHeardWhenBackOn) {
  struct Mute : Component {};
  struct Loud : Mute {
    void onTriggerStay(Collider&) override { ++stays; }
    int stays = 0;
  };
  GameObject* target = box("target", glm::vec3(0.0f));
  target->addComponent<Mute>();
  Loud* loud = target->addComponent<Loud>();
  loud->setEnabled(false);
  sphere("probe", glm::vec3(0.0f), 0.5f, true);
  steps(3);
  EXPECT_EQ(loud->stays, 0);
  loud->setEnabled(true);
  steps(2);
  EXPECT_EQ(loud->stays, 2);
}

TEST_F(TriggerContacts, TriggerSeesRestingBodiesWithoutWakingThem) {
  // A trigger resting on resting bodies keeps reporting them, with the bodies out of the simulation.
  ground();
  GameObject* zone = box("zone", glm::vec3(0.0f, 0.4f, 0.0f), glm::vec3(6.0f, 1.0f, 6.0f), true);
  log(zone);
  for (int i = 0; i < 4; ++i) {
    GameObject* b = box("crate", glm::vec3(-1.5f + i, 0.5f, 0.0f), glm::vec3(0.8f));
    b->addComponent<Rigidbody>();
  }
  steps(200);  // long enough to settle and fall asleep
  PhysicsWorld::Stats s = world().stats();
  EXPECT_EQ(s.awakeBodies, 0);
  EXPECT_EQ(s.sleepingBodies, 4);
  journal.clear();
  steps(10);
  EXPECT_EQ(count("zone:stay:crate"), 40);
  EXPECT_EQ(count("zone:stay:ground"), 10) << "the zone reaches into the ground";
  EXPECT_EQ(world().stats().awakeBodies, 0) << "being reported does not wake a body";
}

TEST_F(TriggerContacts, CompoundBodyReportsTheChildThatTouches) {
  GameObject* cart = GameObject::create("cart");
  cart->transform()->setPosition(glm::vec3(0.0f, 0.0f, 0.0f));
  auto* left = cart->addComponent<BoxCollider>();
  left->setCenter(glm::vec3(-2.0f, 0.0f, 0.0f));
  auto* right = cart->addComponent<BoxCollider>();
  right->setCenter(glm::vec3(2.0f, 0.0f, 0.0f));
  cart->addComponent<Rigidbody>()->setUseGravity(false);
  GameObject* probe = sphere("probe", glm::vec3(2.0f, 0.8f, 0.0f), 0.5f, true);
  ContactLog* seen = log(probe);
  steps(1);
  EXPECT_EQ(count("probe:enter:cart"), 1);
  EXPECT_EQ(seen->last, right);
  probe->transform()->setPosition(glm::vec3(-2.0f, 0.8f, 0.0f));
  steps(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"probe:enter:cart", "probe:exit:cart", "probe:enter:cart"}))
      << "the exit from one child comes before the enter of the other";
  EXPECT_EQ(seen->last, left);
}

TEST_F(TriggerContacts, CollisionMatrixFiltersTriggerPairs) {
  PhysicsLayers::define(8, "Probe");
  PhysicsLayers::define(9, "Blocked");
  PhysicsLayers::define(10, "Seen");
  PhysicsLayers::setCollision(8, 9, false);
  GameObject* probe = sphere("probe", glm::vec3(0.0f), 0.5f, true);
  probe->setLayer(8);
  log(probe);
  GameObject* blocked = box("blocked", glm::vec3(0.0f));
  blocked->setLayer(9);
  GameObject* seen = box("seen", glm::vec3(0.0f));
  seen->setLayer(10);
  steps(3);
  EXPECT_EQ(count("probe:enter:seen"), 1);
  EXPECT_EQ(count("probe:enter:blocked"), 0);
  EXPECT_EQ(count("probe:stay:blocked"), 0);

  // A matrix change applies to pairs already touching, at the next step.
  PhysicsLayers::setCollision(8, 10, false);
  PhysicsLayers::setCollision(8, 9, true);
  steps(1);
  EXPECT_EQ(count("probe:exit:seen"), 1);
  EXPECT_EQ(count("probe:enter:blocked"), 1);
}

TEST_F(TriggerContacts, LayerChangeTakesEffectAtTheNextStep) {
  PhysicsLayers::define(8, "Probe");
  PhysicsLayers::define(9, "Hidden");
  PhysicsLayers::setCollision(8, 9, false);
  GameObject* probe = sphere("probe", glm::vec3(0.0f), 0.5f, true);
  probe->setLayer(8);
  log(probe);
  GameObject* target = box("target", glm::vec3(0.0f));
  steps(2);
  target->setLayer(9);
  EXPECT_EQ(count("probe:exit:target"), 0);
  steps(1);
  EXPECT_EQ(count("probe:exit:target"), 1);
  target->setLayer(0);
  steps(1);
  EXPECT_EQ(count("probe:enter:target"), 2);
}

TEST_F(TriggerContacts, ReenabledColliderStartsAFreshContact) {
  GameObject* probe = sphere("probe", glm::vec3(0.0f), 0.5f, true);
  log(probe);
  GameObject* target = box("target", glm::vec3(0.0f));
  steps(2);
  target->getComponent<BoxCollider>()->setEnabled(false);
  steps(1);
  target->getComponent<BoxCollider>()->setEnabled(true);
  steps(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"probe:enter:target", "probe:stay:target", "probe:exit:target",
                                               "probe:enter:target"}));
  // Disabled and enabled again between two steps, nothing ended.
  journal.clear();
  target->getComponent<BoxCollider>()->setEnabled(false);
  target->getComponent<BoxCollider>()->setEnabled(true);
  steps(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"probe:stay:target"}));
}

// What a contact callback may do to the world, and which exits follow.
TEST_F(TriggerContacts, CallbacksMayChangeTheWorld) {
  PhysicsLayers::define(9, "Hidden");
  PhysicsLayers::setCollision(0, 9, false);
  struct Case {
    const char* name;
    std::function<void(TriggerContacts&, GameObject& probe, Collider& other)> act;
    int probeExits, targetExits;
  };
  const Case cases[] = {
      {"disable the other collider", [](auto&, GameObject&, Collider& o) { o.setEnabled(false); }, 1, 1},
      {"deactivate the other object",
       [](auto&, GameObject&, Collider& o) { o.gameObject()->setActive(false); }, 1, 0},
      {"destroy the other object", [](auto& t, GameObject&, Collider& o) { t.e.destroy(o.gameObject()); }, 1,
       0},
      {"destroy the other object at once",
       [](auto& t, GameObject&, Collider& o) { t.e.destroyImmediate(o.gameObject()); }, 1, 0},
      {"destroy the other collider", [](auto& t, GameObject&, Collider& o) { t.e.destroy(&o); }, 1, 1},
      {"disable the own collider",
       [](auto&, GameObject& p, Collider&) { p.getComponent<SphereCollider>()->setEnabled(false); }, 1, 1},
      {"destroy the own object", [](auto& t, GameObject& p, Collider&) { t.e.destroy(&p); }, 0, 1},
      {"move the other away",
       [](auto&, GameObject&, Collider& o) { o.transform()->setPosition(glm::vec3(50.0f, 0.0f, 0.0f)); }, 1,
       1},
      {"move the other to a layer that does not meet",
       [](auto&, GameObject&, Collider& o) { o.gameObject()->setLayer(9); }, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    GameObject* target = box("target", glm::vec3(0.0f));
    log(target);
    Handle<GameObject> targetHandle(target);
    GameObject* probe = sphere("probe", glm::vec3(0.0f), 0.5f, true);
    Handle<GameObject> probeHandle(probe);
    ContactLog* probeLog = log(probe);
    // Two pairs in the same step, so the second is dispatched after the first one's action.
    GameObject* bystander = box("bystander", glm::vec3(0.3f, 0.0f, 0.0f), glm::vec3(0.4f));
    probeLog->onEnter = [this, &c, probe](Collider& other) {
      if (other.gameObject()->name() == "target") c.act(*this, *probe, other);
    };
    steps(4);
    EXPECT_EQ(count("probe:enter:target"), 1);
    EXPECT_EQ(count("probe:exit:target"), c.probeExits);
    EXPECT_EQ(count("target:exit:probe"), c.targetExits);
    EXPECT_EQ(count("probe:stay:target"), 0) << "nothing touches after the action";
    EXPECT_EQ(count("target:stay:probe"), 0);
    for (GameObject* g : {targetHandle.get(), probeHandle.get(), bystander})
      if (g) e.destroyImmediate(g);
    steps(1);
  }
}

// Hundreds of pairs begin and end in the same steps, in changing groups: every sensor must see each
// of its own contacts begin and end exactly as often as it moved onto and off its box.
TEST_F(TriggerContacts, ManyPairsBeginAndEndTogether) {
  struct Counter : Component {
    void onTriggerEnter(Collider&) override { ++enters; }
    void onTriggerStay(Collider&) override { ++stays; }
    void onTriggerExit(Collider&) override { ++exits; }
    int enters = 0, stays = 0, exits = 0;
  };
  const int n = 400;
  std::vector<GameObject*> sensors;
  std::vector<Counter*> counters;
  for (int i = 0; i < n; ++i) {
    glm::vec3 pos(2.0f * (i % 20), 0.0f, 2.0f * (i / 20));
    box("crate", pos);
    GameObject* s = sphere("sensor", pos, 0.3f, true);
    counters.push_back(s->addComponent<Counter>());
    sensors.push_back(s);
  }
  std::vector<int> on(n, 1), enters(n, 0), steps_(n, 0);
  for (int step = 0; step < 30; ++step) {
    for (int i = 0; i < n; ++i) {
      // Sensor i toggles every (i % 3 + 1) steps: the groups overlap in changing mixes.
      if (step % (i % 3 + 1) == 0) on[i] = !on[i];
      glm::vec3 p = sensors[i]->transform()->position();
      sensors[i]->transform()->setPosition(glm::vec3(p.x, on[i] ? 0.0f : 3.0f, p.z));
    }
    steps(1);
    for (int i = 0; i < n; ++i) {
      if (on[i] && (step == 0 || steps_[i] == 0)) ++enters[i];
      steps_[i] = on[i] ? steps_[i] + 1 : 0;
    }
  }
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(counters[i]->enters, enters[i]);
    EXPECT_EQ(counters[i]->exits, enters[i] - (on[i] ? 1 : 0));
  }
  EXPECT_EQ(world().stats().touchingPairs, static_cast<int>(std::count(on.begin(), on.end(), 1)));
}

TEST_F(TriggerContacts, DestroyingBetweenStepsStillDeliversTheExit) {
  GameObject* probe = sphere("probe", glm::vec3(0.0f), 0.5f, true);
  log(probe);
  GameObject* target = box("target", glm::vec3(0.0f));
  steps(2);
  e.destroy(target);  // freed at the end of this frame, before the next step could look
  steps(1);
  EXPECT_EQ(count("probe:exit:target"), 1);
  EXPECT_EQ(world().stats().touchingPairs, 0);
  steps(2);
  EXPECT_EQ(count("probe:exit:target"), 1);
}

TEST_F(TriggerContacts, KinematicAndStaticCollidersMovedByTheirTransform) {
  GameObject* zone = box("zone", glm::vec3(0.0f), glm::vec3(1.0f), true);
  log(zone);
  GameObject* lift = box("lift", glm::vec3(-5.2f, 0.0f, 0.0f));
  lift->addComponent<Rigidbody>()->setKinematic(true);
  GameObject* slab = box("slab", glm::vec3(0.0f, 0.0f, -5.2f));  // no body: a static collider
  steps(1);
  for (int i = 1; i <= 10; ++i) {
    lift->transform()->setPosition(glm::vec3(-5.2f + i * 0.5f, 0.0f, 0.0f));
    slab->transform()->setPosition(glm::vec3(0.0f, 0.0f, -5.2f + i * 0.5f));
    steps(1);
  }
  EXPECT_EQ(count("zone:enter:lift"), 1);
  EXPECT_EQ(count("zone:enter:slab"), 1);
  for (int i = 1; i <= 10; ++i) {
    lift->transform()->setPosition(glm::vec3(-0.2f + i * 0.5f, 0.0f, 0.0f));
    slab->transform()->setPosition(glm::vec3(0.0f, 0.0f, -0.2f + i * 0.5f));
    steps(1);
  }
  EXPECT_EQ(count("zone:exit:lift"), 1);
  EXPECT_EQ(count("zone:exit:slab"), 1);
}

TEST_F(TriggerContacts, TriggerFollowsTheBodyItRidesOn) {
  ground();
  GameObject* crate = box("crate", glm::vec3(0.0f, 5.0f, 0.0f));
  crate->addComponent<Rigidbody>();
  GameObject* sensor = sphere("sensor", glm::vec3(0.0f), 0.3f, true);
  sensor->transform()->setParent(crate->transform(), false);
  sensor->transform()->setLocalPosition(glm::vec3(0.0f, -0.6f, 0.0f));  // just under the crate
  log(sensor);
  steps(100);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
  EXPECT_EQ(count("sensor:enter:ground"), 1);
  EXPECT_EQ(count("sensor:exit:ground"), 0);
}

// Balls centred on children of a turning, moving parent (a ring of markers) are where the turn
// carries them: each meets the box it swings onto and leaves the one it swings off, and queries
// find them there.
TEST_F(TriggerContacts, CentredBallsOnATurningParentMeetWhatTheTurnBringsThemTo) {
  GameObject* rig = GameObject::create("rig");
  rig->transform()->setPosition(glm::vec3(10.0f, 0.0f, 0.0f));
  for (const char* name : {"east", "west"}) {
    GameObject* marker = sphere(name, glm::vec3(0.0f), 0.3f, true);
    marker->transform()->setParent(rig->transform(), false);
    marker->transform()->setLocalPosition(glm::vec3(name[0] == 'e' ? 2.0f : -2.0f, 0.0f, 0.0f));
    log(marker);
  }
  box("north", glm::vec3(10.0f, 0.0f, -2.0f), glm::vec3(0.5f));
  box("south", glm::vec3(10.0f, 0.0f, 2.0f), glm::vec3(0.5f));
  struct Turn {
    float yaw;  // degrees about y; +90 turns local +x to world -z
    const char* east;
    const char* west;
  };
  const Turn turns[] = {{0.0f, nullptr, nullptr},
                        {90.0f, "north", "south"},
                        {-90.0f, "south", "north"},
                        {45.0f, nullptr, nullptr}};
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.yaw);
    journal.clear();
    rig->transform()->setRotation(glm::angleAxis(glm::radians(t.yaw), glm::vec3(0, 1, 0)));
    steps(1);
    for (const auto& [name, meets] : {std::pair{"east", t.east}, std::pair{"west", t.west}}) {
      for (const char* other : {"north", "south"}) {
        const bool now = meets && std::string(meets) == other;
        const std::string pair = std::string(name) + ":" + (now ? "enter:" : "stay:") + other;
        EXPECT_EQ(count(pair), now ? 1 : 0) << pair;
      }
      const glm::vec3 at = engine::GameObject::find(name)->transform()->position();
      const auto found = world().overlapSphere(at, 0.01f, ~0u, true);
      EXPECT_EQ(std::count_if(found.begin(), found.end(),
                              [&](Collider* c) { return c->gameObject()->name() == name; }),
                1)
          << name;
    }
  }
  // The last turn left both boxes behind.
  EXPECT_EQ(count("east:exit:south"), 1);
  EXPECT_EQ(count("west:exit:north"), 1);
}

// A growing object of triggers (an opening with a marker on its ring, both scaled by the root)
// reaches colliders exactly when its shapes do, and leaves them as it shrinks back.
TEST_F(TriggerContacts, ScaledTriggersReachAndLeaveWhatTheirShapesDo) {
  GameObject* ring = sphere("ring", glm::vec3(0.0f), 0.5f, true);
  GameObject* mark = sphere("mark", glm::vec3(0.0f), 0.25f, true);
  mark->transform()->setParent(ring->transform(), false);
  mark->transform()->setLocalPosition(glm::vec3(0.0f, 0.0f, -1.0f));
  box("slab", glm::vec3(4.0f, 0.0f, 0.0f));  // ring reaches it at scale 7
  GameObject* crate = box("crate", glm::vec3(0.0f, 0.0f, -6.0f));
  crate->addComponent<Rigidbody>()->sleep();  // mark reaches it at scale 5.5 / 1.25 = 4.4
  std::vector<float> at;                      // the scale at every event, in order
  for (GameObject* g : {ring, mark}) {
    ContactLog* l = log(g);
    l->onEnter = l->onExit = [&](Collider&) { at.push_back(ring->transform()->localScale().x); };
  }
  auto scaleTo = [&](float s) {
    ring->transform()->setLocalScale(glm::vec3(s, 1.0f, s));
    steps(1);
  };
  for (int k = 10; k <= 80; ++k) scaleTo(0.1f * static_cast<float>(k));
  for (int k = 80; k >= 10; --k) scaleTo(0.1f * static_cast<float>(k));
  std::vector<std::string> events;
  for (const auto& s : journal)
    if (s.find(":stay:") == std::string::npos) events.push_back(s);
  EXPECT_EQ(events, (std::vector<std::string>{"mark:enter:crate", "ring:enter:slab", "ring:exit:slab",
                                              "mark:exit:crate"}));
  const float scales[] = {4.4f, 7.0f, 6.9f, 4.3f};  // enter at the first scale that reaches, exit at the
                                                    // first that no longer does
  ASSERT_EQ(at.size(), 4u);
  for (std::size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], scales[i], 0.06f) << i;
  EXPECT_NEAR(crate->transform()->position().z, -6.0f, 1e-4f) << "a trigger never pushes";
  EXPECT_GT(count("ring:stay:slab"), 0);
}

// A large sphere trigger moving over small colliders holds them whole for a while: every step in
// between is a stay, and the exit comes on the first step that no longer reaches them.
TEST_F(TriggerContacts, LargeTriggerKeepsWhatItHoldsWholeUntilItLeaves) {
  box("slab", glm::vec3(0.0f));  // x and z in -0.5..0.5: reached while |ball x| <= 3.5
  GameObject* crate = box("crate", glm::vec3(0.0f, 0.0f, 1.5f));
  crate->addComponent<Rigidbody>()->sleep();  // z in 1..2: reached while |x| <= 0.5 + sqrt(8)
  GameObject* ball = sphere("ball", glm::vec3(-6.1f, 0.0f, 0.0f), 3.0f, true);
  log(ball);
  std::vector<std::string> events;  // enters and exits with the sweep step they came at
  for (int k = 0; k <= 48; ++k) {
    ball->transform()->setPosition(glm::vec3(-6.1f + 0.25f * static_cast<float>(k), 0.0f, 0.0f));
    std::size_t before = journal.size();
    steps(1);
    for (std::size_t i = before; i < journal.size(); ++i)
      if (journal[i].find(":stay:") == std::string::npos)
        events.push_back(journal[i] + "@" + std::to_string(k));
  }
  EXPECT_EQ(events, (std::vector<std::string>{"ball:enter:slab@11", "ball:enter:crate@12",
                                              "ball:exit:crate@38", "ball:exit:slab@39"}));
  EXPECT_EQ(count("ball:stay:slab"), 27) << "a stay on every step from enter to exit";
  EXPECT_EQ(count("ball:stay:crate"), 25);
  EXPECT_NEAR(crate->transform()->position().z, 1.5f, 1e-4f);
}

// A trigger that creeps or grows by a little every step keeps its contact's state between tests
// only while it cannot have changed: the enter and the exit still come at the very step the ball
// reaches the unit box at the origin and the step it clears it.
TEST_F(TriggerContacts, CreepingOrGrowingTriggerMeetsAtTheStepItReaches) {
  struct Case {
    const char* name;
    std::function<glm::vec2(int)> pose;  // the ball's centre x and scale at step k
    int enter, exit;
  };
  const Case cases[] = {
      // Touching while -1 <= x <= 1.
      {"creeping across", [](int k) { return glm::vec2(-3.005f + 0.01f * static_cast<float>(k), 1.0f); }, 201,
       401},
      // At x = -2 touching from scale 3 on; it grows to 4.005 and shrinks again.
      {"growing and shrinking",
       [](int k) { return glm::vec2(-2.0f, 1.005f + 0.01f * static_cast<float>(k <= 300 ? k : 600 - k)); },
       200, 401},
      // Both at once: apart by 3.003 - 0.015 k; then it backs off by 0.03 a step while shrinking.
      {"creeping while growing",
       [](int k) {
         const float t = static_cast<float>(k <= 300 ? k : 600 - k);
         return glm::vec2(-4.003f + 0.01f * t + (k <= 300 ? 0.0f : -0.02f * static_cast<float>(k - 300)),
                          1.0f + 0.01f * t);
       },
       201, 343},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    GameObject* target = box("target", glm::vec3(0.0f));
    GameObject* probe = sphere("probe", glm::vec3(c.pose(0).x, 0.0f, 0.0f), 0.5f, true);
    log(probe);
    std::vector<std::string> events;
    for (int k = 0; k <= 600; ++k) {
      const glm::vec2 p = c.pose(k);
      probe->transform()->setPosition(glm::vec3(p.x, 0.0f, 0.0f));
      probe->transform()->setLocalScale(glm::vec3(p.y));
      std::size_t before = journal.size();
      steps(1);
      for (std::size_t i = before; i < journal.size(); ++i)
        if (journal[i].find(":stay:") == std::string::npos)
          events.push_back(journal[i] + "@" + std::to_string(k));
    }
    EXPECT_EQ(events, (std::vector<std::string>{"probe:enter:target@" + std::to_string(c.enter),
                                                "probe:exit:target@" + std::to_string(c.exit)}));
    EXPECT_EQ(count("probe:stay:target"), c.exit - c.enter - 1);
    e.destroyImmediate(probe);
    e.destroyImmediate(target);
  }
}

// Triggers wander over a field of boxes that come and go, one of them big enough to hold dozens
// of partners: after every step the contacts are exactly those the shapes make. Positions sit on a
// half-unit lattice where every ball is well inside or well clear of every box.
TEST_F(TriggerContacts, WanderingTriggersAmongBoxesThatComeAndGoMeetWhatTheyTouch) {
  std::uint32_t seed = 12345;
  const auto roll = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  std::map<std::string, GameObject*> boxes;
  int made = 0;
  const auto addBox = [&](int x, int z) {
    const std::string name = "b" + std::to_string(made++);
    boxes[name] = box(name, glm::vec3(static_cast<float>(x), 0.0f, static_cast<float>(z)), glm::vec3(0.4f));
  };
  for (int i = 0; i < 100; ++i) addBox(i % 10, i / 10);
  struct Probe {
    GameObject* go;
    float radius;  // clear of every distance the lattice allows by 0.1 or more
    glm::vec3 at;
  };
  PhysicsLayers::define(8, "Probe");
  PhysicsLayers::setCollision(8, 8, false);
  std::vector<Probe> probes;
  for (int k = 0; k < 7; ++k) {
    const float r = k == 0 ? 1.7f : 0.6f;
    const glm::vec3 at(0.5f * static_cast<float>(roll(19)), 0.0f, 0.5f * static_cast<float>(roll(19)));
    probes.push_back({sphere("t" + std::to_string(k), at, r, true), r, at});
    probes.back().go->setLayer(8);
    log(probes.back().go);
  }
  std::set<std::string> live;
  std::size_t read = 0;
  const auto readJournal = [&] {
    for (; read < journal.size(); ++read) {
      const std::string& j = journal[read];
      const std::size_t kind = j.find(':'), other = j.find(':', kind + 1);
      const std::string pair = j.substr(0, kind) + "-" + j.substr(other + 1);
      if (j.compare(kind, other - kind, ":enter") == 0) {
        EXPECT_TRUE(live.insert(pair).second) << pair;
      } else if (j.compare(kind, other - kind, ":exit") == 0) {
        EXPECT_EQ(live.erase(pair), 1u) << pair;
      }
    }
  };
  for (int step = 0; step < 150; ++step) {
    if (step % 10 == 9) {
      for (int i = 0; i < 6 && !boxes.empty(); ++i) {
        auto it = std::next(boxes.begin(), roll(static_cast<int>(boxes.size())));
        e.destroyImmediate(it->second);
        boxes.erase(it);
      }
      for (int i = 0; i < 6; ++i) addBox(roll(10), roll(10));
    }
    for (Probe& p : probes) {
      p.at += glm::vec3(0.5f * static_cast<float>(roll(3) - 1), 0.0f, 0.5f * static_cast<float>(roll(3) - 1));
      p.at = glm::clamp(p.at, glm::vec3(-1.0f, 0.0f, -1.0f), glm::vec3(10.0f, 0.0f, 10.0f));
      p.go->transform()->setPosition(p.at);
    }
    steps(1);
    readJournal();
    std::set<std::string> expected;
    for (const Probe& p : probes)
      for (const auto& [name, b] : boxes) {
        const glm::vec3 gap = glm::max(glm::abs(p.at - b->transform()->position()) - glm::vec3(0.2f), 0.0f);
        if (glm::length(gap) < p.radius) expected.insert(p.go->name() + "-" + name);
      }
    ASSERT_EQ(live, expected) << "step " << step;
  }
}

// Two sphere triggers that meet, moved in turn: what one of them learnt of the pair while it
// moved alone says nothing once the other one moves, however far the first had come before.
TEST_F(TriggerContacts, SphereTriggersMovedInTurnMeetWhereTheyTouch) {
  GameObject* a = sphere("a", glm::vec3(-50.0f, 0.0f, 0.0f), 0.5f, true);
  GameObject* b = sphere("b", glm::vec3(0.8f, 0.0f, 0.0f), 0.5f, true);
  log(a);
  steps(1);
  for (int k = 1; k <= 50; ++k) {  // a comes a long way, to touch b
    a->transform()->setPosition(glm::vec3(-50.0f + static_cast<float>(k), 0.0f, 0.0f));
    steps(1);
  }
  EXPECT_EQ(count("a:enter:b"), 1);
  a->transform()->setPosition(glm::vec3(-0.3f, 0.0f, 0.0f));  // a steps back: 0.1 apart
  steps(1);
  EXPECT_EQ(count("a:exit:b"), 1);
  b->transform()->setPosition(glm::vec3(0.5f, 0.0f, 0.0f));  // b comes 0.3 closer: they overlap
  steps(1);
  EXPECT_EQ(count("a:enter:b"), 2);
}

// Sphere triggers that all move and change size every step, at speeds from a crawl to a dash: after
// every step each pair touches exactly while their balls overlap, whichever of them moved and
// however far both came since their pair was last tested. Pairs within a hair of touching are
// not judged.
TEST_F(TriggerContacts, SphereTriggersMovingTogetherMeetWhileTheirBallsOverlap) {
  std::uint32_t seed = 777;
  const auto roll = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  struct Ball {
    GameObject* go;
    glm::vec3 at;
    float scale;
    float speed;
  };
  std::vector<Ball> balls;
  for (int k = 0; k < 8; ++k) {
    const glm::vec3 at(static_cast<float>(roll(9)), 0.0f, static_cast<float>(roll(9)));
    balls.push_back({sphere("s" + std::to_string(k), at, 0.5f, true), at,
                     1.0f + 0.25f * static_cast<float>(k % 4),
                     k < 3   ? 0.02f
                     : k < 6 ? 0.15f
                             : 0.6f});
    log(balls.back().go);
  }
  std::set<std::string> live;
  std::size_t read = 0;
  for (int step = 0; step < 300; ++step) {
    for (Ball& b : balls) {
      b.at += b.speed * glm::vec3(static_cast<float>(roll(3) - 1), 0.0f, static_cast<float>(roll(3) - 1));
      b.at = glm::clamp(b.at, glm::vec3(0.0f), glm::vec3(8.0f, 0.0f, 8.0f));
      b.scale = std::clamp(b.scale + 0.01f * static_cast<float>(roll(3) - 1), 0.5f, 3.0f);
      b.go->transform()->setPosition(b.at);
      b.go->transform()->setLocalScale(glm::vec3(b.scale));
    }
    steps(1);
    for (; read < journal.size(); ++read) {
      const std::string& j = journal[read];
      const std::size_t kind = j.find(':'), other = j.find(':', kind + 1);
      const std::string pair = j.substr(0, kind) + "-" + j.substr(other + 1);
      if (j.compare(kind, other - kind, ":enter") == 0) {
        EXPECT_TRUE(live.insert(pair).second) << pair << " step " << step;
      } else if (j.compare(kind, other - kind, ":exit") == 0) {
        EXPECT_EQ(live.erase(pair), 1u) << pair << " step " << step;
      }
    }
    for (const Ball& a : balls)
      for (const Ball& b : balls) {
        if (&a == &b) continue;
        const float gap = glm::length(a.at - b.at) - 0.5f * (a.scale + b.scale);
        if (std::fabs(gap) < 0.01f) continue;
        const std::string pair = a.go->name() + "-" + b.go->name();
        EXPECT_EQ(live.count(pair), gap < 0.0f ? 1u : 0u) << pair << " step " << step << " gap " << gap;
      }
  }
}

// A hole's layout in small: triggers of several layers that overlap each other move together
// over a prop and past another hole's body marker. Each trigger meets exactly what its layer
// meets, whatever other triggers crowd its box, and contacts last unbroken from enter to exit
// (the prop passes wholly inside the swallow ball). A prop made inside the rig is seen too.
TEST_F(TriggerContacts, CrowdedTriggersOfManyLayersMeetWhatTheirLayersMeet) {
  enum { Unit = 11, Swallow = 12, Rim = 13, Body = 14 };
  PhysicsLayers::defineTable({{Unit, "Unit", {Unit, Swallow, Rim}},
                              {Swallow, "Swallow", {Unit}},
                              {Rim, "Rim", {Unit, Body}},
                              {Body, "Body", {Rim}}});
  GameObject* rig = sphere("swallow", glm::vec3(-4.05f, 0.0f, 0.0f), 1.0f, true);
  rig->setLayer(Swallow);
  log(rig);
  for (int i = 0; i < 4; ++i) {
    GameObject* rim = GameObject::create("rim" + std::to_string(i), rig->transform());
    rim->transform()->setLocalPosition(
        glm::vec3(i % 2 ? 0.0f : (i ? -1.2f : 1.2f), 0.0f, i % 2 ? 2.4f - 1.2f * i : 0.0f));
    auto* c = rim->addComponent<SphereCollider>();
    c->setRadius(0.3f);
    c->setTrigger(true);
    rim->setLayer(Rim);
    log(rim);
  }
  GameObject* prop = box("prop", glm::vec3(0.0f), glm::vec3(0.4f));
  prop->setLayer(Unit);
  GameObject* body = sphere("body", glm::vec3(3.0f, 0.0f, 0.0f), 0.5f, true);
  body->setLayer(Body);
  log(body);
  std::map<std::string, std::vector<int>> changes;  // enter and exit steps by contact
  for (int k = 0; k <= 100; ++k) {
    rig->transform()->setPosition(glm::vec3(-4.05f + 0.1f * static_cast<float>(k), 0.0f, 0.0f));
    if (k == 80) box("late", glm::vec3(4.0f, 0.0f, 0.0f), glm::vec3(0.4f))->setLayer(Unit);
    const std::size_t before = journal.size();
    steps(1);
    for (std::size_t i = before; i < journal.size(); ++i) {
      const std::string& j = journal[i];
      const std::size_t kind = j.find(':'), other = j.find(':', kind + 1);
      if (j.compare(kind, other - kind, ":stay") != 0)
        changes[j.substr(0, kind) + "-" + j.substr(other + 1)].push_back(k);
    }
  }
  // The rig's centre is at x = -4.05 + 0.1 k, so no contact begins or ends right at a step. The prop
  // (0.4 wide at 0) meets the swallow ball (1.0) while |x| <= 1.2, and a rim ball (0.3, 1.2 ahead of
  // or behind the centre) while it is within 0.5 of it; a rim meets the body (0.5 at x = 3) within
  // 0.8. The rims off to the sides never reach either, and the swallow ball never sees the body.
  const std::map<std::string, std::vector<int>> expected = {
      {"swallow-prop", {29, 53}}, {"rim0-prop", {24, 34}},    {"rim2-prop", {48, 58}},
      {"rim0-body", {51, 67}},    {"body-rim0", {51, 67}},    {"rim2-body", {75, 91}},
      {"body-rim2", {75, 91}},    {"swallow-late", {80, 93}}, {"rim2-late", {88, 98}},
  };
  EXPECT_EQ(changes, expected);
  for (const auto& [pair, at] : changes) {
    if (at.size() != 2) continue;
    const std::string self = pair.substr(0, pair.find('-')), other = pair.substr(pair.find('-') + 1);
    EXPECT_EQ(count(self + ":stay:" + other), at[1] - at[0] - 1) << pair;
  }
}

}  // namespace

namespace {

// A sphere and a box meet where their shapes do, whichever of them is the trigger, for a turned box
// too: past a face, past an edge and past a corner, in and out of reach (a box's edges and corners
// are rounded by its collision margin, 0.04).
TEST_F(TriggerContacts, SphereAndBoxMeetWhereTheirShapesDo) {
  struct Case {
    const char* name;
    glm::vec3 at;  // the sphere's centre; the unit box sits at the origin, turned 45 degrees about y
    bool meets;
  };
  const float edge = std::sqrt(0.5f);  // the turned box's corner along x
  const Case cases[] = {
      {"inside", glm::vec3(0.1f, 0.2f, 0.0f), true},
      {"face, in", glm::vec3(0.0f, 0.5f + 0.29f, 0.0f), true},
      {"face, out", glm::vec3(0.0f, 0.5f + 0.31f, 0.0f), false},
      {"vertical edge, in", glm::vec3(edge + 0.24f, 0.0f, 0.0f), true},
      {"vertical edge, out", glm::vec3(edge + 0.36f, 0.0f, 0.0f), false},
      {"corner, in", glm::vec3(edge + 0.15f, 0.5f + 0.15f, 0.0f), true},
      {"corner, out", glm::vec3(edge + 0.25f, 0.5f + 0.25f, 0.0f), false},
  };
  for (bool sphereIsTrigger : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (sphereIsTrigger ? ", trigger sphere" : ", trigger box"));
      journal.clear();
      GameObject* target = box("box", glm::vec3(0.0f), glm::vec3(1.0f), !sphereIsTrigger);
      target->transform()->setRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
      GameObject* ball = sphere("ball", c.at, 0.3f, sphereIsTrigger);
      log(sphereIsTrigger ? ball : target);
      steps(1);
      EXPECT_EQ(count(sphereIsTrigger ? "ball:enter:box" : "box:enter:ball"), c.meets ? 1 : 0);
      e.destroyImmediate(ball);
      e.destroyImmediate(target);
    }
  }
}

}  // namespace
