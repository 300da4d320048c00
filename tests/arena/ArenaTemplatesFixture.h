#pragma once

#include <cstdint>

#include "arena/EffectTemplates.h"
#include "arena/ItemTemplates.h"
#include "arena/SnakeTemplates.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"

namespace arenatest {

// What every arena fixture that builds snakes starts from: the random numbers seeded, so the scene
// plays the same each run, and the snake, item and effect templates.
inline void seedAndDefineTemplates(engine::Templates& templates, std::uint32_t seed) {
  engine::Random::seed(seed);
  arena::defineSnakeTemplates(templates);
  arena::defineItemTemplates(templates);
  arena::defineEffectTemplates(templates);
}

}  // namespace arenatest
