#include "arena/ItemTemplates.h"

#include "arena/ArenaLayers.h"
#include "arena/VisibilityController.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Types.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace arena {

using engine::Color;
using engine::GameObject;
using engine::MeshKind;
using engine::Vec3;

namespace {

// Materials are shared by every copy of a template, so a thousand feeds cost one material.
struct Palette {
  std::shared_ptr<engine::Material> feed[3];
  std::shared_ptr<engine::Material> feedCore;
  std::shared_ptr<engine::Material> magnetRed, magnetSteel;
  std::shared_ptr<engine::Material> shieldBlue, shieldRim, shieldEmblem;
  std::shared_ptr<engine::Material> speedGold, speedFlame;
  std::shared_ptr<engine::Material> glow[3];
};

std::shared_ptr<engine::Material> glowMaterial(const std::string& name, const Color& c) {
  auto m = engine::Material::create(name, c, false);
  m->transparent = true;
  return m;
}

const Palette& palette() {
  static const Palette p = [] {
    Palette q;
    q.feed[0] = engine::Material::create("Feed1.0", Color{0.25f, 0.85f, 1.0f, 1.0f});
    q.feed[1] = engine::Material::create("Feed1.3", Color{1.0f, 0.42f, 0.72f, 1.0f});
    q.feed[2] = engine::Material::create("Feed1.7", Color{1.0f, 0.78f, 0.18f, 1.0f});
    q.feedCore = engine::Material::create("FeedCore", Color{1.0f, 1.0f, 1.0f, 1.0f}, false);
    q.magnetRed = engine::Material::create("MagnetRed", Color{0.92f, 0.16f, 0.18f, 1.0f});
    q.magnetSteel = engine::Material::create("MagnetSteel", Color{0.86f, 0.88f, 0.92f, 1.0f});
    q.shieldBlue = engine::Material::create("ShieldBlue", Color{0.18f, 0.45f, 1.0f, 1.0f});
    q.shieldRim = engine::Material::create("ShieldRim", Color{0.95f, 0.82f, 0.3f, 1.0f});
    q.shieldEmblem = engine::Material::create("ShieldEmblem", Color{1.0f, 1.0f, 1.0f, 1.0f}, false);
    q.speedGold = engine::Material::create("SpeedGold", Color{1.0f, 0.7f, 0.05f, 1.0f});
    q.speedFlame = engine::Material::create("SpeedFlame", Color{1.0f, 0.35f, 0.1f, 1.0f}, false);
    q.glow[0] = glowMaterial("MagnetGlow", Color{1.0f, 0.3f, 0.3f, 0.35f});
    q.glow[1] = glowMaterial("ShieldGlow", Color{0.35f, 0.65f, 1.0f, 0.35f});
    q.glow[2] = glowMaterial("SpeedGlow", Color{1.0f, 0.8f, 0.2f, 0.35f});
    return q;
  }();
  return p;
}

// A look: a mesh on a child of the pickup, posed in the pickup's own axes. Looks cast no shadows
// (they are small and there are many of them).
GameObject* look(GameObject* parent, const char* name, MeshKind mesh,
                 const std::shared_ptr<engine::Material>& m, const Vec3& at, const Vec3& scale,
                 const Vec3& euler = Vec3(0.0f)) {
  GameObject* g = GameObject::create(name, parent->transform());
  g->transform()->setLocalPosition(at);
  g->transform()->setLocalRotation(engine::MathUtil::euler(euler));
  g->transform()->setLocalScale(scale);
  auto* r = g->addComponent<engine::MeshRenderer>(mesh);
  r->setSharedMaterial(m);
  r->setCastShadows(false);
  return g;
}

// The pickup's root: named and tagged after the template, on "Prop", with its trigger sphere.
GameObject* pickupRoot(const std::string& name, float radius) {
  GameObject* root = GameObject::create(name);
  root->setTag(name);
  root->setLayer(ArenaLayers::Prop);
  auto* s = root->addComponent<engine::SphereCollider>();
  s->setTrigger(true);
  s->setRadius(radius);
  // Hundreds lie about the arena at once; only those near the view are drawn.
  root->addComponent<VisibilityController>();
  return root;
}

// Feed: a candy-coloured ball with a small bright highlight, larger for the richer kinds.
GameObject* buildFeed(int kind) {
  const Palette& p = palette();
  static const float sizes[3] = {0.6f, 0.75f, 0.9f};
  const float d = sizes[kind];
  GameObject* root = pickupRoot(kFeedNames[static_cast<std::size_t>(kind)], d * 0.75f);
  look(root, "ball", MeshKind::Sphere, p.feed[kind], Vec3(0.0f, d * 0.5f, 0.0f), Vec3(d));
  look(root, "shine", MeshKind::Sphere, p.feedCore, Vec3(-d * 0.18f, d * 0.78f, -d * 0.18f), Vec3(d * 0.28f));
  return root;
}

// Power-ups are drawn larger than their modelled size so they stand out among the feed: their looks
// hang under one scaled child.
constexpr float kPowerUpScale = 1.4f;
GameObject* powerUpModel(GameObject* root) {
  GameObject* model = GameObject::create("Model", root->transform());
  model->transform()->setLocalScale(Vec3(kPowerUpScale));
  return model;
}

// A translucent disc on the ground under every power-up, so they read as special from afar.
void glowDisc(GameObject* root, int kind) {
  look(root, "glow", MeshKind::Disc, palette().glow[kind], Vec3(0.0f, 0.02f, 0.0f), Vec3(2.2f, 1.0f, 2.2f));
}

// Magnet: a red horseshoe lying on the ground, open end forward, with steel pole tips.
GameObject* buildMagnet() {
  const Palette& p = palette();
  GameObject* root = pickupRoot("Magnet", 1.2f);
  GameObject* model = powerUpModel(root);
  glowDisc(model, 0);
  look(model, "armLeft", MeshKind::Box, p.magnetRed, Vec3(-0.36f, 0.2f, 0.0f), Vec3(0.26f, 0.3f, 0.75f));
  look(model, "armRight", MeshKind::Box, p.magnetRed, Vec3(0.36f, 0.2f, 0.0f), Vec3(0.26f, 0.3f, 0.75f));
  look(model, "bend", MeshKind::Cylinder, p.magnetRed, Vec3(0.0f, 0.2f, -0.4f), Vec3(0.3f, 0.49f, 0.3f),
       Vec3(0.0f, 0.0f, 90.0f));
  look(model, "tipLeft", MeshKind::Box, p.magnetSteel, Vec3(-0.36f, 0.2f, 0.47f), Vec3(0.27f, 0.31f, 0.2f));
  look(model, "tipRight", MeshKind::Box, p.magnetSteel, Vec3(0.36f, 0.2f, 0.47f), Vec3(0.27f, 0.31f, 0.2f));
  return root;
}

// Shield: a blue heater shield lying on the ground (a square top over a diamond point, so it reads
// as a shield from above), on a golden backing one size larger, with a white boss.
GameObject* buildShield() {
  const Palette& p = palette();
  GameObject* root = pickupRoot("Shield", 1.2f);
  GameObject* model = powerUpModel(root);
  glowDisc(model, 1);
  look(model, "rimTop", MeshKind::Box, p.shieldRim, Vec3(0.0f, 0.12f, 0.14f), Vec3(0.98f, 0.16f, 0.6f));
  look(model, "rimPoint", MeshKind::Box, p.shieldRim, Vec3(0.0f, 0.12f, -0.14f), Vec3(0.7f, 0.16f, 0.7f),
       Vec3(0.0f, 45.0f, 0.0f));
  look(model, "top", MeshKind::Box, p.shieldBlue, Vec3(0.0f, 0.18f, 0.16f), Vec3(0.82f, 0.14f, 0.5f));
  look(model, "point", MeshKind::Box, p.shieldBlue, Vec3(0.0f, 0.18f, -0.12f), Vec3(0.58f, 0.14f, 0.58f),
       Vec3(0.0f, 45.0f, 0.0f));
  look(model, "boss", MeshKind::Sphere, p.shieldEmblem, Vec3(0.0f, 0.25f, 0.06f), Vec3(0.26f, 0.12f, 0.26f));
  return root;
}

// Speed-up: a golden arrow pointing forward with a flame-coloured tail.
GameObject* buildSpeedUp() {
  const Palette& p = palette();
  GameObject* root = pickupRoot("SpeedUp", 1.2f);
  GameObject* model = powerUpModel(root);
  glowDisc(model, 2);
  // The cone's axis is y; a quarter turn about x points its apex forward (+z).
  look(model, "head", MeshKind::Cone, p.speedGold, Vec3(0.0f, 0.25f, 0.25f), Vec3(0.8f, 0.55f, 0.3f),
       Vec3(90.0f, 0.0f, 0.0f));
  look(model, "shaft", MeshKind::Box, p.speedGold, Vec3(0.0f, 0.25f, -0.22f), Vec3(0.3f, 0.22f, 0.5f));
  look(model, "flame", MeshKind::Cone, p.speedFlame, Vec3(0.0f, 0.25f, -0.6f), Vec3(0.32f, 0.3f, 0.2f),
       Vec3(-90.0f, 0.0f, 0.0f));
  return root;
}

}  // namespace

void defineItemTemplates(engine::Templates& templates) {
  ArenaLayers::define();
  for (int kind = 0; kind < 3; ++kind)
    templates.define(kFeedNames[static_cast<std::size_t>(kind)], [kind] { return buildFeed(kind); });
  templates.define("Magnet", buildMagnet);
  templates.define("Shield", buildShield);
  templates.define("SpeedUp", buildSpeedUp);
  for (const std::string& name : kFeedNames) templates.addToFolder("prop", name);
  for (const std::string& name : kPowerUpNames) templates.addToFolder("prop", name);
}

}  // namespace arena
