#include "engine/platform/DataFolders.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

struct FolderState {
  fs::path persistentOverride;
  fs::path resourceOverride;
  std::optional<fs::path> resourceFound;  // cached search result (may be an empty path)
  fs::path persistentCreated;             // the folder last created, to skip repeated checks
  fs::path persistentFailed;              // the folder whose creation failure was logged
};

FolderState& state() {
  static FolderState s;
  return s;
}

std::string envOr(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

fs::path homeDir() {
  std::string home = envOr("HOME");
  if (!home.empty()) return home;
  // A service started without HOME still has a password entry.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

fs::path defaultPersistentDir() {
  std::string xdg = envOr("XDG_DATA_HOME");
  if (!xdg.empty()) {
    fs::path p(xdg);
    if (p.is_absolute()) return p / "gobble";
    // Relative values are invalid for this variable and would depend on the working directory.
    Log::warning("XDG_DATA_HOME is not an absolute path, ignored: " + xdg);
  }
  fs::path home = homeDir();
  if (home.empty()) {
    Log::warning("no home folder; keeping data in ./gobble-data");
    return fs::current_path() / "gobble-data";
  }
  return home / ".local" / "share" / "gobble";
}

bool isDir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

fs::path executableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

fs::path searchResourceDir() {
  std::string env = envOr("GOBBLE_DATA");
  if (!env.empty()) {
    if (isDir(env)) return fs::absolute(fs::path(env)).lexically_normal();
    Log::warning("GOBBLE_DATA is not a folder, ignored: " + env);
  }
  fs::path dir = executableDir();
  if (dir.empty()) return {};
  if (isDir(dir / "data") && !fs::exists(dir / "CMakeLists.txt")) return dir / "data";  // installed layout
  // A build folder lives somewhere under the source tree: climb until the tree's root is found.
  for (fs::path p = dir; !p.empty(); p = p.parent_path()) {
    std::error_code ec;
    if (isDir(p / "data") && fs::is_regular_file(p / "CMakeLists.txt", ec)) return p / "data";
    if (p == p.root_path()) break;
  }
  return {};
}

}  // namespace

fs::path DataFolders::persistentDir() {
  FolderState& s = state();
  fs::path dir = s.persistentOverride.empty() ? defaultPersistentDir() : s.persistentOverride;
  if (dir == s.persistentCreated) return dir;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!ec && isDir(dir)) {
    s.persistentCreated = dir;
    s.persistentFailed.clear();
  } else if (s.persistentFailed != dir) {
    s.persistentFailed = dir;
    Log::error("cannot create the data folder " + dir.string() + ": " +
               (ec ? ec.message() : std::string("not a folder")));
  }
  return dir;
}

void DataFolders::setPersistentDir(const fs::path& dir) {
  state().persistentOverride = dir.empty() ? fs::path() : fs::absolute(dir).lexically_normal();
}

fs::path DataFolders::resourceDir() {
  FolderState& s = state();
  if (!s.resourceOverride.empty()) return s.resourceOverride;
  if (!s.resourceFound) {
    s.resourceFound = searchResourceDir();
    if (s.resourceFound->empty())
      Log::error("resource folder not found: set GOBBLE_DATA or pass the data folder on the command line");
  }
  return *s.resourceFound;
}

void DataFolders::setResourceDir(const fs::path& dir) {
  state().resourceOverride = dir.empty() ? fs::path() : fs::absolute(dir).lexically_normal();
}

std::optional<fs::path> DataFolders::persistentPath(std::string_view relative) {
  return joinInside(persistentDir(), relative);
}

std::optional<fs::path> DataFolders::resourcePath(std::string_view relative) {
  fs::path base = resourceDir();
  if (base.empty()) return std::nullopt;
  return joinInside(base, relative);
}

std::optional<fs::path> DataFolders::joinInside(const fs::path& base, std::string_view relative) {
  std::string shown(relative);
  if (relative.empty()) {
    Log::warning("empty path refused");
    return std::nullopt;
  }
  if (relative.find('\0') != std::string_view::npos) {
    Log::warning("path with a NUL character refused");
    return std::nullopt;
  }
  fs::path rel(shown);
  if (rel.is_absolute() || rel.has_root_path()) {
    Log::warning("absolute path refused: " + shown);
    return std::nullopt;
  }
  fs::path normal = rel.lexically_normal();
  if (!normal.empty() && *normal.begin() == "..") {
    Log::warning("path leaving its folder refused: " + shown);
    return std::nullopt;
  }
  return (base / normal).lexically_normal();
}

void DataFolders::reset() {
  state() = FolderState{};
}

}  // namespace engine
