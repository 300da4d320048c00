#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class Waveform { Sine, Square, Triangle, Sawtooth };

// Attack, decay and release in seconds, sustain as a level in [0, 1]. A note rises from 0 to 1 over
// the attack, falls to the sustain level over the decay, holds, and fades to 0 over its last `release`
// seconds. When the three phases do not fit in the note they are shortened in proportion.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.0f;
  float sustain = 1.0f;
  float release = 0.02f;
  // The level at t seconds into a note of the given duration.
  float level(float t, float duration) const;
};

// Makes sound effects from code: tones (with a frequency sweep) and noise, each with its own start
// time, amplitude and envelope, mixed into one mono 16-bit clip. The mix is clipped to full scale.
// Noise comes from a seeded generator, so the same recipe always gives the same samples.
//
//   auto eat = ClipSynth(22050).tone(Waveform::Sine, 0.0f, 0.12f, 660.0f, 990.0f, 0.6f).build("Eat");
class ClipSynth {
 public:
  explicit ClipSynth(int sampleRate = 22050, std::uint32_t noiseSeed = 1);

  // Bad values (negative times, a duration <= 0, frequencies <= 0) are logged and the layer skipped.
  ClipSynth& tone(Waveform wave, float startSeconds, float durationSeconds, float startHz, float endHz,
                  float amplitude, const Envelope& envelope = {});
  // smoothing in [0, 1): 0 is white noise, values towards 1 darken it (a one-pole low pass).
  ClipSynth& noise(float startSeconds, float durationSeconds, float amplitude, const Envelope& envelope = {},
                   float smoothing = 0.0f);
  // The clip lasts at least this long (trailing silence).
  ClipSynth& atLeast(float seconds);

  int sampleRate() const { return sampleRate_; }
  // Seconds covered by the layers so far.
  float length() const { return length_; }
  // The clip's length is fixed here; its samples are mixed on their first use.
  std::shared_ptr<AudioClip> build(const std::string& name) const;

 private:
  struct Layer {
    bool noise = false;
    Waveform wave = Waveform::Sine;
    float start = 0.0f, duration = 0.0f, startHz = 0.0f, endHz = 0.0f, amplitude = 0.0f, smoothing = 0.0f;
    Envelope envelope;
  };
  bool accept(float start, float duration, float amplitude, const char* what);
  std::vector<std::int16_t> render(std::size_t frames) const;

  int sampleRate_;
  std::uint32_t seed_;
  float length_ = 0.0f;
  std::vector<Layer> layers_;
};

}  // namespace engine
