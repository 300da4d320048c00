#pragma once

#include <array>
#include <string>

namespace engine {
class Templates;
}

namespace arena {

// The arena's pickups: three feeds ("Feed1.0", "Feed1.3", "Feed1.7") and three power-ups ("Magnet",
// "Shield", "SpeedUp"). Each template's root carries the tag of its name, the physics layer "Prop" and
// one trigger sphere (the contact volume the snakes' heads meet and the magnet pulls); the looks are
// children, so a root scaled up (feed dropped by a bitten snake) scales its looks with it.
// Every template is filed under the resource folder "prop".
void defineItemTemplates(engine::Templates& templates);

// The names, in the order the item spawner indexes its feed (index 0, 1, 2).
inline const std::array<std::string, 3> kFeedNames{"Feed1.0", "Feed1.3", "Feed1.7"};
inline const std::array<std::string, 3> kPowerUpNames{"Magnet", "Shield", "SpeedUp"};

}  // namespace arena
