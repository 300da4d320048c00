#pragma once

#include <string>

namespace content {

// The city scene (build index 2): the selected map, the camera and sun, the hole template's user (the
// match controller with its in-match panel), the crown, the stick, and the whole front end (main menu,
// wait screen, quit prompt, results board, back key), plus the host services and the run's options.
void buildCityScene();

// The bot name list the match controller reads (data/users.json); empty, with a warning, when the
// file is missing (the match then names its bots "游客" and a number).
std::string loadBotNames();

}  // namespace content
