#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The sound device through SDL2_mixer. Every voice plays on a mixing channel of its own, so one-shots
// sound over a looping background track and each keeps its own gain and pause state; the pool of
// channels grows when a burst of sounds fills it.
//
// A clip is converted to the device format once per pitch bucket (pitch is applied by resampling when
// the chunk is made; buckets are an eighth of a semitone wide) and the chunk is kept while the clip is
// alive. A clip without samples plays as silence of its length. Gains above 1 play at full level.
//
// Positions come from the bytes the device actually mixed for a voice, so they follow what is heard
// rather than the frame clock; otherwise the semantics are the silent backend's: seconds into the clip,
// wrapped for looping voices, inactive once a one-shot has played out or the voice was stopped.
// Seeking, changing the pitch bucket or switching looping restarts the voice's channel at its current
// place; while paused that restart waits for the resume.
//
// Calls come from the main thread only; the mixer's own thread only counts bytes and flags the end.
// Several backends may be alive at once (a backend being replaced): they share the one device.
class MixerAudioBackend : public AudioBackend {
 public:
  struct DeviceRequest {
    int frequency = 44100;
    int channels = 2;
    int bufferFrames = 1024;
    int mixChannels = 32;
  };

  // Opens the audio device (or joins the one already open, keeping its format). Null, with one log
  // line, when no device opens.
  static std::unique_ptr<MixerAudioBackend> open(const DeviceRequest& request);
  static std::unique_ptr<MixerAudioBackend> open() { return open(DeviceRequest{}); }
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  std::string_view name() const override { return "mixer"; }
  Voice start(std::shared_ptr<const AudioClip> clip, double offsetSeconds, const VoiceSettings& s) override;
  void stop(Voice v) override;
  void setPaused(Voice v, bool paused) override;
  void update(Voice v, const VoiceSettings& s) override;
  void seek(Voice v, double seconds) override;
  bool isActive(Voice v) const override;
  bool isPaused(Voice v) const override;
  double position(Voice v) const override;
  // Forgets voices that ended and chunks of clips nobody holds any more.
  void advance(double realSeconds) override;
  void stopAll() override;

  // The format the device mixes in (an SDL audio format such as AUDIO_S16SYS).
  int deviceFrequency() const;
  int deviceChannels() const;
  std::uint16_t deviceFormat() const;
  // Mixing channels allocated on the device right now.
  int mixChannels() const;
  // Converted chunks held: one per clip and pitch bucket in use.
  std::size_t cachedChunkCount() const;
  // The playback speed a pitch is quantised to (the bucket's centre, within [1/8, 8]).
  static double bucketPitch(float pitch);

 private:
  struct Impl;
  MixerAudioBackend();
  std::unique_ptr<Impl> impl_;
};

// The backend the game runs on: always silent headless, else the sound device, falling back to the
// silent backend (after one log line) when no device opens.
std::unique_ptr<AudioBackend> makeAudioBackend(bool headless);

}  // namespace engine
