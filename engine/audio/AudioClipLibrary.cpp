/*
 * Keeps the clips in one process-wide list of path and clip pairs, searched from the front. A
 * replaced clip keeps its place, so folder listings hold their order. Callers get shared pointers,
 * so a clip taken earlier outlives clear().
 */
#include "engine/audio/AudioClipLibrary.h"

#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::vector<std::pair<std::string, std::shared_ptr<const AudioClip>>>& table() {
  static std::vector<std::pair<std::string, std::shared_ptr<const AudioClip>>> t;
  return t;
}
}  // namespace

bool AudioClipLibrary::add(const std::string& path, std::shared_ptr<const AudioClip> clip) {
  if (path.empty() || !clip) {
    Log::warning("AudioClipLibrary: refused \"" + path + "\" (empty path or no clip)");
    return false;
  }
  for (auto& [p, c] : table())
    if (p == path) {
      c = std::move(clip);
      return true;
    }
  table().emplace_back(path, std::move(clip));
  return true;
}

std::shared_ptr<const AudioClip> AudioClipLibrary::find(const std::string& path) {
  for (const auto& [p, c] : table())
    if (p == path) return c;
  return nullptr;
}

std::vector<std::shared_ptr<const AudioClip>> AudioClipLibrary::inFolder(const std::string& folder) {
  // The slash keeps "music" from matching "music2/Eat". An empty folder gives an empty prefix,
  // which selects the paths with no slash at all.
  std::string prefix = folder.empty() ? std::string() : folder + "/";
  std::vector<std::shared_ptr<const AudioClip>> out;
  for (const auto& [p, c] : table())
    if (p.size() > prefix.size() && p.compare(0, prefix.size(), prefix) == 0 &&
        p.find('/', prefix.size()) == std::string::npos)
      out.push_back(c);
  return out;
}

void AudioClipLibrary::clear() {
  table().clear();
}

}  // namespace engine
