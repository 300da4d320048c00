#pragma once

#include <string>

#include "city/MatchSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace city {
class Hole;
}

namespace content {

// Puts the shop's upgrade levels into the city match, as the table in frontend/Upgrades.h says. It is
// the match's settings source (the main menu's choices, plus the MoreTime seconds), and it watches the
// player's hole: speed and width when the match starts, invincibility for a while at the start and
// after every respawn, and the magnet's pull on small objects near the rim in every physics step.
// With every level at 0 it changes nothing.
class CityUpgrades : public engine::Component, public city::MatchSettings {
 public:
  // Pull on a small object inside the magnet's reach, m/s², towards the opening's centre.
  static constexpr float magnetPull = 14.0f;

  int gameType() const override;
  float gameTime() const override;
  std::string nickname() const override;

  void update() override;
  void fixedUpdate() override;

 private:
  void matchStarted(city::Hole& h);
  void protect(city::Hole& h, float seconds);

  engine::Handle<city::Hole> hole_;
  bool applied_ = false;
  bool wasDead_ = false;
  float safeUntil_ = -1.0f;
  float magnetReach_ = -1.0f;  // the magnet's reach factor for this match; below 0 until read
};

}  // namespace content
