#pragma once

namespace content {

// The advisory scene "health", where every run starts: the advisory panel (title, the game's notice,
// the copyright holder in "Agency"), and the host services. It moves on to the boot scene "game".
void buildHealthScene();

}  // namespace content
