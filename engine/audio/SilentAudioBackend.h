#pragma once

#include <map>

#include "engine/audio/AudioBackend.h"

namespace engine {

// A backend without a device: voices advance on the frame clock (real time times pitch), so play
// positions, loops and the end of one-shots behave as they would when heard. Used headless and in
// tests, which can also read each voice's state.
class SilentAudioBackend : public AudioBackend {
 public:
  struct VoiceState {
    std::shared_ptr<const AudioClip> clip;
    double position = 0.0;
    VoiceSettings settings;
    bool paused = false;
  };

  std::string_view name() const override { return "silent"; }
  Voice start(std::shared_ptr<const AudioClip> clip, double offsetSeconds, const VoiceSettings& s) override;
  void stop(Voice v) override;
  void setPaused(Voice v, bool paused) override;
  void update(Voice v, const VoiceSettings& s) override;
  void seek(Voice v, double seconds) override;
  bool isActive(Voice v) const override { return voices_.count(v) != 0; }
  bool isPaused(Voice v) const override;
  double position(Voice v) const override;
  void advance(double realSeconds) override;
  void stopAll() override { voices_.clear(); }

  // Null when the voice is not active.
  const VoiceState* voice(Voice v) const;
  std::size_t voiceCount() const { return voices_.size(); }
  const std::map<Voice, VoiceState>& voices() const { return voices_; }

 private:
  std::map<Voice, VoiceState> voices_;
  Voice next_ = 1;
};

}  // namespace engine
