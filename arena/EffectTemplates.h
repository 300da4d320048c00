#pragma once

#include "engine/core/Templates.h"

namespace arena {

// The six effect templates of the arena, filed under the folder "FX": "Eat_fx", "Upgrade_speedup_fx",
// "Magnet_fx", "Upgrade_levelup_fx", "Wall_fx" and "Shield_fx". Each is tagged "FX" and returns
// itself to the pool when its particles are done (ParticleAutoDestruction). The bursts end by
// themselves; the magnet and shield auras loop until their owner pushes them back after 3 s.
void defineEffectTemplates(engine::Templates& templates);

}  // namespace arena
