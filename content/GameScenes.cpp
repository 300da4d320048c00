#include "content/GameScenes.h"

#include "content/SoakScene.h"
#include "engine/core/Engine.h"

namespace content {

std::string registerScenes(engine::Engine& engine) {
  engine.scenes().addScene("soak", [] { buildSoakScene(); });
  return "soak";
}

}  // namespace content
