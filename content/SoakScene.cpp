#include "content/SoakScene.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace content {
namespace {

using namespace engine;

// Walks its object around a circle on a routine, pausing now and then.
class Wanderer : public Component {
 public:
  float radius = 10.0f;
  float speed = 1.0f;
  float phase = 0.0f;

  void start() override { startRoutine(walk()); }

 private:
  Routine walk() {
    for (;;) {
      float t = Time::time() * speed + phase;
      transform()->setPosition({std::cos(t) * radius, 0.5f, std::sin(t) * radius});
      if (Random::range(0, 200) == 0)
        co_await waitSeconds(0.25f);
      else
        co_await nextFrame();
    }
  }
};

// Counts on a delayed call that repeats, as the game's timers do.
class Ticker : public Component {
 public:
  int ticks = 0;
  void start() override {
    invokeRepeating("tick", Random::range(0.0f, 1.0f), 0.5f, [this] { ++ticks; });
  }
};

}  // namespace

void buildSoakScene() {
  GameObject* field = GameObject::create("field");
  for (int i = 0; i < 2000; ++i) {
    GameObject* g = GameObject::create("prop", field->transform());
    g->transform()->setPosition({Random::range(-50.0f, 50.0f), 0.5f, Random::range(-50.0f, 50.0f)});
    g->addComponent<Ticker>();
  }
  for (int i = 0; i < 8; ++i) {
    auto* w = GameObject::create("wanderer")->addComponent<Wanderer>();
    w->radius = 5.0f + 5.0f * i;
    w->speed = 0.2f + 0.05f * i;
    w->phase = static_cast<float>(i);
  }
}

}  // namespace content
