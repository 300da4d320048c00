#pragma once

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

namespace frontend {

class MapMenu;
class MapReward;

struct MapMenuParts {
  MapMenu* menu = nullptr;
  MapReward* reward = nullptr;
  engine::ui::Button* rewardButton = nullptr;  // "RandomMapButton"
  engine::ui::Button* closeButton = nullptr;   // "MapCloseButton"
};
// The map panel under a canvas, built active so its own start builds the city and hides it: a title,
// the four map cells ("MapCell0" ... "MapCell3") on a carousel showing the pictures mapSprites and the
// captions mapNames, and the random-map reward button. Cities come from mapTemplates.
MapMenuParts buildMapMenu(engine::Transform* canvas, std::vector<std::string> mapSprites,
                          std::vector<std::string> mapTemplates, std::vector<std::string> mapNames);

}  // namespace frontend
