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

namespace content {

std::string registerScenes(engine::Engine& engine) {
  // The build list. Index 2 must be the city scene: the boot loader continues to it and leaving a city
  // match reloads it by index.
  engine.scenes().addScene("health", [] { buildHealthScene(); });
  engine.scenes().addScene("game", [] { buildLoaderScene(); });
  engine.scenes().addScene("city", [] { buildCityScene(); });
  engine.scenes().addScene("Main", [] { buildHomeScene(); });
  engine.scenes().addScene("arena", [] { buildArenaScene(); });
  engine.scenes().addScene("showcase", [] { buildShowcaseScene(); });
  engine.scenes().addScene("soak", [] { buildSoakScene(); });

  city::defineHoleTemplate(engine.templates());
  CityMaps::defineTemplates(engine.templates());
  // The arena's templates, sounds and sprites are made when its scene is first built, so a run that
  // never enters the arena does not paint or synthesize them.
  return "health";
}

}  // namespace content
