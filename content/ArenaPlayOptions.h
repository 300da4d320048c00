#pragma once

namespace content {

// What the command line asks of the arena for this run: whether the game plays itself (start pressed,
// reward offers accepted, the revive taken once, the player's snake steered toward the nearest feed).
struct ArenaPlayOptions {
  bool autoplay = false;
  // How long autoplay lets the start menu and an offer show before pressing, in real seconds.
  float menuSeconds = 1.0f;
  float offerSeconds = 0.5f;
  float reviveSeconds = 0.5f;

  // The run's options; the app sets them before the first scene loads.
  static ArenaPlayOptions& current();
};

}  // namespace content
