/*
 * Keeps one sound player across scene loads and plays its clips through a single source, with both
 * play methods also registered by name.
 */
#include "arena/AudioManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace arena {

AudioManager* AudioManager::Instance = nullptr;

AudioManager::AudioManager() {
  registerMethod("Play1", [this]() { Play1(); });
  registerMethod("Play2", [this]() { Play2(); });
}

void AudioManager::awake() {
  if (Instance && Instance != this) {
    engine::Engine::current().destroy(gameObject());
    return;
  }
  Instance = this;
  engine::Engine::current().dontDestroyOnLoad(gameObject());
  if (!audio) audio = gameObject()->getComponent<engine::AudioSource>();
}

void AudioManager::onDestroy() {
  // A duplicate destroyed by awake() also gets here, and must not clear the survivor's pointer.
  if (Instance == this) Instance = nullptr;
}

void AudioManager::playClip(std::size_t index) {
  engine::AudioSource* source = audio.get();
  // The index is unsigned, so only the upper bound needs checking; the log counts clips from 1.
  if (!source || index >= audios.size() || !audios[index]) {
    engine::Log::error("AudioManager: no source or no clip " + std::to_string(index + 1) + " to play");
    return;
  }
  source->setClip(audios[index]);
  source->play();
}

}  // namespace arena
