/*
 * Builds a demo that runs by itself: an opening roams a field of boxes, and those it touches drop
 * through the ground and later return from above. An object's layer carries its state. Wanderer
 * switches a box from the prop layer to the falling one, which does not collide with the ground,
 * and Recycler switches it back once it is deep enough. The panel steers the opening's speed and
 * shows its running count.
 */
#include "content/ShowcaseScene.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Ground.h"
#include "engine/render/GroundOpening.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"

namespace content {
namespace {

using namespace engine;
using engine::ui::Placement;
using engine::ui::UiFactory;

constexpr int kGround = 8;
constexpr int kProp = 9;
constexpr int kFalling = 10;

// Drives the opening along a figure of eight and drops whatever its trigger touches.
class Wanderer : public Component {
 public:
  float speed = 0.35f;
  int swallowed = 0;
  void update() override {
    float t = Time::time() * speed;
    // z completes two swings for each one of x, which crosses the path over itself at the centre.
    // At t = pi/4 the position is about (6.4, 5), at pi/2 it is (9, 0) and at 3pi/4 about (6.4,
    // -5).
    transform()->setPosition({std::sin(t) * 9.0f, 0.0f, std::sin(2 * t) * 5.0f});
  }
  void onTriggerEnter(Collider& other) override {
    GameObject* g = other.gameObject();
    // Besides skipping other objects, this counts a box once per fall: after the switch below, a
    // second contact no longer matches.
    if (g->layer() != kProp) return;
    g->setLayer(kFalling);
    // A box at rest may be asleep, and a sleeping body would not react to losing the ground
    // beneath it.
    if (Rigidbody* rb = g->getComponent<Rigidbody>()) rb->wakeUp();
    ++swallowed;
  }
};

// Puts swallowed boxes back on the field from above, so the scene keeps going.
class Recycler : public Component {
 public:
  void update() override {
    for (const auto& o : Engine::current().objects()) {
      GameObject* g = o.get();
      // Waits until the box is well below the field, so it is not snatched away while still
      // dropping through the opening. Boxes are reused in place, which leaves the object list
      // unchanged during the walk.
      if (g->layer() != kFalling || g->transform()->position().y > -12.0f) continue;
      g->setLayer(kProp);
      g->transform()->setPosition({Random::range(-12.0f, 12.0f), 6.0f, Random::range(-8.0f, 8.0f)});
      // Clears the speed gathered on the way down; otherwise the box would start its new drop from
      // y = 6 already moving fast.
      if (Rigidbody* rb = g->getComponent<Rigidbody>()) rb->setVelocity({0, 0, 0});
    }
  }
};

const Color kPalette[] = {Color::fromBytes(239, 83, 80),  Color::fromBytes(255, 167, 38),
                          Color::fromBytes(255, 238, 88), Color::fromBytes(102, 187, 106),
                          Color::fromBytes(66, 165, 245), Color::fromBytes(171, 71, 188)};

void buildWorld() {
  PhysicsLayers::define(kGround, "ShowcaseGround");
  PhysicsLayers::define(kProp, "ShowcaseProp");
  PhysicsLayers::define(kFalling, "ShowcaseFalling");
  // This pair is what lets a swallowed box through: the ground collider is one solid slab, and the
  // opening does not cut it.
  PhysicsLayers::setCollision(kFalling, kGround, false);

  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->transform()->setPosition({0, 16, -19});
  cam->transform()->setEulerAngles({38, 0, 0});
  Camera* camera = cam->addComponent<Camera>();
  camera->setBackgroundColor(Color::fromBytes(135, 190, 235));
  camera->setFieldOfView(50);

  GameObject* sun = GameObject::create("Directional Light");
  sun->transform()->setEulerAngles({55, -35, 0});
  Light* light = sun->addComponent<Light>();
  light->setShadows(true);

  GameObject* ground = GameObject::create("Ground");
  ground->setLayer(kGround);
  Ground* g = ground->addComponent<Ground>();
  g->setSize({40, 28});
  g->setColor(Color::fromBytes(120, 170, 110));
  ground->addComponent<BoxCollider>()->setSize({40, 0.2f, 28});
  ground->transform()->setPosition({0, 0, 0});
  GameObject* collider = ground;
  // Half of the 0.2 thickness is 0.1, so the slab's top face lies at y = 0, level with the ground
  // object.
  collider->getComponent<BoxCollider>()->setCenter({0, -0.1f, 0});

  GameObject* hole = GameObject::create("Hole");
  hole->setLayer(kGround);
  hole->addComponent<GroundOpening>()->setRadius(2.2f);
  hole->addComponent<Wanderer>();
  auto* trigger = hole->addComponent<SphereCollider>();
  trigger->setTrigger(true);
  // Smaller than the opening's 2.2, so a box has to reach about 0.6 inside the rim before it
  // starts to fall.
  trigger->setRadius(1.6f);

  for (int i = 0; i < 120; ++i) {
    GameObject* b = GameObject::create("Box");
    b->setLayer(kProp);
    float s = Random::range(0.5f, 1.3f);
    float h = s * Random::range(0.8f, 2.2f);
    b->transform()->setLocalScale({s, h, s});
    // The position is the box's centre, so h / 2 puts its base on the ground, and the random extra
    // drops it from up to 3 units.
    b->transform()->setPosition(
        {Random::range(-16.0f, 16.0f), h / 2 + Random::range(0.0f, 3.0f), Random::range(-10.0f, 10.0f)});
    b->transform()->setEulerAngles({0, Random::range(0.0f, 90.0f), 0});
    // Steps of 5 and 6 share no factor, so the cylinders do not all get one colour: i = 0, 5, 10,
    // 15, 20, 25 pick entries 0, 5, 4, 3, 2, 1.
    b->addComponent<MeshRenderer>(i % 5 == 0 ? MeshKind::Cylinder : MeshKind::Box)->material().color =
        kPalette[i % 6];
    b->addComponent<BoxCollider>();
    b->addComponent<Rigidbody>();
  }
  GameObject::create("Recycler")->addComponent<Recycler>();
}

void buildPanel() {
  ui::Canvas* canvas = UiFactory::canvas("Canvas");
  Transform* root = canvas->transform();
  const Color ink = Color::fromBytes(40, 44, 52);
  GameObject* panel =
      UiFactory::panel(root, "Panel", Placement::at({0.0f, 1.0f}, {420, 250}, {30, -30}), {1, 1, 1, 0.85f});
  Transform* p = panel->transform();
  UiFactory::text(p, "Title", Placement::at({0.5f, 1.0f}, {380, 56}, {0, -14}), "经典竞赛 · 死亡竞赛", 34,
                  ink);
  UiFactory::text(p, "Subtitle", Placement::at({0.5f, 1.0f}, {380, 34}, {0, -72}), "Swallow the city", 24,
                  ink);
  ui::Text* count =
      UiFactory::text(p, "Count", Placement::at({0.5f, 1.0f}, {380, 30}, {0, -108}), "已吞下 0", 22, ink);
  ui::Slider* slider = UiFactory::slider(p, "Speed", Placement::at({0.5f, 0.0f}, {340, 18}, {0, 92}),
                                         Color::fromBytes(210, 214, 220), Color::fromBytes(66, 165, 245));
  // No listener is attached yet, so this places the handle without changing the wanderer's speed.
  slider->setValue(0.35f);
  ui::Button* button = UiFactory::button(p, "Play", Placement::at({0.5f, 0.0f}, {200, 54}, {0, 24}),
                                         "开始 Play", Color::fromBytes(255, 167, 38), Color::white);

  GameObject* hint =
      UiFactory::panel(root, "Hint", Placement::at({1.0f, 0.0f}, {360, 60}, {-30, 30}), {0, 0, 0, 0.6f});
  UiFactory::text(hint->transform(), "Text", Placement::fill(6), "F11 全屏  ·  F12 截图", 24, Color::white);
  auto* fade = hint->addComponent<ui::CanvasGroup>();
  // PingPong plays the fade backwards after each pass, between the starting alpha and 0.15. The
  // lambdas hold a raw pointer, so they must not run after the group is gone.
  Tween::to(
      fade, [fade] { return fade->alpha(); }, [fade](float a) { fade->setAlpha(a); }, 0.15f, 1.6f)
      .setEase(Ease::InOutQuad)
      .setLoops(-1, LoopType::PingPong);

  // The name must match the one given in buildWorld. If nothing is found, w stays null, the slider
  // and button get no handlers, and the counter keeps its first text.
  GameObject* holeObj = GameObject::find("Hole");
  Wanderer* w = holeObj ? holeObj->getComponent<Wanderer>() : nullptr;
  if (w) {
    // The added 0.1 keeps the opening moving at the slider's zero; a value of 0.35 gives a speed
    // of 0.45.
    slider->onValueChanged.add([w](float v) { w->speed = 0.1f + v; });
    button->onClick.add([holeObj] { Tween::punchScale(holeObj->transform(), {0.6f, 0, 0.6f}, 0.5f); });
  }
  // The counter reads the wanderer each frame through a repeating delayed call on the label.
  count->invokeRepeating("refresh", 0.0f, 0.1f, [count, w] {
    if (w) count->setText("已吞下 " + std::to_string(w->swallowed));
  });
}

}  // namespace

void buildShowcaseScene() {
  // Has to come first, because the panel looks up the opening while it is being built.
  buildWorld();
  buildPanel();
}

}  // namespace content
