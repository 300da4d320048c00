/*
 * Works out the game's writable folder and its resource folder, then joins relative names onto
 * them. Both follow the same pattern: an override in the single FolderState wins, otherwise the
 * environment and the executable's own location decide. The writable folder is worked out again on
 * each call and only its creation is remembered, while the resource search runs once and its
 * result stays until reset(). Names reach the file system through joinInside(), which checks them
 * as text before joining. Nothing here takes a lock around the shared state.
 */
#include "engine/platform/DataFolders.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

struct FolderState {
  fs::path persistentOverride;
  fs::path resourceOverride;
  // No value means the search has not run yet; an empty path means it ran and found nothing, so it
  // is not repeated.
  std::optional<fs::path> resourceFound;  // cached search result (may be an empty path)
  fs::path persistentCreated;             // the folder last created, to skip repeated checks
  fs::path persistentFailed;              // the folder whose creation failure was logged
};

// Built on the first call, so code running during static initialisation can use it too.
FolderState& state() {
  static FolderState s;
  return s;
}

// Unset and set-but-empty variables both come back as an empty string, so callers test only for
// empty.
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

// With XDG_DATA_HOME=/srv/d the result is /srv/d/gobble; with it unset and HOME=/home/u it is
// /home/u/.local/share/gobble.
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

// The error_code overload turns a missing or unreadable path into false instead of an exception.
bool isDir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// Linux keeps a link to the running program at /proc/self/exe. An empty result makes candidates()
// stop after the environment's entry, since the other places are derived from this folder.
fs::path executableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

#if defined(GOBBLE_SOURCE_DATA_DIR) && defined(GOBBLE_BUILD_DIR)
// Compares whole path components after resolving links, so /w/build/bin is inside /w/build but
// /w/build-old is not. A folder counts as inside itself. Passing both end iterators to
// std::mismatch keeps it in bounds when the inner path is the shorter one.
bool isInside(const fs::path& inner, const fs::path& outer) {
  std::error_code ec;
  fs::path a = fs::weakly_canonical(inner, ec);
  if (ec) return false;
  fs::path b = fs::weakly_canonical(outer, ec);
  if (ec || b.empty()) return false;
  auto [end, rest] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
  return end == b.end();
}
#endif

// Where the resource folder is looked for, in order, each with why it is a candidate. The build names
// its own source tree and install layout, so a build folder anywhere and an installed copy both find
// their content without being told.
struct Candidate {
  fs::path dir;
  // Shown in messages, and also compared by searchResourceDir() to recognise the environment's
  // entry, so the two texts must stay equal.
  std::string origin;
};

// Order is priority: the first existing folder wins in searchResourceDir(). Nothing is tested for
// existence here, which lets the messages list places that were missing.
std::vector<Candidate> candidates() {
  std::vector<Candidate> list;
  std::string env = envOr("GOBBLE_DATA");
  if (!env.empty()) list.push_back({fs::absolute(fs::path(env)).lexically_normal(), "GOBBLE_DATA"});
  fs::path dir = executableDir();
  if (dir.empty()) return list;
#ifdef GOBBLE_INSTALL_DATA_REL
  list.push_back({(dir / GOBBLE_INSTALL_DATA_REL).lexically_normal(), "installed copy"});
#endif
  list.push_back({dir / "data", "beside the executable"});
#if defined(GOBBLE_SOURCE_DATA_DIR) && defined(GOBBLE_BUILD_DIR)
  // Only an executable of this build reaches into its source tree; an installed copy never does.
  if (isInside(dir, GOBBLE_BUILD_DIR)) list.push_back({GOBBLE_SOURCE_DATA_DIR, "source tree of this build"});
#endif
  return list;
}

fs::path searchResourceDir() {
  for (const Candidate& c : candidates()) {
    if (isDir(c.dir)) return c.dir;
    if (c.origin == "GOBBLE_DATA")
      Log::warning("GOBBLE_DATA is not a folder, ignored: " + envOr("GOBBLE_DATA"));
  }
  return {};
}

}  // namespace

fs::path DataFolders::persistentDir() {
  FolderState& s = state();
  fs::path dir = s.persistentOverride.empty() ? defaultPersistentDir() : s.persistentOverride;
  // The path is compared, not just a flag, so a changed override or environment variable leads to
  // a new creation attempt.
  if (dir == s.persistentCreated) return dir;
  std::error_code ec;
  fs::create_directories(dir, ec);
  // isDir() confirms the outcome, because a lack of error alone does not prove that a folder is
  // there.
  if (!ec && isDir(dir)) {
    s.persistentCreated = dir;
    s.persistentFailed.clear();
  } else if (s.persistentFailed != dir) {
    // Creation is tried again on every call, but the same folder's failure is logged only once
    // until another folder fails or one succeeds.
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
  // The override is returned without checking that it exists, and it leaves the cached search
  // untouched for when the override is dropped.
  if (!s.resourceOverride.empty()) return s.resourceOverride;
  if (!s.resourceFound) {
    s.resourceFound = searchResourceDir();
    if (s.resourceFound->empty())
      Log::error("resource folder not found; looked in " + resourceSearchText() +
                 "; set GOBBLE_DATA to the game's data folder");
  }
  return *s.resourceFound;
}

std::vector<fs::path> DataFolders::resourceSearchPlaces() {
  FolderState& s = state();
  if (!s.resourceOverride.empty()) return {s.resourceOverride};
  std::vector<fs::path> places;
  for (const Candidate& c : candidates()) places.push_back(c.dir);
  return places;
}

std::string DataFolders::resourceSearchText() {
  FolderState& s = state();
  if (!s.resourceOverride.empty()) return s.resourceOverride.string();
  std::string text;
  for (const Candidate& c : candidates())
    text += (text.empty() ? "" : ", ") + c.dir.string() + " (" + c.origin + ")";
  return text.empty() ? std::string("no place (the executable's folder is unknown)") : text;
}

void DataFolders::setResourceDir(const fs::path& dir) {
  state().resourceOverride = dir.empty() ? fs::path() : fs::absolute(dir).lexically_normal();
}

std::optional<fs::path> DataFolders::persistentPath(std::string_view relative) {
  return joinInside(persistentDir(), relative);
}

std::optional<fs::path> DataFolders::resourcePath(std::string_view relative) {
  fs::path base = resourceDir();
  // Joining onto an empty base would give a path relative to the working directory, so a missing
  // resource folder yields nothing.
  if (base.empty()) return std::nullopt;
  return joinInside(base, relative);
}

std::optional<fs::path> DataFolders::joinInside(const fs::path& base, std::string_view relative) {
  std::string shown(relative);
  if (relative.empty()) {
    Log::warning("empty path refused");
    return std::nullopt;
  }
  // System calls take C strings and would stop at the NUL, opening a different name from the one
  // checked here.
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
  // Normalising leaves unmatched ".." parts at the front, so the first component is enough:
  // "a/../b" becomes "b" and passes, "a/../../b" becomes "../b" and is refused. A name such as
  // "..x" is one ordinary component and passes.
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
