#include "content/GameScenes.h"

#include "city/HoleTemplate.h"
#include "content/ArenaScene.h"
#include "content/CityMaps.h"
#include "content/CityScene.h"
#include "content/HealthScene.h"
#include "content/HomeScene.h"
#include "content/LoaderScene.h"
#include "content/ShowcaseScene.h"
#include "content/SoakScene.h"
#include "engine/core/Engine.h"
#include "frontend/LocalizationText.h"

namespace content {
namespace {

// Builds a scene, then keys every label whose text the language file knows, so the whole interface
// follows the language switch without each builder naming its keys.
void localized(void (*build)()) {
  build();
  frontend::LocalizationText::attachAll();
  frontend::LocalizationText::sweepAfterStart();
}

}  // namespace

std::string registerScenes(engine::Engine& engine) {
  // The build list. Index 2 must be the city scene: the boot loader continues to it and leaving a city
  // match reloads it by index.
  engine.scenes().addScene("health", [] { localized(buildHealthScene); });
  engine.scenes().addScene("game", [] { localized(buildLoaderScene); });
  engine.scenes().addScene("city", [] { localized(buildCityScene); });
  engine.scenes().addScene("Main", [] { localized(buildHomeScene); });
  engine.scenes().addScene("arena", [] { localized(buildArenaScene); });
  engine.scenes().addScene("showcase", [] { localized(buildShowcaseScene); });
  engine.scenes().addScene("soak", [] { localized(buildSoakScene); });

  city::defineHoleTemplate(engine.templates());
  CityMaps::defineTemplates(engine.templates());
  // The arena's templates, sounds and sprites are made when its scene is first built, so a run that
  // never enters the arena does not paint or synthesize them.
  return "health";
}

}  // namespace content
