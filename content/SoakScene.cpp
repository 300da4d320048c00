/*
 * Keeps a large physics scene busy for as long as it runs: thousands of resting props on a square
 * field, with eight triggers circling through them. A touched prop moves to the falling layer,
 * which is cut off from the ground, the other props and its own kind. Refiller watches that layer,
 * destroys what has sunk far enough and creates a new prop for each one, so the total stays level.
 */
#include "content/SoakScene.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Ground.h"
#include "engine/render/GroundOpening.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace content {
namespace {

using namespace engine;

constexpr int kGroundLayer = 8;
constexpr int kPropLayer = 9;
constexpr int kFallingLayer = 10;
constexpr int kProps = 5000;
// Half the side of the field: props lie between -60 and 60, and the ground adds 10 units beyond
// that on each side.
constexpr float kField = 60.0f;

void defineLayers() {
  PhysicsLayers::define(kGroundLayer, "SoakGround");
  PhysicsLayers::define(kPropLayer, "SoakProp");
  PhysicsLayers::define(kFallingLayer, "SoakFalling");
  // A swallowed prop only falls: it meets neither the floor nor the props it passes.
  PhysicsLayers::setCollision(kFallingLayer, kGroundLayer, false);
  PhysicsLayers::setCollision(kFallingLayer, kPropLayer, false);
  PhysicsLayers::setCollision(kFallingLayer, kFallingLayer, false);
}

GameObject* makeProp(float x, float z) {
  GameObject* g = GameObject::create("prop");
  g->setLayer(kPropLayer);
  float s = Random::range(0.4f, 1.2f);
  // The ground's top face is at y = 0, so a centre at s / 2 makes the cube rest on it exactly.
  g->transform()->setPosition({x, s / 2, z});
  g->transform()->setLocalScale({s, s, s});
  g->addComponent<BoxCollider>();
  static const Color kColors[] = {Color::fromBytes(239, 83, 80), Color::fromBytes(255, 167, 38),
                                  Color::fromBytes(102, 187, 106), Color::fromBytes(66, 165, 245)};
  // Picks entries 0 to 3, which relies on the integer range leaving out its upper bound.
  g->addComponent<MeshRenderer>(MeshKind::Box)->material().color = kColors[Random::range(0, 4)];
  // Starts the prop asleep, so thousands of untouched bodies need not be simulated from the first
  // frame.
  g->addComponent<Rigidbody>()->sleep();
  return g;
}

// Knocks what it touches off the ground layer, so it drops through the floor like a swallowed prop.
class Swallower : public Component {
 public:
  float radius = 10.0f;
  float speed = 1.0f;
  float phase = 0.0f;
  int swallowed = 0;

  void start() override { startRoutine(walk()); }
  void onTriggerEnter(Collider& other) override {
    GameObject* g = other.gameObject();
    // A prop already on the falling layer fails this test, so overlapping swallowers count it
    // once.
    if (g->layer() == kPropLayer) {
      g->setLayer(kFallingLayer);
      ++swallowed;
    }
  }

 private:
  Routine walk() {
    for (;;) {
      float t = Time::time() * speed + phase;
      // The position follows from the clock and is not accumulated, so after a pause the swallower
      // jumps to where it would have been. With radius 48 and speed 0.55, a 0.25 second pause
      // skips about 6.6 units of arc.
      transform()->setPosition({std::cos(t) * radius, 0.5f, std::sin(t) * radius});
      // About one frame in 200 takes the longer wait. Both branches must suspend, since the loop
      // has no other way out.
      if (Random::range(0, 200) == 0)
        co_await waitSeconds(0.25f);
      else
        co_await nextFrame();
    }
  }
};

// Replaces props that fell far below the floor, keeping the field full; runs on a repeating delayed call.
class Refiller : public Component {
 public:
  void start() override {
    invokeRepeating("refill", 0.5f, 0.5f, [] {
      Engine& e = Engine::current();
      // Gathered first and handled afterwards, because destroying and creating objects changes the
      // list being walked.
      std::vector<GameObject*> fallen;
      for (const auto& o : e.objects())
        if (o->layer() == kFallingLayer && o->transform()->position().y < -30.0f) fallen.push_back(o.get());
      for (GameObject* g : fallen) {
        e.destroy(g);
        makeProp(Random::range(-kField, kField), Random::range(-kField, kField))
            ->transform()
            ->translate({0, 8, 0});
      }
    });
  }
};

}  // namespace

void buildSoakScene() {
  defineLayers();
  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->transform()->setPosition({0, 60, -70});
  cam->transform()->setEulerAngles({40, 0, 0});
  cam->addComponent<Camera>()->setBackgroundColor(Color::fromBytes(135, 190, 235));
  GameObject* sun = GameObject::create("Sun");
  sun->transform()->setEulerAngles({50, -30, 0});
  sun->addComponent<Light>()->setShadows(true);

  GameObject* ground = GameObject::create("ground");
  ground->setLayer(kGroundLayer);
  ground->transform()->setPosition({0, -0.5f, 0});
  // One unit high around y = -0.5, so its top is at 0, where the separately drawn floor lies.
  ground->addComponent<BoxCollider>()->setSize({2 * kField + 20, 1, 2 * kField + 20});
  GameObject* floor = GameObject::create("floor");
  Ground* look = floor->addComponent<Ground>();
  look->setSize({2 * kField + 20, 2 * kField + 20});
  look->setColor(Color::fromBytes(120, 170, 110));

  // On a jittered grid, so props start at rest instead of pushing each other apart.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(kProps))));
  // For 5000 props side is 71 and a cell is about 1.69 wide. Jitter brings neighbouring centres no
  // closer than 0.8 of a cell, about 1.35, which still exceeds the widest prop, 1.2.
  const float cell = 2.0f * kField / side;
  for (int i = 0; i < kProps; ++i) {
    float x = -kField + cell * (static_cast<float>(i % side) + 0.5f) + Random::range(-0.1f, 0.1f) * cell;
    float z = -kField + cell * (static_cast<float>(i / side) + 0.5f) + Random::range(-0.1f, 0.1f) * cell;
    makeProp(x, z);
  }
  for (int i = 0; i < 8; ++i) {
    GameObject* g = GameObject::create("swallower");
    g->setLayer(kGroundLayer);
    auto* w = g->addComponent<Swallower>();
    // Radii run from 6 to 48 in steps of 6, so even the outermost trigger, reaching 50, stays
    // within the field.
    w->radius = 6.0f + 6.0f * i;
    w->speed = 0.2f + 0.05f * i;
    w->phase = static_cast<float>(i);
    auto* trigger = g->addComponent<SphereCollider>();
    trigger->setTrigger(true);
    // Kept under the opening's 2.6, so a prop is already inside the rim when it gets released.
    trigger->setRadius(2.0f);
    g->addComponent<GroundOpening>()->setRadius(2.6f);
  }
  GameObject::create("refiller")->addComponent<Refiller>();
}

}  // namespace content
