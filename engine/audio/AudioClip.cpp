#include "engine/audio/AudioClip.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), frequency_(frequency) {
  if (channels_ < 1 || frequency_ < 1) {
    Log::warning("AudioClip \"" + name_ + "\": " + std::to_string(channels_) + " channels at " +
                 std::to_string(frequency_) + " Hz is not playable; using mono at 22050 Hz");
    channels_ = 1;
    frequency_ = 22050;
  }
  std::size_t extra = samples_.size() % static_cast<std::size_t>(channels_);
  if (extra != 0) {
    Log::warning("AudioClip \"" + name_ + "\": dropped a partial last frame of " + std::to_string(extra) +
                 " samples");
    samples_.resize(samples_.size() - extra);
  }
  length_ = static_cast<double>(frames()) / frequency_;
}

AudioClip::AudioClip(std::string name, double lengthSeconds)
    : name_(std::move(name)), length_(lengthSeconds) {
  if (!(length_ >= 0.0)) {
    Log::warning("AudioClip \"" + name_ + "\": length " + std::to_string(lengthSeconds) + " s; using 0");
    length_ = 0.0;
  }
}

float AudioClip::peak() const {
  int best = 0;
  for (std::int16_t s : samples_) best = std::max(best, std::abs(static_cast<int>(s)));
  return static_cast<float>(best) / 32767.0f;
}

}  // namespace engine
