#pragma once

namespace engine {
class Transform;
}
namespace city {
class GameMenu;
class GameReward;
}  // namespace city
namespace frontend {
class BoardMenu;
}

namespace content {

// The in-match rewards of the city scene: GameReward with its three boost buttons down the right
// edge of the match screen (clear of the hole in the middle and of the stick under the left thumb),
// the invincibility countdown beside them, the world-pickup template, the popup window that offers a
// pickup, the event bus, the unlock-key chest on the results board, the tap panels and their timer,
// and the autoplay that takes pickups and boosts.
city::GameReward* buildCityRewards(city::GameMenu* match, engine::Transform* menus,
                                   frontend::BoardMenu* board);

// The world pickups of map `mapIndex`, on the map's root: three of them around the player's start.
void addWorldRewards(int mapIndex, engine::Transform* mapRoot);

}  // namespace content
