/*
 * Builds mono clips from layers of tones and noise. The layer calls check their input, store a
 * recipe and stretch the total length; no sound is computed until the clip's samples are asked
 * for, when render() adds the layers into one buffer and converts it to 16-bit. Refused layers are
 * logged and leave the recipe and its length unchanged. Noise draws from a generator seeded afresh
 * for each render, so the same recipe gives the same samples.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {
namespace {
constexpr double kTau = 6.283185307179586;

double wave(Waveform w, double phase) {  // phase in cycles, [0, 1)
  switch (w) {
    case Waveform::Sine:
      return std::sin(kTau * phase);
    case Waveform::Square:
      return phase < 0.5 ? 1.0 : -1.0;
    case Waveform::Triangle:
      return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Waveform::Sawtooth:
      return 2.0 * phase - 1.0;
  }
  return 0.0;
}
}  // namespace

float Envelope::level(float t, float duration) const {
  if (t < 0.0f || t > duration || duration <= 0.0f) return 0.0f;
  float a = std::max(attack, 0.0f), d = std::max(decay, 0.0f), r = std::max(release, 0.0f);
  float s = std::clamp(sustain, 0.0f, 1.0f);
  float total = a + d + r;
  if (total > duration) {
    // Stages too long for the sound shrink together: attack 0.1, decay 0.1 and release 0.2 in a
    // duration of 0.2 are halved to 0.05, 0.05 and 0.1.
    float k = duration / total;
    a *= k;
    d *= k;
    r *= k;
  }
  float gain;
  // A stage of zero length fails its test, so neither division is by zero.
  if (t < a)
    gain = t / a;
  else if (t < a + d)
    gain = 1.0f + (s - 1.0f) * (t - a) / d;
  else
    gain = s;
  float untilEnd = duration - t;
  // Release is measured back from the end: with r at 0.2 and 0.05 s left, the gain is a quarter of
  // the sustain level.
  if (r > 0.0f && untilEnd < r) gain *= untilEnd / r;
  return gain;
}

ClipSynth::ClipSynth(int sampleRate, std::uint32_t noiseSeed) : sampleRate_(sampleRate), seed_(noiseSeed) {
  if (sampleRate_ < 1000 || sampleRate_ > 192000) {
    Log::warning("ClipSynth: sample rate " + std::to_string(sampleRate) + " Hz out of range; using 22050 Hz");
    sampleRate_ = 22050;
  }
}

bool ClipSynth::accept(float start, float duration, float amplitude, const char* what) {
  // The negated comparisons also refuse NaN. length_ must not grow before this check, as build()
  // takes the frame count from it.
  if (!(start >= 0.0f) || !(duration > 0.0f) || !(amplitude >= 0.0f)) {
    Log::warning(std::string("ClipSynth: skipped a ") + what + " layer (start " + std::to_string(start) +
                 " s, duration " + std::to_string(duration) + " s, amplitude " + std::to_string(amplitude) +
                 ")");
    return false;
  }
  length_ = std::max(length_, start + duration);
  return true;
}

ClipSynth& ClipSynth::tone(Waveform w, float start, float duration, float startHz, float endHz,
                           float amplitude, const Envelope& env) {
  if (!(startHz > 0.0f) || !(endHz > 0.0f)) {
    Log::warning("ClipSynth: skipped a tone with frequency " + std::to_string(startHz) + " -> " +
                 std::to_string(endHz) + " Hz");
    return *this;
  }
  if (!accept(start, duration, amplitude, "tone")) return *this;
  Layer l;
  l.wave = w;
  l.start = start;
  l.duration = duration;
  l.startHz = startHz;
  l.endHz = endHz;
  l.amplitude = amplitude;
  l.envelope = env;
  layers_.push_back(l);
  return *this;
}

ClipSynth& ClipSynth::noise(float start, float duration, float amplitude, const Envelope& env,
                            float smoothing) {
  if (!accept(start, duration, amplitude, "noise")) return *this;
  Layer l;
  l.noise = true;
  l.start = start;
  l.duration = duration;
  l.amplitude = amplitude;
  l.envelope = env;
  // Staying below 1 keeps the divisor in render() above 0.
  l.smoothing = std::clamp(smoothing, 0.0f, 0.999f);
  layers_.push_back(l);
  return *this;
}

ClipSynth& ClipSynth::atLeast(float seconds) {
  if (seconds > length_) length_ = seconds;
  return *this;
}

// The clip gets its own copy of the recipe, so this object can gain layers or be destroyed before
// the samples are made.
std::shared_ptr<AudioClip> ClipSynth::build(const std::string& name) const {
  // Lengths are sums of float seconds (0.1f + 0.3f is a hair above 0.4); a thousandth of a frame of
  // slack keeps that from adding a frame.
  const std::size_t frames =
      static_cast<std::size_t>(std::ceil(static_cast<double>(length_) * sampleRate_ - 1e-3));
  // The recipe is kept and mixed when the samples are first asked for.
  return std::make_shared<AudioClip>(name, frames, 1, sampleRate_,
                                     [recipe = *this, frames] { return recipe.render(frames); });
}

std::vector<std::int16_t> ClipSynth::render(std::size_t frames) const {
  std::vector<double> mix(frames, 0.0);
  Rng rng(seed_);
  for (const Layer& l : layers_) {
    std::size_t first = static_cast<std::size_t>(std::llround(static_cast<double>(l.start) * sampleRate_));
    std::size_t count = static_cast<std::size_t>(std::llround(static_cast<double>(l.duration) * sampleRate_));
    double phase = 0.0, smooth = 0.0;
    // The second bound guards the buffer, since start, duration and total length are rounded
    // separately.
    for (std::size_t i = 0; i < count && first + i < frames; ++i) {
      float t = static_cast<float>(static_cast<double>(i) / sampleRate_);
      double v;
      if (l.noise) {
        double white = rng.range(-1.0f, 1.0f);
        smooth = smooth * l.smoothing + white * (1.0 - l.smoothing);
        // The low pass loses level; give some of it back so the amplitude stays meaningful.
        v = l.smoothing > 0.0f ? smooth / std::sqrt((1.0 - l.smoothing) / (1.0 + l.smoothing)) : white;
        // With smoothing 0.5 the division above raises the level about 1.73 times, which can pass
        // 1.
        v = std::clamp(v, -1.0, 1.0);
      } else {
        // A glide from 440 to 880 Hz is at 660 Hz halfway. Adding each step to the phase, rather
        // than computing the phase from t, keeps the wave unbroken as the pitch moves.
        double hz = l.startHz + (l.endHz - l.startHz) * (t / l.duration);
        v = wave(l.wave, phase);
        phase += hz / sampleRate_;
        phase -= std::floor(phase);
      }
      mix[first + i] += v * l.amplitude * l.envelope.level(t, l.duration);
    }
  }
  std::vector<std::int16_t> pcm(frames);
  // Overlapping layers can sum past 1, so the mix is clamped before scaling to stay within the
  // 16-bit range.
  for (std::size_t i = 0; i < frames; ++i)
    pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32767.0));
  return pcm;
}

}  // namespace engine
