#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Sound clips by resource path ("music/Eat"), for the whole process: the content layer adds the clips
// it synthesizes or loads, game code takes a folder's clips or one clip by path.
class AudioClipLibrary {
 public:
  // A null clip or an empty path is refused with a log line; a path added again is replaced in place.
  static bool add(const std::string& path, std::shared_ptr<const AudioClip> clip);
  // Null when absent; the caller reports it in its own words.
  static std::shared_ptr<const AudioClip> find(const std::string& path);
  // The clips directly inside the folder ("music" holds "music/Eat", not "music/old/Eat"), in the
  // order they were added.
  static std::vector<std::shared_ptr<const AudioClip>> inFolder(const std::string& folder);
  static void clear();
};

}  // namespace engine
