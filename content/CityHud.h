#pragma once

namespace engine {
class Transform;
}

namespace city {
class GameMenu;
}

namespace content {

// The match controller's in-match panel under a canvas, wired into a new GameMenu: the clock at the
// top, the countdown in the middle, the mini leaderboard (four rows) with its button at the top left,
// the solo progress bar and the team bar under the clock, the death panel, and beside the panel the
// indicator layer carrying the off-screen arrows. Returns the match controller (on the panel).
city::GameMenu* buildCityHud(engine::Transform* canvas);

}  // namespace content
