/*
 * Owns the backend and keeps plain pointers to the sources and listeners, which add themselves on
 * construction and remove themselves on destruction. Each frame moves backend time first and
 * prunes second, so a voice that ends in this step is forgotten in the same frame.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

AudioSystem::AudioSystem() : engine_(&Engine::current()), backend_(std::make_unique<SilentAudioBackend>()) {}

AudioSystem::~AudioSystem() {
  backend_->stopAll();
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
  backend_->stopAll();
  // Sources drop their ids before the new backend arrives, since an old number could name a
  // different voice there. Nothing is restarted.
  for (AudioSource* s : sources_) s->voicesLost();
  backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

void AudioSystem::add(AudioSource* s) {
  sources_.push_back(s);
}

void AudioSystem::remove(AudioSource* s) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

void AudioSystem::add(AudioListener* l) {
  listeners_.push_back(l);
}

void AudioSystem::remove(AudioListener* l) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

AudioListener* AudioSystem::listener() const {
  for (AudioListener* l : listeners_)
    if (l->isActiveAndEnabled()) return l;
  return nullptr;
}

void AudioSystem::refreshGains() {
  for (AudioSource* s : sources_) s->pushSettings();
}

void AudioSystem::onFrameStart() {
  backend_->advance(engine_->clock().unscaledDeltaTime);
  for (std::size_t i = 0; i < sources_.size(); ++i) sources_[i]->prune();
}

}  // namespace engine
