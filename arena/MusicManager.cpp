/*
 * Plays the background track and the one-shot sound cues through a single audio source that
 * survives scene changes. The first instance takes the static pointer, applies the profile's music
 * switch and starts the track; a scene-load callback later stops or resumes it depending on which
 * scene was loaded. The cue clips are fetched from the resource catalogue in start, after the
 * track has been set up in awake.
 */
#include "arena/MusicManager.h"

#include "arena/ProfileManager.h"
#include "arena/ResourcesManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace arena {

MusicManager* MusicManager::instance = nullptr;

MusicManager::MusicManager() {
  // The argument carries the switch state: "true" or "1" turns sound on, and any other text
  // silences it.
  registerMethod("Mute", [this](const std::string& arg) { Mute(arg == "true" || arg == "1"); });
  registerMethod("PauseMusic", [this]() { PauseMusic(); });
  registerMethod("StopMusic", [this]() { StopMusic(); });
}

void MusicManager::awake() {
  // A scene loaded again may bring its own copy; that copy removes itself and the persistent one
  // plays on.
  if (instance && instance != this) {
    engine::Engine::current().destroy(gameObject());
    return;
  }
  instance = this;
  engine::Engine& e = engine::Engine::current();
  e.dontDestroyOnLoad(gameObject());
  audioSource = gameObject()->getComponent<engine::AudioSource>();
  if (engine::AudioSource* s = audioSource.get()) s->setLoop(true);
  // The switch is applied before playback begins, so a player who turned music off does not hear
  // the track start.
  applyStoredSwitch();
  // The scene active now is remembered as the track's home; loading a different one stops the
  // music.
  trackScene_ = e.scenes().activeSceneName();
  if (engine::AudioSource* s = audioSource.get())
    if (s->clip() && !s->isPlaying() && s->isActiveAndEnabled()) s->play();
  // The callback holds a handle rather than a raw this, since it can be called after the component
  // is gone.
  engine::Handle<MusicManager> self(this);
  e.scenes().onSceneLoaded([self](const std::string& scene) {
    if (MusicManager* m = self.get(); m && m == instance) m->sceneLoaded(scene);
  });
}

void MusicManager::applyStoredSwitch() {
  // Without a profile the switch is unknown; the track keeps the state the scene gave it.
  if (const ProfileManager* p = ProfileManager::instance) Mute(p->music);
}

void MusicManager::sceneLoaded(const std::string& scene) {
  engine::AudioSource* s = audioSource.get();
  if (!s) return;
  if (scene != trackScene_) {
    s->stop();
    return;
  }
  applyStoredSwitch();
  // A track already playing is left alone, so reloading its own scene does not restart it.
  if (s->clip() && !s->isPlaying() && s->isActiveAndEnabled()) s->play();
}

void MusicManager::start() {
  if (instance != this) return;
  ResourcesManager* catalogue = ResourcesManager::live();
  if (!catalogue) {
    engine::Log::error("MusicManager: no resource catalogue in the scene; sound cues stay silent");
    return;
  }
  eat = catalogue->GetAudioClips("Eat");
  eatSnake = catalogue->GetAudioClips("EatSnake");
  prop = catalogue->GetAudioClips("Prop");
  levelUp = catalogue->GetAudioClips("LevelUp");
  wall = catalogue->GetAudioClips("Wall");
}

void MusicManager::onDestroy() {
  // Keeps a discarded duplicate from clearing the live instance.
  if (instance == this) instance = nullptr;
}

void MusicManager::PlayMusic(std::shared_ptr<const engine::AudioClip> clip) {
  engine::AudioSource* s = audioSource.get();
  if (!clip || !s) return;
  s->setClip(std::move(clip));
  s->play();
}

void MusicManager::PauseMusic() {
  if (engine::AudioSource* s = audioSource.get()) s->pause();
}

void MusicManager::StopMusic() {
  if (engine::AudioSource* s = audioSource.get()) s->stop();
}

// With a null clip the old track still stops and nothing replaces it.
void MusicManager::ChangeMusic(std::shared_ptr<const engine::AudioClip> clip) {
  StopMusic();
  PlayMusic(std::move(clip));
}

void MusicManager::PlayOneShot(const std::shared_ptr<const engine::AudioClip>& clip) {
  // Without a profile the setting is unknown; stay quiet rather than override a player's "off".
  if (!ProfileManager::instance || !ProfileManager::instance->music || !clip) return;
  if (engine::AudioSource* s = audioSource.get()) s->playOneShot(clip);
}

void MusicManager::Mute(bool OpenOrClose) {
  // The parameter means "sound on", the opposite of the source's mute flag, hence the negation:
  // true unmutes.
  if (engine::AudioSource* s = audioSource.get()) s->setMute(!OpenOrClose);
}

}  // namespace arena
