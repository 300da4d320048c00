#pragma once

#include <string>

namespace content {

// The arena's sounds, made from code into the clip library's folder "music": the five cues the
// snakes play ("music/Eat", "music/EatSnake", "music/Prop", "music/LevelUp", "music/Wall") and the
// looping background track. Registering again replaces the clips with the same samples.
class ArenaSounds {
 public:
  static constexpr const char* backgroundTrack = "music/ArenaTheme";
  static void ensure();
};

}  // namespace content
