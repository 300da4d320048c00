#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// RIFF/WAVE reading and writing. Reads integer PCM of 8, 16, 24 or 32 bits and 32-bit float, any
// channel count, also in the extensible header form; every format is converted to 16-bit. Writes 16-bit
// PCM. Damaged files give null and a log line naming the file and the fault; a data chunk cut short
// keeps the complete frames (with a warning).
class WavFile {
 public:
  static std::shared_ptr<AudioClip> decode(const std::vector<std::uint8_t>& bytes, const std::string& name);
  // The clip is named after the file without folder and extension.
  static std::shared_ptr<AudioClip> load(const std::string& path);
  // A clip without samples is written as silence of its length at 22050 Hz.
  static std::vector<std::uint8_t> encode(const AudioClip& clip);
  static bool save(const std::string& path, const AudioClip& clip);
};

}  // namespace engine
