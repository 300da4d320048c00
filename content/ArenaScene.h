#pragma once

namespace content {

// The scene "arena": the whole snake mode in one scene — the start menu, the match, the pop-up panels
// and the end of the match — over a walled square floor around the spawn disc.
void buildArenaScene();

}  // namespace content
