#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace content {

// Fills the engine's build list (scenes by name and index) and defines the templates the scenes use.
// Returns the name of the scene a run starts in.
std::string registerScenes(engine::Engine& engine);

}  // namespace content
