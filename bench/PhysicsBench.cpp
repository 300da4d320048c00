#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;

// Counts contacts, as a game component reacting to them would.
class ContactCounter : public Component {
 public:
  void onTriggerEnter(Collider&) override { ++enters; }
  void onTriggerStay(Collider&) override { ++stays; }
  void onTriggerExit(Collider&) override { ++exits; }
  long enters = 0, stays = 0, exits = 0;
};

GameObject* makeBox(const glm::vec3& pos, const glm::vec3& size, bool trigger = false) {
  GameObject* g = GameObject::create("box");
  g->transform()->setPosition(pos);
  auto* c = g->addComponent<BoxCollider>();
  c->setSize(size);
  c->setTrigger(trigger);
  return g;
}

GameObject* makeSphere(const glm::vec3& pos, float radius, bool trigger) {
  GameObject* g = GameObject::create("sphere");
  g->transform()->setPosition(pos);
  auto* c = g->addComponent<SphereCollider>();
  c->setRadius(radius);
  c->setTrigger(trigger);
  return g;
}

// A city block: boxes of mixed sizes at rest on a ground slab, on a grid with streets between them,
// and hole triggers sweeping circles across it.
struct City {
  Engine e;
  std::vector<GameObject*> holes;
  std::vector<ContactCounter*> counters;
  float t = 0.0f;

  City(int boxes, int triggers, bool asBodies) {
    Log::setConsole(false);
    PhysicsLayers::reset();
    makeBox(glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(400.0f, 1.0f, 400.0f));
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(boxes))));
    for (int i = 0; i < boxes; ++i) {
      float size = 0.6f + 0.1f * static_cast<float>(i % 7);
      glm::vec3 pos(-1.5f * side + 3.0f * static_cast<float>(i % side), size * 0.5f,
                    -1.5f * side + 3.0f * static_cast<float>(i / side));
      GameObject* g = makeBox(pos, glm::vec3(size));
      if (asBodies) g->addComponent<Rigidbody>()->sleep();
    }
    for (int i = 0; i < triggers; ++i) {
      GameObject* h = makeSphere(glm::vec3(0.0f), 2.0f, true);
      counters.push_back(h->addComponent<ContactCounter>());
      holes.push_back(h);
    }
    moveHoles();
    e.step(kStep);  // builds everything
  }

  void moveHoles() {
    t += kStep;
    for (std::size_t i = 0; i < holes.size(); ++i) {
      float phase = t * 0.5f + static_cast<float>(i) * 0.785f;
      float radius = 20.0f + 8.0f * static_cast<float>(i);
      holes[i]->transform()->setPosition(glm::vec3(radius * std::cos(phase), 0.5f, radius * std::sin(phase)));
    }
  }

  long contacts() const {
    long n = 0;
    for (const ContactCounter* c : counters) n += c->enters + c->stays;
    return n;
  }
};

// The physics step alone (PhysicsWorld::onFixedStep), as the engine calls it once per fixed step.
void runPhysicsSteps(benchmark::State& state, City& city) {
  PhysicsWorld& world = city.e.system<PhysicsWorld>();
  long before = city.contacts();
  for (auto _ : state) {
    city.moveHoles();
    world.onFixedStep(kStep);
  }
  PhysicsWorld::Stats s = world.stats();
  state.counters["awake"] = s.awakeBodies;
  state.counters["asleep"] = s.sleepingBodies;
  state.counters["contacts/step"] =
      benchmark::Counter(static_cast<double>(city.contacts() - before), benchmark::Counter::kAvgIterations);
}

void BM_RestingBodiesWithMovingTriggers(benchmark::State& state) {
  City city(static_cast<int>(state.range(0)), 8, true);
  runPhysicsSteps(state, city);
}
BENCHMARK(BM_RestingBodiesWithMovingTriggers)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_StaticCollidersWithMovingTriggers(benchmark::State& state) {
  City city(static_cast<int>(state.range(0)), 8, false);
  runPhysicsSteps(state, city);
}
BENCHMARK(BM_StaticCollidersWithMovingTriggers)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A whole engine frame with one fixed step, for comparison: this adds the engine's walks over
// every live component (colliders and bodies are components too).
void BM_EngineFrameWithRestingBodies(benchmark::State& state) {
  City city(static_cast<int>(state.range(0)), 8, true);
  for (auto _ : state) {
    city.moveHoles();
    city.e.step(kStep);
  }
}
BENCHMARK(BM_EngineFrameWithRestingBodies)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Contact dispatch: `pairs` trigger spheres, each over its own resting body, with a counting
// component. Staying: every pair reports each step. Entering: every pair alternates enter and exit.
struct Pairs {
  Engine e;
  std::vector<GameObject*> sensors;
  std::vector<ContactCounter*> counters;
  explicit Pairs(int n) {
    Log::setConsole(false);
    PhysicsLayers::reset();
    makeBox(glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(400.0f, 1.0f, 400.0f));
    PhysicsLayers::setCollision(0, 1, false);  // sensors do not report the ground
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    for (int i = 0; i < n; ++i) {
      glm::vec3 pos(-side + 2.0f * static_cast<float>(i % side), 0.5f,
                    -side + 2.0f * static_cast<float>(i / side));
      GameObject* b = makeBox(pos, glm::vec3(1.0f));
      b->setLayer(2);
      b->addComponent<Rigidbody>()->sleep();
      GameObject* s = makeSphere(pos + glm::vec3(0.0f, 0.6f, 0.0f), 0.3f, true);
      s->setLayer(1);
      counters.push_back(s->addComponent<ContactCounter>());
      sensors.push_back(s);
    }
    e.step(kStep);
  }
  long events() const {
    long n = 0;
    for (const ContactCounter* c : counters) n += c->enters + c->stays + c->exits;
    return n;
  }
};

void BM_ContactDispatchStaying(benchmark::State& state) {
  Pairs p(static_cast<int>(state.range(0)));
  PhysicsWorld& world = p.e.system<PhysicsWorld>();
  long before = p.events();
  for (auto _ : state) world.onFixedStep(kStep);
  state.counters["events/step"] =
      benchmark::Counter(static_cast<double>(p.events() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ContactDispatchStaying)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void liftSensors(Pairs& p, float lift) {
  for (GameObject* s : p.sensors) {
    glm::vec3 pos = s->transform()->position();
    s->transform()->setPosition(glm::vec3(pos.x, 0.6f + 0.5f + lift, pos.z));
  }
}

// The measured steps alone, apart from building the scene, so an instruction count can be taken
// of them: valgrind --tool=callgrind --toggle-collect='*enterAndLeave*'. Each step lifts every
// sensor by `lift` out of reach of its body or puts it back down.
[[gnu::noinline]] void enterAndLeave(benchmark::State& state, Pairs& p, float lift) {
  PhysicsWorld& world = p.e.system<PhysicsWorld>();
  bool up = false;
  for (auto _ : state) {
    up = !up;
    liftSensors(p, up ? lift : 0.0f);
    world.onFixedStep(kStep);
  }
}

// A quarter unit clears the body and stays inside the slack of the sensor's broadphase box, as a
// hole's triggers mostly do from one step to the next: the steps measure the contact tests and the
// events. A few steps first, so the sensors' boxes have taken their slack and settled in the tree.
void BM_ContactDispatchEnteringAndLeaving(benchmark::State& state) {
  Pairs p(static_cast<int>(state.range(0)));
  PhysicsWorld& world = p.e.system<PhysicsWorld>();
  for (int i = 0; i < 8; ++i) {
    liftSensors(p, i % 2 == 0 ? 0.25f : 0.0f);
    world.onFixedStep(kStep);
  }
  long before = p.events();
  enterAndLeave(state, p, 0.25f);
  state.counters["events/step"] =
      benchmark::Counter(static_cast<double>(p.events() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ContactDispatchEnteringAndLeaving)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
// Fixed step counts for instruction counts: 40 steps at 1,000, 2,000 and 5,000 pairs.
BENCHMARK(BM_ContactDispatchEnteringAndLeaving)
    ->Name("BM_ContactDispatchEnteringAndLeavingFixed")
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Iterations(40)
    ->Unit(benchmark::kMicrosecond);

// The same with a lift of a whole unit, three times the sensor's width: every sensor leaves its
// broadphase box each step and is filed anew, a tree update and a search for partners that grow
// with the tree's depth.
void BM_TriggersRefiledEnteringAndLeaving(benchmark::State& state) {
  Pairs p(static_cast<int>(state.range(0)));
  long before = p.events();
  enterAndLeave(state, p, 1.0f);
  state.counters["events/step"] =
      benchmark::Counter(static_cast<double>(p.events() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TriggersRefiledEnteringAndLeaving)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggersRefiledEnteringAndLeaving)
    ->Name("BM_TriggersRefiledEnteringAndLeavingFixed")
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(40)
    ->Unit(benchmark::kMicrosecond);

// Bodies that come to rest by themselves (no sleep() at creation): the cost of the steps in which
// the simulation puts them to sleep and takes them out of it.
void BM_SettlingBodiesFallAsleep(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto e = std::make_unique<Engine>();
    Log::setConsole(false);
    PhysicsLayers::reset();
    makeBox(glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(400.0f, 1.0f, 400.0f));
    int n = static_cast<int>(state.range(0));
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    for (int i = 0; i < n; ++i)
      makeBox(glm::vec3(-1.5f * side + 3.0f * static_cast<float>(i % side), 0.5f,
                        -1.5f * side + 3.0f * static_cast<float>(i / side)),
              glm::vec3(1.0f))
          ->addComponent<Rigidbody>();
    PhysicsWorld& world = e->system<PhysicsWorld>();
    world.onFixedStep(kStep);  // builds the bodies
    state.ResumeTiming();
    int steps = 0;
    while (world.stats().awakeBodies > 0 && steps < 1000) {
      world.onFixedStep(kStep);
      ++steps;
    }
    state.counters["steps"] = steps;
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SettlingBodiesFallAsleep)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

namespace {

// The hole layout of the city: a swallow sphere and eight catch spheres on the root, twelve rim
// markers and a body marker as children, all scaled with the root. Four such holes circle over
// sleeping props, growing and shrinking by a tenth around the scale given, as after each eat.
struct HoleField {
  Engine e;
  std::vector<GameObject*> holes;
  std::vector<ContactCounter*> counters;
  float t = 0.0f, scale;

  HoleField(int props, float s) : scale(s) {
    Log::setConsole(false);
    PhysicsLayers::reset();
    makeBox(glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(600.0f, 1.0f, 600.0f));
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(props))));
    for (int i = 0; i < props; ++i) {
      float size = 0.6f + 0.2f * static_cast<float>(i % 7);
      glm::vec3 pos(-2.0f * side + 4.0f * static_cast<float>(i % side), size * 0.5f,
                    -2.0f * side + 4.0f * static_cast<float>(i / side));
      makeBox(pos, glm::vec3(size))->addComponent<Rigidbody>()->sleep();
    }
    for (int h = 0; h < 4; ++h) {
      GameObject* root = makeSphere(glm::vec3(0.0f), 0.5f, true);
      counters.push_back(root->addComponent<ContactCounter>());
      for (int i = 0; i < 8; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / 8.0f;
        auto* c = root->addComponent<SphereCollider>();
        c->setTrigger(true);
        c->setRadius(0.2f);
        c->setCenter(glm::vec3(std::cos(a) * 0.7f, 0.0f, std::sin(a) * 0.7f));
      }
      for (int i = 0; i <= 12; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / 12.0f;
        glm::vec3 at = i < 12 ? glm::vec3(std::cos(a) * 1.36f, 0.0f, std::sin(a) * 1.36f) : glm::vec3(0.0f);
        GameObject* marker = makeSphere(glm::vec3(0.0f), i < 12 ? 0.36f : 0.85f, true);
        marker->transform()->setParent(root->transform(), false);
        marker->transform()->setLocalPosition(at);
        counters.push_back(marker->addComponent<ContactCounter>());
      }
      holes.push_back(root);
    }
    move();
    e.step(kStep);
  }

  void move() {
    t += kStep;
    for (std::size_t i = 0; i < holes.size(); ++i) {
      float phase = t * 0.1f + static_cast<float>(i) * 1.571f;
      float s = scale * (1.0f + 0.1f * std::sin(t * 2.0f + static_cast<float>(i)));
      holes[i]->transform()->setPosition(glm::vec3(60.0f * std::cos(phase), 0.0f, 60.0f * std::sin(phase)));
      holes[i]->transform()->setLocalScale(glm::vec3(s, 1.0f, s));
    }
  }
};

void BM_GrowingHolesOverProps(benchmark::State& state) {
  HoleField field(3000, static_cast<float>(state.range(0)));
  PhysicsWorld& world = field.e.system<PhysicsWorld>();
  long before = 0;
  for (const ContactCounter* c : field.counters) before += c->enters + c->stays;
  for (auto _ : state) {
    field.move();
    world.onFixedStep(kStep);
  }
  long after = 0;
  for (const ContactCounter* c : field.counters) after += c->enters + c->stays;
  state.counters["contacts/step"] =
      benchmark::Counter(static_cast<double>(after - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GrowingHolesOverProps)->Arg(4)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
