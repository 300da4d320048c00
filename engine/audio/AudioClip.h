#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// A sound: interleaved 16-bit PCM frames at a sample rate, or only a length (content that is timed but
// not heard, such as a clip whose data could not be made; a real backend plays silence for it).
// Immutable once made; sources and backends share it through shared_ptr<const AudioClip>.
class AudioClip {
 public:
  // samples.size() must be a multiple of channels; a partial last frame is dropped with a log line,
  // as are channel counts or rates below 1 (then 1 channel, 22050 Hz).
  AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);
  // A clip with a length and no samples; negative lengths become 0 with a log line.
  AudioClip(std::string name, double lengthSeconds);
  // A clip of `frames` frames whose samples `render` makes on their first use (samples(), peak()), so
  // a run that never plays it (a silent one) never pays for making it. A render of the wrong size is
  // cut or padded with silence, with a log line.
  AudioClip(std::string name, std::size_t frames, int channels, int frequency,
            std::function<std::vector<std::int16_t>()> render);

  const std::string& name() const { return name_; }
  double length() const { return length_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  bool hasSamples() const { return frames_ != 0; }
  std::size_t frames() const { return frames_; }
  const std::vector<std::int16_t>& samples() const;
  // The loudest sample as a fraction of full scale (0 for silence).
  float peak() const;

 private:
  std::string name_;
  void checkFormat();

  mutable std::vector<std::int16_t> samples_;
  mutable std::function<std::vector<std::int16_t>()> render_;
  mutable std::once_flag rendered_;
  std::size_t frames_ = 0;
  int channels_ = 1;
  int frequency_ = 22050;
  double length_ = 0.0;
};

}  // namespace engine
