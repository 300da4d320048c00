#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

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

  // The resource folder (the repository's data/): the override, else $GOBBLE_DATA, else a data/ folder
  // found beside the executable or in an ancestor that also holds the source tree's CMakeLists.txt.
  // Searched once and cached; an empty path when nothing is found (logged once).
  static std::filesystem::path resourceDir();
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
