#include "content/ArenaResources.h"

#include "arena/EffectTemplates.h"
#include "arena/ItemTemplates.h"
#include "arena/SnakeTemplates.h"
#include "content/ArenaSounds.h"
#include "content/ArenaSprites.h"
#include "engine/core/Engine.h"

namespace content {

void ArenaResources::registerAll(engine::Engine& engine) {
  engine::Templates& t = engine.templates();
  // Each family defines and files its templates; defining them again would only rebuild the recipes.
  if (!t.has(arena::kPlayerHead)) arena::defineSnakeTemplates(t);
  if (!t.has(arena::kFeedNames[0])) arena::defineItemTemplates(t);
  if (!t.has("Eat_fx")) arena::defineEffectTemplates(t);
  ArenaSounds::ensure();
  ArenaSprites::ensure();
}

}  // namespace content
