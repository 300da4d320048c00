#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace arena {

// The arena's long-lived sound player: the looping background track on its audio source (scene
// content) and the short cues of the player's snake. The first copy becomes `instance` and survives
// scene loads; a later copy destroys its own object, so the clips loaded in the first scene stay in use.
// The track is the music of the scene that made the player: the stored sound switch holds from its
// first sample, it stops when another scene loads and starts again when that scene comes back.
class MusicManager : public engine::Component {
 public:
  static MusicManager* instance;

  engine::Handle<engine::AudioSource> audioSource;
  std::shared_ptr<const engine::AudioClip> eat, eatSnake, prop, levelUp, wall;

  void PlayMusic(std::shared_ptr<const engine::AudioClip> clip);
  void PauseMusic();
  void StopMusic();
  void ChangeMusic(std::shared_ptr<const engine::AudioClip> clip);
  // Plays the clip once over the background, only while the profile's music setting is on.
  void PlayOneShot(const std::shared_ptr<const engine::AudioClip>& clip);
  // Muted when OpenOrClose is false.
  void Mute(bool OpenOrClose);

  // The scene whose music the track is (the one active when this player woke).
  const std::string& trackScene() const { return trackScene_; }

  MusicManager();
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void sceneLoaded(const std::string& scene);
  void applyStoredSwitch();
  std::string trackScene_;
};

}  // namespace arena
