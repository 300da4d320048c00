#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

// The device side of audio: plays voices (one clip each) and reports where they are. AudioSource and
// AudioSystem drive it; the silent backend times voices on the frame clock, a device backend mixes
// them for real behind the same calls.
//
// A voice lives from start() until it is stopped or, when not looping, reaches the end of its clip;
// from then on isActive() is false and every call with its id is ignored. Positions are seconds
// into the clip, wrapped for looping voices. Gains arrive final (source volume, mute, listener volume
// and global mute already applied); pitch is a playback speed factor above 0.
class AudioBackend {
 public:
  using Voice = std::uint32_t;  // 0 is never a voice
  struct VoiceSettings {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
  };

  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;

  // Returns 0 (and logs) when the voice cannot be started.
  virtual Voice start(std::shared_ptr<const AudioClip> clip, double offsetSeconds,
                      const VoiceSettings& s) = 0;
  virtual void stop(Voice v) = 0;
  virtual void setPaused(Voice v, bool paused) = 0;
  virtual void update(Voice v, const VoiceSettings& s) = 0;
  virtual void seek(Voice v, double seconds) = 0;
  virtual bool isActive(Voice v) const = 0;
  virtual bool isPaused(Voice v) const = 0;
  virtual double position(Voice v) const = 0;
  // Called once per frame with the real time that passed (AudioSystem, at the start of the frame).
  virtual void advance(double realSeconds) = 0;
  // Stops every voice (backend switch, shutdown).
  virtual void stopAll() = 0;
};

}  // namespace engine
