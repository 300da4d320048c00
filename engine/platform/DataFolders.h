#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where the game reads its shipped resources and writes what it keeps between runs. Process-wide; the
// app sets overrides once at start-up (command line), tests point both at temporary folders.
class DataFolders {
 public:
  // The persistent data folder: the override, else $XDG_DATA_HOME/gobble (when absolute), else
  // ~/.local/share/gobble. Created on first use; a failure is logged and the path is still returned,
  // so later writes fail (and are logged) where they happen.
  static std::filesystem::path persistentDir();
  // An empty path drops the override.
  static void setPersistentDir(const std::filesystem::path& dir);

  // The resource folder (the repository's data/): the override, else $GOBBLE_DATA, else the installed
  // share/gobble beside the executable's bin/, else a data/ folder beside the executable, else, for an
  // executable inside the build folder that compiled it, that build's source tree's data/. Searched
  // once and cached; an empty path when nothing is found (logged once, with the places tried).
  static std::filesystem::path resourceDir();
  // The folders resourceDir() tries, in order (only the override when one is set).
  static std::vector<std::filesystem::path> resourceSearchPlaces();
  // The same as one line for messages, each place with why it was tried.
  static std::string resourceSearchText();
  static void setResourceDir(const std::filesystem::path& dir);

  // A path below the folder for a relative name from content or outside input. Absolute names, names
  // that climb out through "..", empty names and names holding NUL are refused with a log line.
  static std::optional<std::filesystem::path> persistentPath(std::string_view relative);
  static std::optional<std::filesystem::path> resourcePath(std::string_view relative);
  static std::optional<std::filesystem::path> joinInside(const std::filesystem::path& base,
                                                         std::string_view relative);

  // Forgets overrides and cached look-ups, so the environment is read again (tests).
  static void reset();
};

}  // namespace engine
