#pragma once

#include <string>
#include <vector>

namespace frontend {

// The main menu's pictures, drawn from code into the running engine's texture library: one per play
// mode (a hole among city blocks; a hole with crossed blades; a lone hole under a star; two holes of two
// colours) and the play arrow. Registering again replaces them.
class MenuIcons {
 public:
  static constexpr int kSize = 128;

  // Registers the mode pictures and returns their sprite names in mode order ("menu/mode0" ...).
  static std::vector<std::string> registerModeIcons();
  // Registers the play arrow and returns its sprite name.
  static std::string registerPlayIcon();
};

}  // namespace frontend
