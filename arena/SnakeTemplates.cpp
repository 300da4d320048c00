/*
 * Builds the snakes and the steering stick out of primitive shapes, in code. A table of looks
 * drives everything: defineSnakeTemplates walks it and registers one factory each for head,
 * segment and tail, and a factory creates a new object tree when it is run. The trees are
 * separate, but their materials and the head's animation controller are made once, kept by name
 * and shared by all copies. The names formed here are also the keys by which templates, materials
 * and folders are found, so they must stay consistent.
 */
#include "arena/SnakeTemplates.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "arena/ArenaLayers.h"
#include "arena/FXManager.h"
#include "arena/LevelText.h"
#include "arena/SnakeBodyManager.h"
#include "arena/SnakeCollisionManager.h"
#include "arena/SnakeController.h"
#include "arena/SnakeMoveController.h"
#include "arena/SnakeStateManager.h"
#include "arena/VisibilityController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/AnimatorControllerLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldLabel.h"

namespace arena {

using engine::Color;
using engine::GameObject;
using engine::MeshKind;
using engine::Vec3;

namespace {

// Colours of one look: the skin, the belly stripe of the segments, the eyes' iris.
struct Look {
  // Prefix of the look's template names and suffix of its material names, so it must be unique in
  // the table.
  std::string name;
  Color skin;
  Color stripe;
  Color iris;
};

const std::vector<Look>& looks() {
  // Built on the first call and kept, so the references handed out stay valid. The rival names
  // repeat kRivalLooks in the header; a look added or renamed here has to be changed there too.
  static const std::vector<Look> all{
      {kPlayerLook, Color{0.18f, 0.62f, 0.98f, 1.0f}, Color{0.95f, 0.98f, 1.0f, 1.0f},
       Color{0.08f, 0.10f, 0.20f, 1.0f}},
      {"Snake1", Color{0.36f, 0.80f, 0.28f, 1.0f}, Color{0.93f, 0.95f, 0.45f, 1.0f},
       Color{0.10f, 0.18f, 0.05f, 1.0f}},
      {"Snake2", Color{0.98f, 0.55f, 0.12f, 1.0f}, Color{1.0f, 0.88f, 0.55f, 1.0f},
       Color{0.25f, 0.10f, 0.02f, 1.0f}},
      {"Snake3", Color{0.62f, 0.34f, 0.90f, 1.0f}, Color{0.96f, 0.78f, 1.0f, 1.0f},
       Color{0.16f, 0.05f, 0.25f, 1.0f}},
      {"Snake4", Color{0.95f, 0.30f, 0.42f, 1.0f}, Color{1.0f, 0.80f, 0.82f, 1.0f},
       Color{0.22f, 0.03f, 0.06f, 1.0f}},
      {"Snake5", Color{0.98f, 0.84f, 0.18f, 1.0f}, Color{0.40f, 0.26f, 0.10f, 1.0f},
       Color{0.20f, 0.14f, 0.02f, 1.0f}},
  };
  return all;
}

// One material per name for the whole run: every copy of a look shares it, so the renderer can
// draw them together.
std::shared_ptr<engine::Material> material(const std::string& name, const Color& c, bool lit = true) {
  // The name alone is the key. Colour and lighting count only on the first request; a later call
  // with the same name and another colour gets the first material back. That is why the names
  // below carry the look's name wherever the colour depends on the look.
  static std::map<std::string, std::shared_ptr<engine::Material>> made;
  auto& m = made[name];
  if (!m) m = engine::Material::create(name, c, lit);
  return m;
}

GameObject* shape(GameObject* parent, const std::string& name, MeshKind kind, const Vec3& pos,
                  const Vec3& scale, const std::shared_ptr<engine::Material>& mat) {
  // Position and scale are in the parent's space, so a shape placed under another shape is scaled
  // by it as well. The parent must not be null.
  GameObject* g = GameObject::create(name, parent->transform());
  g->transform()->setLocalPosition(pos);
  g->transform()->setLocalScale(scale);
  auto* r = g->addComponent<engine::MeshRenderer>(kind);
  r->setSharedMaterial(mat);
  return g;
}

// Registered once per process: the head's "Eat" gulp, a quick swell of the looks.
std::shared_ptr<const engine::AnimatorController> headController() {
  if (auto c = engine::AnimatorControllerLibrary::find(kHeadAnimator)) return c;
  auto c = std::make_shared<engine::AnimatorController>(kHeadAnimator);
  c->addTrigger("Eat");
  c->addState("Idle", 1.0f, true);
  // The state lasts 0.25, the same as the pulse curve below; change both together, or the swell is
  // cut short or followed by a pause.
  engine::AnimatorState& eat = c->addState("Eat", 0.25f, false);
  eat.tracks.push_back({engine::AnimatedProperty::Scale, engine::AnimationCurve::pulse(0.25f, 1.0f, 1.3f),
                        engine::TrackBlend::Relative});
  // The first transition enters Eat when the trigger is set. The second has no condition and leads
  // back to Idle, so nobody has to reset the gulp.
  c->addTransition({"", "Eat", {{"Eat", engine::AnimatorConditionMode::If, 0.0f}}, false, 1.0f, true});
  c->addTransition({"Eat", "Idle", {}, true, 1.0f, false});
  c->setDefaultState("Idle");
  // Added only once it is complete; from then on the lookup at the top returns this one and
  // nothing is built again.
  engine::AnimatorControllerLibrary::add(kHeadAnimator, c);
  return c;
}

void addEyes(GameObject* model, const Look& look) {
  // The white is the same for every look and is fetched once; the iris differs per look and is
  // looked up on each call.
  static const auto white = material("SnakeEyeWhite", Color{1.0f, 1.0f, 1.0f, 1.0f});
  const auto iris = material("SnakeIris_" + look.name, look.iris);
  // The side is also the sign of x, which mirrors the eyes to -0.34 and +0.34.
  for (float side : {-1.0f, 1.0f}) {
    GameObject* eye = shape(model, side < 0 ? "EyeL" : "EyeR", MeshKind::Sphere,
                            Vec3(0.34f * side, 0.42f, 0.36f), Vec3(0.46f), white);
    // A child of the eye, so its numbers shrink with the eye: a scale of 0.55 within 0.46 comes to
    // about 0.25 of the model, pushed about 0.15 forward from the eye's centre.
    shape(eye, "Pupil", MeshKind::Sphere, Vec3(0.0f, 0.08f, 0.32f), Vec3(0.55f), iris);
  }
}

// The speed-up trail: a stream of glowing sparks left behind the head while a speed-up runs.
void addSpeedTrail(GameObject* head, const Look& look) {
  GameObject* fx = GameObject::create("SpeedUp_fx_New", head->transform());
  fx->setTag("FX");
  fx->transform()->setLocalPosition(Vec3(0.0f, 0.1f, -0.4f));
  auto* ps = fx->addComponent<engine::ParticleSystem>();
  auto& s = ps->settings;
  s.duration = 1.0f;
  s.looping = true;
  s.startLifetime = {0.35f, 0.6f};
  s.startSpeed = {0.5f, 1.5f};
  s.startSize = {0.25f, 0.45f};
  s.startColor = {Color{1.0f, 1.0f, 1.0f, 0.9f}, look.stripe};
  // Sparks live in world space: once emitted they stay behind while the head moves on, which is
  // what draws the trail. In local space they would travel with the head.
  s.simulationSpace = engine::ParticleSpace::World;
  // At 40 a second and at most 0.6 seconds of life, about 24 sparks exist at once, well below the
  // cap of 64.
  s.rateOverTime = 40.0f;
  s.maxParticles = 64;
  s.shape.type = engine::ParticleShape::Sphere;
  s.shape.radius = 0.35f;
  s.sizeOverLifetime = true;
  s.sizeAtDeath = 0.1f;
  s.colorOverLifetime = true;
  s.colorAtDeath = Color{1.0f, 1.0f, 1.0f, 0.0f};
  // Left inactive, so a new head shows no sparks until something switches the trail on.
  fx->setActive(false);
}

void addLevelLabel(GameObject* head) {
  GameObject* label = GameObject::create("LevelText", head->transform());
  // The label hangs on the head, not on the model, so the gulp does not move it. The height is in
  // the head's units and rises as the head grows: at scale 2 it floats 10 units up.
  label->transform()->setLocalPosition(Vec3(0.0f, 5.0f, 0.0f));
  auto* text = label->addComponent<engine::ui::WorldLabel>();
  text->setSize(1.1f);
  text->setColor(Color{1.0f, 1.0f, 1.0f, 1.0f});
  label->addComponent<LevelText>();
}

GameObject* makeHead(const Look& look, const std::string& name, SnakeType type) {
  GameObject* g = GameObject::create(name);
  g->setTag("SnakeHead");
  g->setLayer(ArenaLayers::Snake);
  auto* volume = g->addComponent<engine::SphereCollider>();
  volume->setRadius(kHeadRadius);
  volume->setTrigger(true);
  // Start-up order matters: the level state sets the length before the body is built, and the
  // effects are ready before the first growth shows its burst.
  auto* state = g->addComponent<SnakeStateManager>();
  state->snakeType = type;
  // SnakeStateInit later puts this colour on the leaderboard, so it has to be set before the
  // component starts.
  state->headColor = look.skin;
  g->addComponent<FXManager>();
  g->addComponent<SnakeController>();
  g->addComponent<SnakeCollisionManager>();

  // The looks sit on a child, so the "Eat" gulp scales them without touching the head's own scale
  // (which the growth raises).
  GameObject* model = GameObject::create("Model", g->transform());
  model->addComponent<engine::Animator>(headController());
  const auto skin = material("SnakeSkin_" + look.name, look.skin);
  shape(model, "Skull", MeshKind::Sphere, Vec3(0.0f, 0.05f, 0.05f), Vec3(1.45f, 1.15f, 1.5f), skin);
  shape(model, "Snout", MeshKind::Sphere, Vec3(0.0f, -0.1f, 0.55f), Vec3(1.0f, 0.7f, 0.75f),
        material("SnakeSnout_" + look.name, look.stripe));
  // The eyes go under the model and swell with the gulp; the trail and label below go on the head
  // itself and do not.
  addEyes(model, look);
  addSpeedTrail(g, look);
  addLevelLabel(g);
  return g;
}

GameObject* makeSegment(const Look& look, const std::string& name, bool isTail) {
  GameObject* g = GameObject::create(name);
  g->setTag("SnakeBody");
  g->setLayer(ArenaLayers::SnakeSegment);
  auto* volume = g->addComponent<engine::SphereCollider>();
  // The tail's contact sphere is smaller: 0.4 * 0.8 = 0.32 in the segment's own units.
  volume->setRadius(isTail ? kSegmentRadius * 0.8f : kSegmentRadius);
  volume->setTrigger(true);
  g->addComponent<SnakeBodyManager>();
  g->addComponent<VisibilityController>();
  // Segments come by the hundred and move every step: each is one renderer on the segment itself,
  // so a moved segment costs one bounds update, not a walk down a tree of looks.
  auto* skin = g->addComponent<engine::MeshRenderer>(MeshKind::Sphere);
  if (isTail) {
    skin->setSharedMaterial(material("SnakeSkin_" + look.name, look.skin));
    // Forward is +z, the side the head's snout is on, so -0.5 puts the tip at the rear. Only a
    // tail pays for this second renderer.
    GameObject* tip = shape(g, "Tip", MeshKind::Cone, Vec3(0.0f, 0.0f, -0.5f), Vec3(0.55f, 0.7f, 0.55f),
                            material("SnakeSkin_" + look.name, look.skin));
    // The cone points along +y; lay it down to point backwards.
    tip->transform()->setLocalRotation(engine::MathUtil::euler(-90.0f, 0.0f, 0.0f));
  } else {
    skin->setSharedMaterial(material("SnakeSkin_" + look.name, look.skin));
  }
  return g;
}

GameObject* stickWidget(const std::string& name, const std::string& sprite, float size, Color color, int px,
                        float ring) {
  // The disc is registered under its name before the image below asks for that name. The pixel
  // count sets the texture's resolution; the size on screen comes from sizeDelta.
  engine::Engine::current().system<engine::TextureLibrary>().addDisc(sprite, px, ring);
  GameObject* g = GameObject::create(name);
  engine::ui::RectTransform::of(g)->setSizeDelta(engine::Vec2(size));
  auto* image = g->addComponent<engine::ui::Image>();
  image->setSprite(sprite);
  image->setColor(color);
  // The stick appears right under the pointer. As a raycast target it could catch pointer events
  // meant for the steering panel beneath it.
  image->setRaycastTarget(false);
  return g;
}

}  // namespace

void defineSnakeTemplates(engine::Templates& templates) {
  for (const Look& look : looks()) {
    const bool player = look.name == kPlayerLook;
    const std::string head = look.name + "_head", body = look.name + "_body", tail = look.name + "_tail";
    const SnakeType type = player ? SnakeType::Player : SnakeType::Enemy;
    // Look and name are captured by value: the name strings end with this turn of the loop, while
    // the factory may run much later.
    templates.define(head, [look, head, type] { return makeHead(look, head, type); });
    templates.define(body, [look, body] { return makeSegment(look, body, false); });
    templates.define(tail, [look, tail] { return makeSegment(look, tail, true); });
    if (!player) templates.addToFolder("head", head);
    templates.addToFolder("body", body);
    templates.addToFolder("tail", tail);
  }
  templates.define(SnakeMoveController::kDefaultBackground, [] {
    // The base is 180 across and the knob below 80; the knob is also the more opaque of the two,
    // 0.85 against 0.55, so it stands out on the base.
    return stickWidget(SnakeMoveController::kDefaultBackground, "ui/snakeStickBase", 180.0f,
                       Color{1.0f, 1.0f, 1.0f, 0.55f}, 128, 6.0f);
  });
  templates.define(SnakeMoveController::kDefaultHandle, [] {
    return stickWidget(SnakeMoveController::kDefaultHandle, "ui/snakeStickKnob", 80.0f,
                       Color{1.0f, 1.0f, 1.0f, 0.85f}, 64, 0.0f);
  });
}

}  // namespace arena
