#pragma once

#include <string>

#include "engine/core/Templates.h"

namespace city {

// The hole's shape, in the hole's local units (the hole grows by its x and z scale; y stays 1).
//
// The opening is a circle of radius 1. The rim markers ring it from outside: their inner edges lie on
// the opening's edge, so an object that still reaches past the opening touches one and is held on
// the ground, and one that lies wholly inside the opening touches none. The swallow trigger (radius
// 0.5, the r of the bots' and the kill's arithmetic) sits at the centre with a ring of smaller catch
// triggers around it: an object only starts to fall from a trigger contact that begins while it
// touches no rim marker, and each catch trigger it crosses on its way in is such a new beginning.
//
// The body marker (radius 0.85) stays 0.15 inside the hole's own rim markers, so a hole never covers
// itself. It reaches every rim marker of another hole only when 0.85 * own scale exceeds the other's
// scale (the other is at most 85 % as wide) and the centres are close enough: covering needs a
// clearly smaller victim.
struct HoleGeometry {
  static constexpr float kOpeningRadius = 1.0f;
  static constexpr float kSwallowRadius = 0.5f;
  static constexpr float kCatchRadius = 0.2f;
  static constexpr float kCatchRing = 0.7f;
  static constexpr int kCatchCount = 8;
  static constexpr float kRimRadius = 0.36f;
  static constexpr float kRimRing = kOpeningRadius + kRimRadius;
  static constexpr int kRimCount = 12;
  static constexpr float kBodyRadius = 0.85f;
  static constexpr float kPitDepth = 8.0f;
};

// Defines the hole template under `name`: a Hole with its BotHole (disabled), the swallow and catch
// triggers, the opening in the ground, the ring, the direction arrow, the name label, the rim markers
// ("exit") and the body marker. The match set-up instantiates it once per hole.
void defineHoleTemplate(engine::Templates& templates, const std::string& name = "Hole");

}  // namespace city
