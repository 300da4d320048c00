#pragma once

#include <optional>
#include <string>

namespace content {

// What the command line asks of the city mode for this run: the mode and match length to select in
// the main menu (as the player would), and whether the game plays itself.
struct CityPlayOptions {
  bool autoplay = false;
  std::optional<int> mode;         // 0..3
  std::optional<int> lengthIndex;  // 0..5
  // Where each finished match's report goes (CityMatchReport); empty for none.
  std::string reportFile;
  // How long autoplay lets the main menu and the results board show before pressing on.
  float menuSeconds = 1.0f;
  float boardSeconds = 2.0f;

  // The run's options; the app sets them before the first scene loads.
  static CityPlayOptions& current();
};

}  // namespace content
