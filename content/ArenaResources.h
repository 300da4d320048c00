#pragma once

namespace engine {
class Engine;
}

namespace content {

// Everything the arena's resource catalogue loads, registered with the engine: the templates of the
// snakes ("head", "body", "tail"), the pickups ("prop") and the effects ("FX"), the clips of "music"
// and the pictures of "sprites". Safe to call again: what is there already is kept.
class ArenaResources {
 public:
  static void registerAll(engine::Engine& engine);
};

}  // namespace content
