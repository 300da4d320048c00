/*
 * Holds a sound in one of three forms: samples given up front, samples rendered on first use, or a
 * bare length. The constructors settle the frame count and length at once, so timing can be read
 * without rendering. samples() fills the lazy form and peak() goes through it, so either call may
 * pay for the render.
 */
#include "engine/audio/AudioClip.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

void AudioClip::checkFormat() {
  if (channels_ < 1 || frequency_ < 1) {
    Log::warning("AudioClip \"" + name_ + "\": " + std::to_string(channels_) + " channels at " +
                 std::to_string(frequency_) + " Hz is not playable; using mono at 22050 Hz");
    channels_ = 1;
    frequency_ = 22050;
  }
}

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), frequency_(frequency) {
  checkFormat();
  // checkFormat() has run by now, so channels_ is at least 1 and can divide. With 7 samples in 2
  // channels, 1 is dropped and the other 6 make 3 frames.
  std::size_t extra = samples_.size() % static_cast<std::size_t>(channels_);
  if (extra != 0) {
    Log::warning("AudioClip \"" + name_ + "\": dropped a partial last frame of " + std::to_string(extra) +
                 " samples");
    samples_.resize(samples_.size() - extra);
  }
  frames_ = samples_.size() / static_cast<std::size_t>(channels_);
  length_ = static_cast<double>(frames_) / frequency_;
}

AudioClip::AudioClip(std::string name, std::size_t frames, int channels, int frequency,
                     std::function<std::vector<std::int16_t>()> render)
    : name_(std::move(name)),
      render_(std::move(render)),
      frames_(frames),
      channels_(channels),
      frequency_(frequency) {
  checkFormat();
  if (!render_) frames_ = 0;
  length_ = static_cast<double>(frames_) / frequency_;
}

const std::vector<std::int16_t>& AudioClip::samples() const {
  // Concurrent first callers wait here for a single render. If render_ throws, the flag stays
  // unset and the next call tries again; after a success the function is released with all it
  // captured.
  std::call_once(rendered_, [this] {
    if (!render_) return;
    samples_ = render_();
    render_ = nullptr;
    const std::size_t want = frames_ * static_cast<std::size_t>(channels_);
    if (samples_.size() != want) {
      Log::warning("AudioClip \"" + name_ + "\": made " + std::to_string(samples_.size()) + " samples for " +
                   std::to_string(want) + "; cut or padded with silence");
      samples_.resize(want, 0);
    }
  });
  return samples_;
}

AudioClip::AudioClip(std::string name, double lengthSeconds)
    : name_(std::move(name)), length_(lengthSeconds) {
  // The negated comparison catches NaN as well as negative lengths.
  if (!(length_ >= 0.0)) {
    Log::warning("AudioClip \"" + name_ + "\": length " + std::to_string(lengthSeconds) + " s; using 0");
    length_ = 0.0;
  }
}

float AudioClip::peak() const {
  int best = 0;
  for (std::int16_t s : samples()) best = std::max(best, std::abs(static_cast<int>(s)));
  return static_cast<float>(best) / 32767.0f;
}

}  // namespace engine
