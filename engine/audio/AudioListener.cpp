/*
 * Keeps master volume and mute as process-wide values that do not belong to an engine, and pushes
 * each accepted change to the running engine's voices at once; listener objects only register and
 * unregister themselves with the audio system.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {
float g_volume = 1.0f;
bool g_muted = false;

void refreshRunningEngine() {
  if (!Engine::exists()) return;
  if (AudioSystem* s = Engine::current().findSystem<AudioSystem>()) s->refreshGains();
}
}  // namespace

AudioListener::AudioListener() {
  if (Engine::exists()) {
    system_ = &Engine::current().system<AudioSystem>();
    system_->add(this);
  }
}

AudioListener::~AudioListener() {
  if (system_) system_->remove(this);
}

float AudioListener::volume() {
  return g_volume;
}

void AudioListener::setVolume(float v) {
  // std::clamp would let NaN through, and it would then reach the gain of the sources.
  if (std::isnan(v)) return;
  g_volume = std::clamp(v, 0.0f, 1.0f);
  refreshRunningEngine();
}

bool AudioListener::muted() {
  return g_muted;
}

void AudioListener::setMuted(bool on) {
  g_muted = on;
  refreshRunningEngine();
}

float AudioListener::gain() {
  return g_muted ? 0.0f : g_volume;
}

}  // namespace engine
