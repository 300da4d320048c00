#include "content/ArenaSounds.h"

#include <cmath>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/ClipSynth.h"

namespace content {
namespace {

using engine::ClipSynth;
using engine::Envelope;
using engine::Waveform;

constexpr int kRate = 22050;

// Equal-tempered pitch of a MIDI note number.
float hz(int note) {
  return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

Envelope pluck(float decay, float sustain = 0.0f) {
  Envelope e;
  e.attack = 0.004f;
  e.decay = decay;
  e.sustain = sustain;
  e.release = 0.03f;
  return e;
}

// A bright two-step blip: the snake takes a bite.
void eat() {
  ClipSynth s(kRate, 11);
  s.tone(Waveform::Sine, 0.0f, 0.07f, 620.0f, 980.0f, 0.55f, pluck(0.06f, 0.2f))
      .tone(Waveform::Triangle, 0.035f, 0.06f, 1180.0f, 1320.0f, 0.25f, pluck(0.05f));
  engine::AudioClipLibrary::add("music/Eat", s.build("Eat"));
}

// A crunch with a falling growl: a whole snake (or a piece of one) is swallowed.
void eatSnake() {
  ClipSynth s(kRate, 23);
  s.noise(0.0f, 0.16f, 0.45f, pluck(0.14f), 0.55f)
      .tone(Waveform::Square, 0.0f, 0.24f, 320.0f, 90.0f, 0.28f, pluck(0.2f, 0.3f))
      .tone(Waveform::Sine, 0.12f, 0.18f, hz(72), hz(79), 0.35f, pluck(0.15f, 0.4f));
  engine::AudioClipLibrary::add("music/EatSnake", s.build("EatSnake"));
}

// A quick rising sparkle: a power-up is taken.
void prop() {
  ClipSynth s(kRate, 37);
  const int notes[] = {76, 81, 85, 88};
  for (int i = 0; i < 4; ++i)
    s.tone(Waveform::Triangle, 0.05f * static_cast<float>(i), 0.12f, hz(notes[i]), hz(notes[i]), 0.4f,
           pluck(0.1f, 0.15f));
  s.noise(0.0f, 0.3f, 0.05f, pluck(0.25f), 0.0f);
  engine::AudioClipLibrary::add("music/Prop", s.build("Prop"));
}

// A major arpeggio and a held top note: the snake grows a segment.
void levelUp() {
  ClipSynth s(kRate, 41);
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    const float at = 0.07f * static_cast<float>(i);
    const float len = i == 3 ? 0.3f : 0.1f;
    s.tone(Waveform::Square, at, len, hz(notes[i]), hz(notes[i]), 0.18f, pluck(len * 0.8f, 0.25f))
        .tone(Waveform::Sine, at, len, hz(notes[i]) * 0.5f, hz(notes[i]) * 0.5f, 0.3f,
              pluck(len * 0.8f, 0.3f));
  }
  engine::AudioClipLibrary::add("music/LevelUp", s.build("LevelUp"));
}

// A dull thud with a short rattle: the head bounces off a wall or a bigger snake.
void wall() {
  ClipSynth s(kRate, 53);
  s.tone(Waveform::Sine, 0.0f, 0.2f, 170.0f, 55.0f, 0.6f, pluck(0.18f))
      .noise(0.0f, 0.08f, 0.25f, pluck(0.07f), 0.8f);
  engine::AudioClipLibrary::add("music/Wall", s.build("Wall"));
}

// Eight bars of a light, bouncy loop in C major pentatonic: bass on the beat, an arpeggio on eighths
// and a soft shaker. The clip ends on a bar line so it loops without a seam.
void theme() {
  ClipSynth s(kRate, 67);
  constexpr float beat = 60.0f / 112.0f;
  const int roots[] = {48, 45, 41, 43, 48, 45, 41, 43};  // C Am F G, twice
  const int chord[4][3] = {{0, 4, 7}, {0, 3, 7}, {0, 4, 7}, {0, 4, 7}};
  const int tune[] = {72, 76, 79, 76, 74, 72, 69, 72};
  for (int bar = 0; bar < 8; ++bar) {
    const float t0 = static_cast<float>(bar) * 4.0f * beat;
    const int root = roots[bar];
    const int* c = chord[bar % 4];
    for (int b = 0; b < 4; ++b) {
      const float tb = t0 + static_cast<float>(b) * beat;
      const int bass = b % 2 == 0 ? root : root + 7;
      s.tone(Waveform::Triangle, tb, beat * 0.8f, hz(bass), hz(bass), 0.3f, pluck(beat * 0.6f, 0.4f));
      s.noise(tb + beat * 0.5f, 0.05f, 0.05f, pluck(0.04f), 0.1f);
    }
    for (int e = 0; e < 8; ++e) {
      const int n = root + 24 + c[e % 3] + (e >= 6 ? 12 : 0);
      s.tone(Waveform::Sine, t0 + static_cast<float>(e) * beat * 0.5f, beat * 0.45f, hz(n), hz(n), 0.12f,
             pluck(beat * 0.4f, 0.1f));
    }
    // A short phrase on top every other bar.
    if (bar % 2 == 1) {
      for (int k = 0; k < 4; ++k) {
        const int n = tune[(bar / 2 * 2 + k) % 8];
        s.tone(Waveform::Square, t0 + static_cast<float>(k) * beat, beat * 0.9f, hz(n), hz(n), 0.06f,
               pluck(beat * 0.7f, 0.3f));
      }
    }
  }
  s.atLeast(8.0f * 4.0f * beat);
  engine::AudioClipLibrary::add(ArenaSounds::backgroundTrack, s.build("ArenaTheme"));
}

}  // namespace

void ArenaSounds::ensure() {
  if (engine::AudioClipLibrary::find("music/Eat") && engine::AudioClipLibrary::find(backgroundTrack)) return;
  eat();
  eatSnake();
  prop();
  levelUp();
  wall();
  theme();
}

}  // namespace content
