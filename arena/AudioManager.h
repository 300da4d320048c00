#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace arena {

// A small sound player with fixed clips for the scene's controls. The first copy becomes `Instance`
// and survives scene loads; a later copy destroys its own object.
class AudioManager : public engine::Component {
 public:
  static AudioManager* Instance;

  engine::Handle<engine::AudioSource> audio;  // the source on this object when the scene sets none
  std::vector<std::shared_ptr<const engine::AudioClip>> audios;

  // Replace the source's clip with the first / second clip and play it.
  void Play1() { playClip(0); }
  void Play2() { playClip(1); }

  AudioManager();
  void awake() override;
  void onDestroy() override;

 private:
  void playClip(std::size_t index);
};

}  // namespace arena
