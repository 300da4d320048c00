#pragma once

#include <optional>
#include <string>
#include <vector>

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
  bool help = false;
  // "prefs" and what follows it.
  std::vector<std::string> prefs;
  bool isPrefs = false;
  std::string error;
};

Options parseCommandLine(const std::vector<std::string>& args);
const char* usageText();

}  // namespace app
