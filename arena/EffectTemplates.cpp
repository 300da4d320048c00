#include "arena/EffectTemplates.h"

#include <string>

#include "arena/ParticleAutoDestruction.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/render/ParticleBlend.h"
#include "engine/render/ParticleSystem.h"

namespace arena {

using engine::Color;
using engine::GameObject;
using engine::ParticleShape;
using engine::ParticleSystem;
using engine::Vec3;

namespace {

using Settings = ParticleSystem::Settings;

// A one-shot burst: everything leaves at time 0 and the system stops when the last particle dies.
Settings burst(int count, float duration) {
  Settings s;
  s.duration = duration;
  s.looping = false;
  s.rateOverTime = 0.0f;
  s.bursts = {engine::ParticleBurst{0.0f, count, 1, 0.01f}};
  s.maxParticles = count * 2;
  return s;
}

// A looping aura emitting at a steady rate.
Settings aura(float rate, float duration) {
  Settings s;
  s.duration = duration;
  s.looping = true;
  s.rateOverTime = rate;
  s.maxParticles = static_cast<int>(rate * 4.0f) + 16;
  return s;
}

void fade(Settings& s, const Color& birth, const Color& death, float sizeBirth, float sizeDeath) {
  s.colorOverLifetime = true;
  s.colorAtBirth = birth;
  s.colorAtDeath = death;
  s.sizeOverLifetime = true;
  s.sizeAtBirth = sizeBirth;
  s.sizeAtDeath = sizeDeath;
}

ParticleSystem* emitter(GameObject* g, const Settings& s, bool additive) {
  auto* ps = g->addComponent<ParticleSystem>();
  ps->settings = s;
  if (additive) g->addComponent<engine::ParticleBlend>(engine::ParticleBlendMode::Additive);
  return ps;
}

// A child emitter, turned by the Euler angles so its cone (+z) points where it should.
GameObject* child(GameObject* parent, const std::string& name, const Vec3& euler = Vec3(0.0f)) {
  GameObject* c = GameObject::create(name, parent->transform());
  c->setTag("FX");
  c->transform()->setLocalRotation(engine::MathUtil::euler(euler));
  return c;
}

GameObject* root(const std::string& name) {
  GameObject* g = GameObject::create(name);
  g->setTag("FX");
  return g;
}

const Color kClear{1.0f, 1.0f, 1.0f, 0.0f};

// Golden sparks flung out of the mouth, with a soft flash behind them.
GameObject* eatFx() {
  GameObject* g = root("Eat_fx");
  Settings s = burst(26, 0.6f);
  s.shape = {ParticleShape::Sphere, 0.3f, 25.0f, false};
  s.startLifetime = {0.3f, 0.55f};
  s.startSpeed = {3.0f, 6.5f};
  s.startSize = {0.3f, 0.5f};
  s.startColor = {Color{1.0f, 0.9f, 0.2f, 1.0f}, Color{1.0f, 0.45f, 0.1f, 1.0f}};
  fade(s, Color::white, kClear, 1.0f, 0.2f);
  emitter(g, s, false);

  Settings flash = burst(1, 0.3f);
  flash.shape = {ParticleShape::Sphere, 0.01f, 25.0f, false};
  flash.startLifetime = 0.25f;
  flash.startSpeed = 0.0f;
  flash.startSize = 2.2f;
  flash.startColor = Color{1.0f, 0.85f, 0.4f, 0.7f};
  fade(flash, Color::white, kClear, 0.6f, 1.4f);
  emitter(child(g, "Flash"), flash, true);
  return g;
}

// A flat ring of cyan streaks around the head and a trail of sparks thrown backwards.
GameObject* speedUpFx() {
  GameObject* g = root("Upgrade_speedup_fx");
  Settings ring = burst(36, 0.5f);
  ring.shape = {ParticleShape::Circle, 0.3f, 25.0f, true};
  ring.startLifetime = {0.3f, 0.45f};
  ring.startSpeed = {2.5f, 3.5f};
  ring.startSize = {0.14f, 0.22f};
  ring.startColor = {Color{0.55f, 1.0f, 1.0f, 1.0f}, Color{0.15f, 0.5f, 1.0f, 1.0f}};
  fade(ring, Color::white, kClear, 1.0f, 0.3f);
  emitter(g, ring, false);

  Settings trail = burst(18, 0.6f);
  trail.shape = {ParticleShape::Cone, 0.3f, 18.0f, false};
  trail.startLifetime = {0.35f, 0.55f};
  trail.startSpeed = {2.0f, 4.0f};
  trail.startSize = {0.08f, 0.15f};
  trail.startColor = Color{0.85f, 1.0f, 1.0f, 1.0f};
  fade(trail, Color::white, kClear, 1.0f, 0.1f);
  emitter(child(g, "Trail", Vec3(0.0f, 180.0f, 0.0f)), trail, true);
  return g;
}

// Violet motes drawn in from a ring towards the head, for as long as the magnet lasts.
GameObject* magnetFx() {
  GameObject* g = root("Magnet_fx");
  Settings s = aura(45.0f, 1.0f);
  s.shape = {ParticleShape::Circle, 0.6f, 25.0f, true};
  s.startLifetime = 0.55f;
  s.startSpeed = -1.0f;  // towards the centre
  s.startSize = {0.1f, 0.16f};
  s.startColor = {Color{0.85f, 0.3f, 1.0f, 1.0f}, Color{0.5f, 0.2f, 0.95f, 1.0f}};
  fade(s, Color{1.0f, 1.0f, 1.0f, 0.35f}, Color::white, 0.6f, 1.0f);
  emitter(g, s, false);

  Settings glow = aura(3.0f, 1.0f);
  glow.shape = {ParticleShape::Sphere, 0.01f, 25.0f, false};
  glow.startLifetime = 0.7f;
  glow.startSpeed = 0.0f;
  glow.startSize = 0.75f;
  glow.startColor = Color{0.75f, 0.4f, 1.0f, 0.45f};
  fade(glow, kClear, Color::white, 0.8f, 1.1f);
  emitter(child(g, "Glow"), glow, true);
  return g;
}

// A golden fountain rising from the head with a wide ring of stars at its foot.
GameObject* levelUpFx() {
  GameObject* g = root("Upgrade_levelup_fx");
  Settings up = burst(40, 1.2f);
  up.shape = {ParticleShape::Cone, 0.6f, 22.0f, false};
  up.startLifetime = {0.7f, 1.1f};
  up.startSpeed = {4.0f, 7.5f};
  up.startSize = {0.2f, 0.4f};
  up.gravityModifier = 0.6f;
  up.startColor = {Color{1.0f, 0.9f, 0.3f, 1.0f}, Color{1.0f, 0.6f, 0.1f, 1.0f}};
  fade(up, Color::white, kClear, 1.0f, 0.4f);
  // The cone flies along +z; a -90 degree tilt about x turns it upwards.
  emitter(child(g, "Fountain", Vec3(-90.0f, 0.0f, 0.0f)), up, false);

  Settings ring = burst(24, 0.8f);
  ring.shape = {ParticleShape::Circle, 0.8f, 25.0f, true};
  ring.startLifetime = {0.45f, 0.6f};
  ring.startSpeed = {2.5f, 3.5f};
  ring.startSize = {0.3f, 0.45f};
  ring.startColor = Color{1.0f, 1.0f, 0.75f, 1.0f};
  fade(ring, Color::white, kClear, 1.0f, 0.2f);
  emitter(g, ring, true);
  return g;
}

// White-hot sparks and grey dust where the head hits the wall.
GameObject* wallFx() {
  GameObject* g = root("Wall_fx");
  Settings sparks = burst(22, 0.5f);
  sparks.shape = {ParticleShape::Sphere, 0.2f, 25.0f, false};
  sparks.startLifetime = {0.2f, 0.4f};
  sparks.startSpeed = {3.5f, 6.0f};
  sparks.startSize = {0.1f, 0.2f};
  sparks.gravityModifier = 0.8f;
  sparks.startColor = {Color{1.0f, 1.0f, 0.85f, 1.0f}, Color{1.0f, 0.55f, 0.2f, 1.0f}};
  fade(sparks, Color::white, kClear, 1.0f, 0.3f);
  emitter(g, sparks, false);

  Settings dust = burst(8, 0.8f);
  dust.shape = {ParticleShape::Sphere, 0.4f, 25.0f, false};
  dust.startLifetime = {0.5f, 0.7f};
  dust.startSpeed = {0.8f, 1.6f};
  dust.startSize = {0.8f, 1.2f};
  dust.startColor = Color{0.78f, 0.76f, 0.72f, 0.55f};
  fade(dust, Color::white, kClear, 0.7f, 1.6f);
  emitter(child(g, "Dust"), dust, false);
  return g;
}

// A shimmering bubble around the head: sparkles on a sphere's skin and a faint glow inside.
GameObject* shieldFx() {
  GameObject* g = root("Shield_fx");
  Settings skin = aura(45.0f, 1.0f);
  skin.shape = {ParticleShape::Sphere, 0.4f, 25.0f, true};
  skin.startLifetime = 0.45f;
  skin.startSpeed = 0.05f;
  skin.startSize = {0.07f, 0.12f};
  skin.startColor = {Color{0.7f, 0.95f, 1.0f, 1.0f}, Color{0.3f, 0.65f, 1.0f, 1.0f}};
  fade(skin, Color{1.0f, 1.0f, 1.0f, 0.3f}, Color::white, 1.0f, 0.5f);
  emitter(g, skin, false);

  Settings bubble = aura(5.0f, 1.0f);
  bubble.shape = {ParticleShape::Sphere, 0.01f, 25.0f, false};
  bubble.startLifetime = 0.6f;
  bubble.startSpeed = 0.0f;
  bubble.startSize = 0.85f;
  bubble.startColor = Color{0.35f, 0.7f, 1.0f, 0.4f};
  fade(bubble, Color::white, Color::white, 0.95f, 1.05f);
  emitter(child(g, "Bubble"), bubble, false);
  return g;
}

}  // namespace

void defineEffectTemplates(engine::Templates& templates) {
  struct Entry {
    const char* name;
    GameObject* (*build)();
  };
  static const Entry entries[] = {{"Eat_fx", eatFx},       {"Upgrade_speedup_fx", speedUpFx},
                                  {"Magnet_fx", magnetFx}, {"Upgrade_levelup_fx", levelUpFx},
                                  {"Wall_fx", wallFx},     {"Shield_fx", shieldFx}};
  for (const Entry& e : entries) {
    auto build = e.build;
    templates.define(e.name, [build]() {
      GameObject* g = build();
      // Added last so it collects every emitter of the tree.
      g->addComponent<ParticleAutoDestruction>();
      return g;
    });
    templates.addToFolder("FX", e.name);
  }
}

}  // namespace arena
