#include "content/GameScenes.h"

#include "content/ShowcaseScene.h"
#include "content/SoakScene.h"
#include "engine/core/Engine.h"

namespace content {

std::string registerScenes(engine::Engine& engine) {
  engine.scenes().addScene("showcase", [] { buildShowcaseScene(); });
  engine.scenes().addScene("soak", [] { buildSoakScene(); });
  return "showcase";
}

}  // namespace content
