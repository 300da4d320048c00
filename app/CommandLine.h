#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/GraphicsQuality.h"

namespace app {

// What the command line asked for. Parsing never exits; main() reports `error` and exits 2.
struct Options {
  bool headless = false;
  std::optional<double> seconds;
  std::optional<long> frames;
  std::optional<unsigned> seed;
  std::string dataDir;
  std::string platform = "linux";
  std::string scene;
  std::string logFile;
  std::string screenshot;  // write a PNG at game time screenshotAt and exit
  double screenshotAt = 0.0;
  // The game plays itself: in the city the menus are pressed and the player's hole steers like a bot;
  // in the arena start is pressed, offers and the revive are taken and the player's snake seeks feed.
  bool autoplay = false;
  // The city match mode (0..3) and the match-length index (0..5) to select, as the player would.
  std::optional<int> mode;
  std::optional<int> lengthIndex;
  // An input script to play (timed presses, keys and drags), and a file to record the player's own
  // input into in the same format.
  std::string script;
  std::string record;
  std::string report;  // JSON report of each finished city match
  // The graphics setting to use and remember (low, high or auto); unset: the stored one.
  std::optional<engine::GraphicsMode> graphics;
  // Print the frame time, the draw calls by pass and the quality step (each second in the window, at
  // the end of a headless run).
  bool stats = false;
  bool help = false;
  // "prefs" and what follows it.
  std::vector<std::string> prefs;
  bool isPrefs = false;
  std::string error;
};

Options parseCommandLine(const std::vector<std::string>& args);
const char* usageText();

}  // namespace app
