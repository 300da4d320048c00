/*
 * Turns play, pause and setting calls into backend voices, holding one id for the main clip and a
 * list for the one-shots. Setters store the value and re-send the settings of the voices held,
 * since the backend expects finished gains. A voice may end between two prunes, so queries ask
 * isActive() instead of trusting a stored id. The offset in startAt_ counts only while no main
 * voice is active, and play() uses it up.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

AudioSource::AudioSource() {
  if (Engine::exists()) {
    system_ = &Engine::current().system<AudioSystem>();
    system_->add(this);
  }
}

AudioSource::~AudioSource() {
  if (!system_) return;
  if (AudioBackend* b = backend()) {
    if (voice_) b->stop(voice_);
    for (const OneShot& o : oneShots_) b->stop(o.voice);
  }
  system_->remove(this);
}

AudioBackend* AudioSource::backend() const {
  return system_ ? &system_->backend() : nullptr;
}

AudioBackend::VoiceSettings AudioSource::settingsFor(float scale, bool loop) const {
  AudioBackend::VoiceSettings s;
  // Source volume 0.5, one-shot scale 0.8 and listener volume 0.5 give a gain of 0.2. Mute only
  // zeroes the gain, so the voice keeps its position.
  s.gain = mute_ ? 0.0f : volume_ * scale * AudioListener::gain();
  s.pitch = pitch_;
  s.loop = loop;
  return s;
}

float AudioSource::effectiveGain() const {
  return settingsFor(1.0f, loop_).gain;
}

bool AudioSource::canPlay(const char* what) const {
  if (!backend()) return false;
  if (!isActiveAndEnabled()) {
    Log::warning(std::string("AudioSource on \"") + (gameObject() ? name() : "?") + "\": cannot " + what +
                 " while inactive or disabled");
    return false;
  }
  return true;
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  if (voice_) {
    backend()->stop(voice_);
    voice_ = 0;
  }
  clip_ = std::move(clip);
  startAt_ = 0.0;
}

void AudioSource::setLoop(bool on) {
  loop_ = on;
  pushSettings();
}

void AudioSource::setMute(bool on) {
  mute_ = on;
  pushSettings();
}

void AudioSource::setVolume(float v) {
  volume_ = std::isnan(v) ? volume_ : std::clamp(v, 0.0f, 1.0f);
  pushSettings();
}

void AudioSource::setPitch(float p) {
  if (!(p > 0.0f) || std::isinf(p)) {
    Log::warning("AudioSource: pitch " + std::to_string(p) + " refused, keeping " + std::to_string(pitch_));
    return;
  }
  pitch_ = p;
  pushSettings();
}

void AudioSource::pushSettings() {
  AudioBackend* b = backend();
  if (!b) return;
  if (voice_) b->update(voice_, settingsFor(1.0f, loop_));
  for (const OneShot& o : oneShots_) b->update(o.voice, settingsFor(o.scale, false));
}

void AudioSource::play() {
  if (!clip_) {
    Log::warning("AudioSource on \"" + (gameObject() ? name() : std::string("?")) +
                 "\": play() without a clip");
    return;
  }
  if (!canPlay("play")) return;
  AudioBackend* b = backend();
  if (voice_) b->stop(voice_);
  // The old voice had to be stopped first because its id is overwritten here. If the start fails,
  // voice_ becomes 0 and isPlaying() is false.
  voice_ = b->start(clip_, startAt_, settingsFor(1.0f, loop_));
  startAt_ = 0.0;
  // The pause covers the whole source, so starting the main clip also releases the held one-shots.
  if (paused_) {
    paused_ = false;
    for (const OneShot& o : oneShots_) b->setPaused(o.voice, false);
  }
}

void AudioSource::pause() {
  AudioBackend* b = backend();
  if (!b || paused_) return;
  paused_ = true;
  if (voice_) b->setPaused(voice_, true);
  for (const OneShot& o : oneShots_) b->setPaused(o.voice, true);
}

void AudioSource::unPause() {
  AudioBackend* b = backend();
  if (!b || !paused_) return;
  paused_ = false;
  if (voice_) b->setPaused(voice_, false);
  for (const OneShot& o : oneShots_) b->setPaused(o.voice, false);
}

void AudioSource::stop() {
  AudioBackend* b = backend();
  if (!b) return;
  if (voice_) b->stop(voice_);
  for (const OneShot& o : oneShots_) b->stop(o.voice);
  voice_ = 0;
  oneShots_.clear();
  paused_ = false;
  startAt_ = 0.0;
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip) {
    Log::warning("AudioSource on \"" + (gameObject() ? name() : std::string("?")) +
                 "\": playOneShot() without a clip");
    return;
  }
  if (!canPlay("play a one-shot")) return;
  float scale = std::isnan(volumeScale) ? 1.0f : std::max(volumeScale, 0.0f);
  // One-shots are started without looping whatever loop_ says, so they reach their end and can be
  // pruned. The scale is stored with the voice so that later volume changes can recompute its
  // gain.
  AudioBackend::Voice v = backend()->start(std::move(clip), 0.0, settingsFor(scale, false));
  if (v) oneShots_.push_back({v, scale});
}

bool AudioSource::isPlaying() const {
  AudioBackend* b = backend();
  return b && voice_ && !paused_ && b->isActive(voice_);
}

float AudioSource::time() const {
  AudioBackend* b = backend();
  if (b && voice_ && b->isActive(voice_)) return static_cast<float>(b->position(voice_));
  // With no active voice this is where the next play() will start: 0 after a clip has run out,
  // unless setTime() has changed it since.
  return static_cast<float>(startAt_);
}

void AudioSource::setTime(float seconds) {
  // Without a clip the length is 0, so the time becomes 0 too. For a 3 second clip, 5 becomes 3
  // and -1 becomes 0.
  double len = clip_ ? clip_->length() : 0.0;
  double t = std::isnan(seconds) ? 0.0 : std::clamp(static_cast<double>(seconds), 0.0, len);
  AudioBackend* b = backend();
  if (b && voice_ && b->isActive(voice_))
    b->seek(voice_, t);
  else
    startAt_ = t;
}

std::size_t AudioSource::oneShotCount() const {
  AudioBackend* b = backend();
  if (!b) return 0;
  return static_cast<std::size_t>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                                [b](const OneShot& o) { return b->isActive(o.voice); }));
}

void AudioSource::prune() {
  AudioBackend* b = backend();
  if (voice_ && !b->isActive(voice_)) voice_ = 0;
  std::erase_if(oneShots_, [b](const OneShot& o) { return !b->isActive(o.voice); });
}

void AudioSource::voicesLost() {
  // Cleared without calling the backend, which has already stopped its voices. A time set for the
  // next play() is kept.
  voice_ = 0;
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::onEnable() {
  if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() {
  // stop() also clears the pause and the start time, so a source enabled again begins from 0.
  stop();
}

}  // namespace engine
