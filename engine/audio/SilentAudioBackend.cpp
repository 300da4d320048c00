/*
 * Keeps each voice as a map entry whose position moves only when advance runs, so no sound device
 * or thread is involved. The other calls look the id up and do nothing, or report false, 0 or
 * null, once the entry is gone. Being in the map is what makes a voice active: stop and the end of
 * a clip both erase it.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

AudioBackend::Voice SilentAudioBackend::start(std::shared_ptr<const AudioClip> clip, double offset,
                                              const VoiceSettings& s) {
  if (!clip) {
    Log::warning("audio: a voice without a clip was not started");
    return 0;
  }
  Voice id = next_++;
  // Id 0 is what a failed start returns, so the counter skips it on wrapping.
  if (next_ == 0) next_ = 1;
  VoiceState& v = voices_[id];
  v.clip = std::move(clip);
  v.position = std::clamp(offset, 0.0, v.clip->length());
  v.settings = s;
  return id;
}

void SilentAudioBackend::stop(Voice v) {
  voices_.erase(v);
}

void SilentAudioBackend::setPaused(Voice v, bool paused) {
  if (auto it = voices_.find(v); it != voices_.end()) it->second.paused = paused;
}

void SilentAudioBackend::update(Voice v, const VoiceSettings& s) {
  if (auto it = voices_.find(v); it != voices_.end()) it->second.settings = s;
}

void SilentAudioBackend::seek(Voice v, double seconds) {
  if (auto it = voices_.find(v); it != voices_.end())
    it->second.position = std::clamp(seconds, 0.0, it->second.clip->length());
}

bool SilentAudioBackend::isPaused(Voice v) const {
  auto it = voices_.find(v);
  return it != voices_.end() && it->second.paused;
}

double SilentAudioBackend::position(Voice v) const {
  auto it = voices_.find(v);
  return it == voices_.end() ? 0.0 : it->second.position;
}

const SilentAudioBackend::VoiceState* SilentAudioBackend::voice(Voice v) const {
  auto it = voices_.find(v);
  return it == voices_.end() ? nullptr : &it->second;
}

void SilentAudioBackend::advance(double dt) {
  if (!(dt > 0.0)) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    VoiceState& v = it->second;
    // A negative or NaN pitch counts as 0: the voice stands still instead of running backwards.
    if (!v.paused) v.position += dt * std::max(0.0f, v.settings.pitch);
    double len = v.clip->length();
    if (!v.paused && v.position >= len) {
      // A looping clip of no length cannot wrap; it ends like a one-shot.
      if (v.settings.loop && len > 0.0) {
        // fmod keeps the overshoot: in a 2 s loop, 2.4 becomes 0.4, and a step spanning several
        // loops still lands inside the clip.
        v.position = std::fmod(v.position, len);
      } else {
        // erase returns the next voice, so the increment below must be skipped.
        it = voices_.erase(it);
        continue;
      }
    }
    ++it;
  }
}

}  // namespace engine
