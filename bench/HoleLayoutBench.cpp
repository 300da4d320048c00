#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "city/CityLayers.h"
#include "city/Hole.h"
#include "city/HoleTemplate.h"
#include "city/Unit.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;

// The city's real hole layout: 8 holes from the hole template (swallow zone, catch spheres, rim
// and body markers, on the city layers) circling over a grid of sleeping edible props on the
// ground, each growing and shrinking as after an eat. What a hole swallows falls on the falling
// layer; the swallowed count is reported.
struct HoleLayout {
  Engine e;
  std::vector<GameObject*> holes;
  std::vector<GameObject*> props;
  float t = 0.0f;

  explicit HoleLayout(int count) {
    Log::setConsole(false);
    PhysicsLayers::reset();
    city::CityLayers::define();
    city::defineHoleTemplate(e.templates());
    GameObject* ground = GameObject::create("ground");
    ground->setLayer(city::CityLayers::Ground);
    ground->transform()->setPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground->addComponent<BoxCollider>()->setSize(Vec3(600.0f, 1.0f, 600.0f));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
      const float size = 0.6f + 0.25f * static_cast<float>(i % 7);
      GameObject* g = GameObject::create("prop");
      g->setLayer(city::CityLayers::Unit);
      g->transform()->setPosition(
          Vec3(-2.5f * static_cast<float>(side) + 5.0f * static_cast<float>(i % side), 0.0f,
               -2.5f * static_cast<float>(side) + 5.0f * static_cast<float>(i / side)));
      g->transform()->setLocalScale(Vec3(size));
      g->addComponent<BoxCollider>()->setCenter(Vec3(0.0f, 0.5f, 0.0f));
      g->addComponent<Rigidbody>()->sleep();
      g->addComponent<city::Unit>();
      props.push_back(g);
    }
    for (int h = 0; h < 8; ++h) holes.push_back(e.templates().instantiate("Hole", Vec3(0.0f)));
    move();
    e.step(kStep);
  }
  ~HoleLayout() { city::Hole::MainReset(); }

  void move() {
    t += kStep;
    for (std::size_t i = 0; i < holes.size(); ++i) {
      const float phase = t * 0.2f + static_cast<float>(i) * 0.785f;
      const float radius = 15.0f + 12.0f * static_cast<float>(i);
      const float s =
          (2.0f + static_cast<float>(i)) * (1.0f + 0.05f * std::sin(t * 3.0f + static_cast<float>(i)));
      holes[i]->transform()->setPosition(Vec3(radius * std::cos(phase), 0.0f, radius * std::sin(phase)));
      holes[i]->transform()->setLocalScale(Vec3(s, 1.0f, s));
    }
  }

  long swallowed() const {
    long n = 0;
    for (const GameObject* p : props)
      if (p->layer() == city::CityLayers::Falling) ++n;
    return n;
  }
};

// The measured steps alone (for instruction counts: --toggle-collect='*stepHoles*').
[[gnu::noinline]] void stepHoles(benchmark::State& state, HoleLayout& city) {
  PhysicsWorld& world = city.e.system<PhysicsWorld>();
  for (auto _ : state) {
    city.move();
    world.onFixedStep(kStep);
  }
}

void BM_CityHoleLayoutOverProps(benchmark::State& state) {
  HoleLayout city(static_cast<int>(state.range(0)));
  stepHoles(state, city);
  PhysicsWorld& world = city.e.system<PhysicsWorld>();
  PhysicsWorld::Stats s = world.stats();
  state.counters["triggers"] = s.triggers;
  state.counters["touching"] = s.touchingPairs;
  state.counters["swallowed"] = static_cast<double>(city.swallowed());
}
// A fixed 10 s of play (500 steps): the scene changes as the holes eat, so runs compare only over
// the same steps.
BENCHMARK(BM_CityHoleLayoutOverProps)->Arg(3000)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace
