#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSource;
class AudioListener;

// The running engine's audio: the backend (silent until the window layer installs a device backend),
// the sources and listeners. At the start of every frame it advances the backend by the real frame
// time, then lets each source forget the voices that ended. Created on first use.
class AudioSystem : public EngineSystem {
 public:
  AudioSystem();
  ~AudioSystem() override;

  AudioBackend& backend() { return *backend_; }
  // Replaces the backend; every sound of the old one stops. Null installs a silent backend.
  void setBackend(std::unique_ptr<AudioBackend> backend);

  void add(AudioSource* s);
  void remove(AudioSource* s);
  void add(AudioListener* l);
  void remove(AudioListener* l);
  const std::vector<AudioSource*>& sources() const { return sources_; }
  // The first active and enabled listener, in creation order; null when none.
  AudioListener* listener() const;

  // Re-sends every voice's gain (after the master volume or global mute changed).
  void refreshGains();

  void onFrameStart() override;

 private:
  Engine* engine_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
};

}  // namespace engine
