/*
 * Answers the match's questions about type, length and player name from the main menu, with
 * fallbacks while no menu exists, and applies the upgrade bonuses to the player's hole. The
 * per-frame update finds the hole, applies the one-time bonuses and then follows deaths and the
 * end of protection. The physics step works on the handle that update stores, so the magnet does
 * nothing until update has run once in a started match.
 */
#include "content/CityUpgrades.h"

#include <algorithm>
#include <cmath>

#include "city/GameMenu.h"
#include "city/Hole.h"
#include "city/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "frontend/MainMenu.h"
#include "frontend/SavedProgress.h"
#include "frontend/Upgrades.h"

namespace content {

using frontend::GoodsName;
using frontend::Upgrades;

int CityUpgrades::gameType() const {
  const frontend::MainMenu* menu = frontend::MainMenu::Instance;
  return menu ? menu->selectedGameType() : 0;
}

float CityUpgrades::gameTime() const {
  const frontend::MainMenu* menu = frontend::MainMenu::Instance;
  const float base = menu ? menu->selectedGameTime() : frontend::MainMenu::kGameTimes[0];
  return base + Upgrades::bonus(GoodsName::MoreTime);
}

std::string CityUpgrades::nickname() const {
  const frontend::MainMenu* menu = frontend::MainMenu::Instance;
  return menu ? menu->nickText() : frontend::SavedProgress::nick();
}

// A new call overwrites the end time, so protection restarts rather than adds up. Without a bonus
// the switch stays as it is.
void CityUpgrades::protect(city::Hole& h, float seconds) {
  if (seconds <= 0.0f) return;
  h.noKilledSwitch = true;
  safeUntil_ = engine::Time::time() + seconds;
}

void CityUpgrades::matchStarted(city::Hole& h) {
  h.speed += Upgrades::bonus(GoodsName::Speed);
  const float wider = Upgrades::bonus(GoodsName::Bigger);
  if (wider > 0.0f) {
    // Only x and z grow, so the opening widens while its y scale stays: a bonus of 0.2 turns 1.0
    // into 1.2. h.scale has to follow the new x.
    engine::Vec3 s = h.transform()->localScale();
    s.x *= 1.0f + wider;
    s.z *= 1.0f + wider;
    h.transform()->setLocalScale(s);
    h.scale = s.x;
  }
  protect(h, Upgrades::bonus(GoodsName::Unmatched));
}

void CityUpgrades::update() {
  const city::GameMenu* match = city::GameMenu::Instance;
  if (!match || !match->isStartGame || match->isGameDone) return;
  city::Hole* h = hole_.get();
  if (!h) {
    h = match->playerHole();
    if (!h) return;
    hole_ = h;
  }
  if (!applied_) {
    applied_ = true;
    matchStarted(*h);
  }
  // A respawn shows only as a change between two frames, so this test must come before wasDead_ is
  // refreshed.
  if (wasDead_ && !h->isDead) protect(*h, Upgrades::bonus(GoodsName::Unmatched));
  wasDead_ = h->isDead;
  // A negative end time means no protection is running; the switch is then left alone instead of
  // being cleared in each frame.
  if (safeUntil_ >= 0.0f && engine::Time::time() >= safeUntil_) {
    h->noKilledSwitch = false;
    safeUntil_ = -1.0f;
  }
}

void CityUpgrades::fixedUpdate() {
  city::Hole* h = hole_.get();
  if (!h || h->isDead) return;
  const city::GameMenu* match = city::GameMenu::Instance;
  if (!match || !match->isStartGame || match->isGameDone) return;
  // The level is the one bought before the match: read once, at the match's first step.
  if (magnetReach_ < 0.0f) magnetReach_ = std::max(0.0f, Upgrades::bonus(GoodsName::Magnet));
  const float reachFactor = magnetReach_;
  if (reachFactor <= 0.0f) return;
  const float radius = h->triggerRadius() * h->transform()->localScale().x;
  // With a radius of 2 and a factor of 0.5 the reach is 3, so units between 1.8 and 3 from the
  // centre are pulled.
  const float reach = radius * (1.0f + reachFactor);
  const engine::Vec3 centre = h->transform()->position();
  for (city::Unit* u : city::Unit::list) {
    if (u->isEat || u->isRemove || u->fallingFreely()) continue;
    const engine::Vec3& p = u->worldPosition();
    const float dx = centre.x - p.x, dz = centre.z - p.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    // Inside the opening the swallow trigger already has it; beyond the reach the magnet does not.
    if (d <= radius * 0.9f || d > reach) continue;
    const engine::Vec3 size = u->transform()->localScale();
    if (std::max(size.x, size.z) >= radius) continue;  // only what fits easily is drawn in
    engine::Rigidbody* rb = u->rigidbody.get();
    if (!rb || !rb->enabled() || rb->isKinematic()) continue;
    rb->wakeUp();
    // d is above zero here, as the ring test has skipped the centre. Acceleration mode makes the
    // pull independent of the body's mass.
    rb->addForce(engine::Vec3(dx / d, 0.0f, dz / d) * magnetPull, engine::ForceMode::Acceleration);
  }
}

}  // namespace content
