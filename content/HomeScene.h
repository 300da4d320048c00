#pragma once

namespace content {

// The home scene "Main" to which the modes return: the game's title and the entries into the modes,
// each loading its scene through the scene loader.
void buildHomeScene();

}  // namespace content
