#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

// The content a match cannot be played without: every city map file (present, JSON, a valid layout)
// and the bot name list (a JSON array with at least one usable name). Returns one line a problem, each
// naming the file and the folder it was read from (or every folder tried when none was found); empty
// when everything is there.
std::vector<std::string> checkContent();

// The problems as the player reads them: what is wrong, then how to point the game at its content.
std::string contentErrorText(const std::vector<std::string>& problems);

// Registers and loads a scene that shows `text` in the window in place of the game.
void showContentError(engine::Engine& engine, const std::string& text);

}  // namespace app
