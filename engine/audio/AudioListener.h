#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

// Where the scene is heard from (its object's pose, for a backend that places sounds), and the
// process-wide master volume and mute that apply to every source.
class AudioListener : public Component {
 public:
  AudioListener();
  ~AudioListener() override;

  // Master volume in [0, 1] (values outside are clamped).
  static float volume();
  static void setVolume(float v);
  // Global mute: every source goes silent and keeps its place.
  static bool muted();
  static void setMuted(bool on);
  // What the sources multiply in: 0 when muted, else the volume.
  static float gain();

 private:
  AudioSystem* system_ = nullptr;
};

}  // namespace engine
