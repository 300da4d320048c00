#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

// Plays a clip on its object: the main clip (play, pause, unPause, stop, loop, time) and any number of
// fire-and-forget one-shots over it. Volume, mute and pitch apply to both; a muted source keeps
// playing (its position advances) without being heard. Playback runs on real time, so sounds go on
// while the game is paused.
//
// playOnAwake: the clip starts whenever the component becomes active and enabled. Becoming inactive or
// disabled stops everything. Playing on an inactive or disabled source is refused with a log line.
class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // A different clip stops the main clip (one-shots go on).
  void setClip(std::shared_ptr<const AudioClip> clip);

  bool loop() const { return loop_; }
  void setLoop(bool on);
  bool mute() const { return mute_; }
  void setMute(bool on);
  float volume() const { return volume_; }
  // Clamped to [0, 1].
  void setVolume(float v);
  float pitch() const { return pitch_; }
  // Playback speed; values <= 0 are refused with a log line.
  void setPitch(float p);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }

  // Starts the main clip from the beginning (or from a time set while stopped); restarts it when it is
  // already playing. Without a clip: a log line and nothing.
  void play();
  // Holds the main clip and the one-shots where they are.
  void pause();
  void unPause();
  // Stops the main clip and every one-shot; time goes back to 0.
  void stop();
  void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

  // The main clip is playing and not paused.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the main clip; wraps when looping.
  float time() const;
  // Clamped to the clip's length. While stopped, the next play() starts there.
  void setTime(float seconds);
  std::size_t oneShotCount() const;
  // The gain the mixer applies to the main clip: volume, mute, listener volume and global mute.
  float effectiveGain() const;
  AudioBackend::Voice mainVoice() const { return voice_; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class AudioSystem;
  struct OneShot {
    AudioBackend::Voice voice;
    float scale;
  };
  AudioBackend* backend() const;
  AudioBackend::VoiceSettings settingsFor(float scale, bool loop) const;
  bool canPlay(const char* what) const;
  // Settings changed: tell the backend about every voice.
  void pushSettings();
  // Forgets voices that ended (AudioSystem, every frame).
  void prune();
  // The backend went away: every voice is gone.
  void voicesLost();

  AudioSystem* system_ = nullptr;
  std::shared_ptr<const AudioClip> clip_;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  AudioBackend::Voice voice_ = 0;
  bool paused_ = false;
  double startAt_ = 0.0;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
