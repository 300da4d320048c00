/*
 * Checks playback of audio sources against a silent backend that keeps voices and their gains
 * without producing sound. Each test builds sources with source(), advances the engine in 0.02 s
 * steps through run(), and compares the source's own state with the voices in the backend. A
 * source has one main voice plus any number of one-shot voices, and the tests follow how time,
 * pause, mute, activation and clip changes affect the two kinds. The listener's mute and volume
 * are static and act on all sources.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  // Listener mute and volume are static and outlive a test, so they are set to known values here
  // and again in the destructor. Clearing the log keeps messages of earlier tests from satisfying
  // a contains() check.
  AudioSourceTest() {
    Log::setConsole(false);
    Log::clear();
    AudioListener::setMuted(false);
    AudioListener::setVolume(1.0f);
  }
  ~AudioSourceTest() override {
    AudioListener::setMuted(false);
    AudioListener::setVolume(1.0f);
  }

  // The cast is unchecked and relies on the engine's backend being a silent one. The backend is
  // looked up on every call, so the result stays right after a test replaces it.
  SilentAudioBackend& backend() {
    return static_cast<SilentAudioBackend&>(e.system<AudioSystem>().backend());
  }
  // A source set up inside a build scope, so play-on-awake sees its clip.
  AudioSource* source(std::shared_ptr<const AudioClip> clip, bool playOnAwake = false, bool loop = false) {
    // The scope ends on return, once clip, play-on-awake and loop are all set, so the caller gets
    // back a source that is already playing if it was asked to.
    Engine::BuildScope scope(e);
    AudioSource* s = GameObject::create("speaker")->addComponent<AudioSource>();
    s->setClip(std::move(clip));
    s->setPlayOnAwake(playOnAwake);
    s->setLoop(loop);
    return s;
  }
  void run(float seconds) {
    // Adding 0.5 rounds to the nearest step count; plain truncation could lose a step when the
    // float division lands just below a whole number.
    for (int i = 0, n = static_cast<int>(seconds / 0.02f + 0.5f); i < n; ++i) e.step(0.02f);
  }
  // Returns -1 for a voice that no longer exists, which keeps an ended voice distinct from a muted
  // one with gain 0.
  float gainOf(AudioBackend::Voice v) {
    const SilentAudioBackend::VoiceState* s = backend().voice(v);
    return s ? s->settings.gain : -1.0f;
  }

  Engine e;
  std::shared_ptr<const AudioClip> second = std::make_shared<AudioClip>("second", 1.0);
  std::shared_ptr<const AudioClip> blip = std::make_shared<AudioClip>("blip", 0.3);
};

TEST_F(AudioSourceTest, ClipEndsAfterItsLengthUnlessLooping) {
  AudioSource* once = source(second, true);
  AudioSource* looped = source(second, true, true);
  EXPECT_TRUE(once->isPlaying());
  run(0.8f);
  EXPECT_TRUE(once->isPlaying());
  EXPECT_NEAR(once->time(), 0.8f, 1e-4f);
  run(0.3f);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_FLOAT_EQ(once->time(), 0.0f);
  EXPECT_TRUE(looped->isPlaying());
  // The looped clip has run 1.1 + 1.4 = 2.5 s, two full passes and half of a third, so its time
  // reads 0.5.
  run(1.4f);  // 2.5 s in all
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_NEAR(looped->time(), 0.5f, 1e-4f);
  // Loop switched off mid-way: the clip plays to its end and stops.
  looped->setLoop(false);
  run(0.4f);
  EXPECT_TRUE(looped->isPlaying());
  run(0.2f);
  EXPECT_FALSE(looped->isPlaying());
  EXPECT_EQ(backend().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheMainClipAndEndOnTheirOwn) {
  AudioSource* s = source(second, false, true);
  s->setVolume(0.8f);
  s->play();
  s->playOneShot(blip, 0.5f);
  s->playOneShot(blip);
  EXPECT_EQ(s->oneShotCount(), 2u);
  EXPECT_EQ(backend().voiceCount(), 3u);
  std::vector<float> gains;
  // A one-shot's gain is the source volume times its own scale: 0.8 * 0.5 and 0.8 * 1. The
  // comparison is ordered, so voices() has to yield the earlier one-shot first.
  for (const auto& [id, v] : backend().voices())
    if (v.clip == blip) gains.push_back(v.settings.gain);
  EXPECT_EQ(gains, (std::vector<float>{0.8f * 0.5f, 0.8f}));
  run(0.2f);
  EXPECT_EQ(s->oneShotCount(), 2u);
  run(0.2f);
  EXPECT_EQ(s->oneShotCount(), 0u);
  EXPECT_TRUE(s->isPlaying());  // the background goes on
  EXPECT_EQ(backend().voiceCount(), 1u);

  // A one-shot does not count as the source playing.
  AudioSource* cue = source(nullptr);
  cue->playOneShot(blip);
  EXPECT_FALSE(cue->isPlaying());
  EXPECT_EQ(cue->oneShotCount(), 1u);
  cue->playOneShot(nullptr);
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "playOneShot() without a clip"));
}

TEST_F(AudioSourceTest, PauseHoldsPositionStopRewinds) {
  AudioSource* s = source(second, true);
  s->playOneShot(blip);
  // The blip lasts 0.3 s, the same as this run, so its end falls right at the pause. Changing the
  // step or either length could end it before the count is checked.
  run(0.3f);
  s->pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  run(1.0f);
  EXPECT_NEAR(s->time(), 0.3f, 1e-4f);
  EXPECT_EQ(s->oneShotCount(), 1u);  // held too, not ended
  s->unPause();
  EXPECT_TRUE(s->isPlaying());
  // The position goes from 0.3 to 0.9, still inside the 1 s clip; the next 0.2 s passes the end.
  run(0.6f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->oneShotCount(), 0u);
  run(0.2f);
  EXPECT_FALSE(s->isPlaying());

  s->play();
  s->playOneShot(blip);
  run(0.2f);
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  EXPECT_EQ(s->oneShotCount(), 0u);
  EXPECT_EQ(backend().voiceCount(), 0u);

  // A time set while stopped is where the next play starts; while playing it seeks.
  s->setTime(0.75f);
  s->play();
  EXPECT_NEAR(s->time(), 0.75f, 1e-6f);
  run(0.2f);
  EXPECT_TRUE(s->isPlaying());
  run(0.1f);
  EXPECT_FALSE(s->isPlaying());
  s->play();
  s->setTime(0.5f);
  EXPECT_NEAR(s->time(), 0.5f, 1e-6f);
  // A position beyond the clip is limited to its length, here 1 s.
  s->setTime(5.0f);
  EXPECT_NEAR(s->time(), 1.0f, 1e-6f);
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStopping) {
  AudioSource* s = source(second, true, true);
  s->setVolume(0.6f);
  s->playOneShot(blip);
  s->setMute(true);
  // Mute takes the gain to 0 on the main voice and the one-shot alike, but the clock keeps
  // running, so the position still reaches 0.5 s.
  EXPECT_FLOAT_EQ(s->effectiveGain(), 0.0f);
  EXPECT_FLOAT_EQ(gainOf(s->mainVoice()), 0.0f);
  for (const auto& [id, v] : backend().voices()) EXPECT_FLOAT_EQ(v.settings.gain, 0.0f);
  run(0.5f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
  s->setMute(false);
  EXPECT_FLOAT_EQ(gainOf(s->mainVoice()), 0.6f);
}

TEST_F(AudioSourceTest, GlobalMuteAndMasterVolumeReachEveryVoice) {
  AudioSource* a = source(second, true, true);
  AudioSource* b = source(second, true, true);
  b->setVolume(0.5f);
  AudioListener::setMuted(true);
  EXPECT_FLOAT_EQ(gainOf(a->mainVoice()), 0.0f);
  EXPECT_FLOAT_EQ(gainOf(b->mainVoice()), 0.0f);
  // Sources started while muted are silent too.
  AudioSource* c = source(second, true, true);
  EXPECT_FLOAT_EQ(gainOf(c->mainVoice()), 0.0f);
  run(0.2f);
  EXPECT_TRUE(a->isPlaying());
  AudioListener::setMuted(false);
  AudioListener::setVolume(0.5f);
  // The gain is the source volume times the listener volume: 1 * 0.5 for a and 0.5 * 0.5 for b.
  // The change reaches voices that are already playing.
  EXPECT_FLOAT_EQ(gainOf(a->mainVoice()), 0.5f);
  EXPECT_FLOAT_EQ(gainOf(b->mainVoice()), 0.25f);
  AudioListener::setVolume(3.0f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(AudioSourceTest, PlaysOnRealTimeAtThePitchSpeed) {
  AudioSource* fast = source(second, false);
  fast->setPitch(2.0f);
  fast->play();
  AudioSource* paused = source(second, true);
  // The fixture does not reset the time scale, so the test sets it back to 1 itself. At pitch 2
  // the fast source covers 0.8 s of its clip in 0.4 s, even with the game clock stopped.
  Time::setTimeScale(0.0f);
  run(0.4f);
  EXPECT_NEAR(fast->time(), 0.8f, 1e-4f);
  EXPECT_NEAR(paused->time(), 0.4f, 1e-4f);  // the game clock stands, sound does not
  run(0.2f);
  EXPECT_FALSE(fast->isPlaying());
  Time::setTimeScale(1.0f);
  // A pitch of 0 is refused with a warning and the earlier value of 2 stays.
  fast->setPitch(0.0f);
  EXPECT_FLOAT_EQ(fast->pitch(), 2.0f);
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "pitch 0.000000 refused"));
}

TEST_F(AudioSourceTest, ActivationStartsAndStopsPlayback) {
  AudioSource* s = source(second, true, true);
  ASSERT_TRUE(s->isPlaying());
  s->gameObject()->setActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(backend().voiceCount(), 0u);
  // While the object is inactive, play() only logs a warning and takes no voice.
  s->play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "cannot play while inactive or disabled"));
  s->gameObject()->setActive(true);  // play on awake again
  EXPECT_TRUE(s->isPlaying());

  AudioSource* empty = source(nullptr, true);
  EXPECT_FALSE(empty->isPlaying());
  empty->play();
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "play() without a clip"));

  // Destroying a source silences it.
  e.destroy(s->gameObject());
  // The voice is checked after a step because destroy() is followed through by the engine's step.
  e.step(0.02f);
  EXPECT_EQ(backend().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, ChangingTheClipOrTheBackendStopsPlayback) {
  AudioSource* s = source(second, true, true);
  s->playOneShot(blip);
  // Changing the clip ends only the main voice, while a running one-shot plays on. Replacing the
  // backend below drops both, and a later play() gets its voice from the new backend.
  s->setClip(blip);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->oneShotCount(), 1u);
  s->play();
  EXPECT_TRUE(s->isPlaying());
  e.system<AudioSystem>().setBackend(std::make_unique<SilentAudioBackend>());
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->oneShotCount(), 0u);
  s->play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(backend().voiceCount(), 1u);
}

TEST_F(AudioSourceTest, ListenerIsTheFirstActiveOne) {
  AudioSystem& sys = e.system<AudioSystem>();
  EXPECT_EQ(sys.listener(), nullptr);
  AudioListener* a = GameObject::create("ears")->addComponent<AudioListener>();
  AudioListener* b = GameObject::create("ears2")->addComponent<AudioListener>();
  EXPECT_EQ(sys.listener(), a);
  // Disabling the first listener hands the role to the next enabled one without any step in
  // between.
  a->setEnabled(false);
  EXPECT_EQ(sys.listener(), b);
}

}  // namespace
