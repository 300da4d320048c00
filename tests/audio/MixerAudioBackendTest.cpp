#include "engine/audio/MixerAudioBackend.h"

#include <SDL_audio.h>
#include <SDL_log.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

using Voice = AudioBackend::Voice;
using Settings = AudioBackend::VoiceSettings;

// The disk driver mixes into a file instead of a sound card; one buffer per millisecond is about 23
// times real time, so a tenth of a second of sound takes a few milliseconds.
constexpr int kRate = 44100;

// Polls what the mixer thread reports; real time has to pass for the device to mix. The deadline is
// generous because a loaded machine can starve the mixer thread for seconds.
bool waitFor(const std::function<bool()>& done, double seconds = 15.0) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

// Waits until a looping voice has come round `times` more times (its position went back).
bool waitWraps(const AudioBackend& b, Voice v, int times) {
  double last = b.position(v);
  int seen = 0;
  return waitFor([&] {
    double p = b.position(v);
    if (p < last) ++seen;
    last = p;
    return seen >= times;
  });
}

std::shared_ptr<const AudioClip> tone(float hz, float seconds, float amplitude) {
  Envelope flat{0.0f, 0.0f, 1.0f, 0.0f};
  return ClipSynth(22050).tone(Waveform::Sine, 0.0f, seconds, hz, hz, amplitude, flat).build("tone");
}

Settings settings(float gain, float pitch = 1.0f, bool loop = false) {
  Settings s;
  s.gain = gain;
  s.pitch = pitch;
  s.loop = loop;
  return s;
}

// What the device wrote: interleaved 16-bit stereo at 44.1 kHz.
struct Recording {
  std::vector<std::int16_t> samples;

  std::size_t frames() const { return samples.size() / 2; }
  float left(std::size_t f) const { return samples[2 * f] / 32767.0f; }
  float peak(std::size_t from, std::size_t to) const {
    float p = 0.0f;
    for (std::size_t f = from; f < to && f < frames(); ++f) p = std::max(p, std::abs(left(f)));
    return p;
  }
  // First and one past the last frame louder than the threshold; {0, 0} when none is.
  std::pair<std::size_t, std::size_t> sounding(float threshold) const {
    std::size_t first = frames(), last = 0;
    for (std::size_t f = 0; f < frames(); ++f)
      if (std::abs(left(f)) > threshold) {
        first = std::min(first, f);
        last = f + 1;
      }
    return first < last ? std::make_pair(first, last) : std::make_pair(std::size_t{0}, std::size_t{0});
  }
  int crossings(std::size_t from, std::size_t to) const {
    int n = 0;
    for (std::size_t f = from + 1; f < to; ++f) n += (samples[2 * f - 2] < 0) != (samples[2 * f] < 0);
    return n;
  }
  bool channelsEqual() const {
    for (std::size_t f = 0; f < frames(); ++f)
      if (samples[2 * f] != samples[2 * f + 1]) return false;
    return true;
  }
};

class MixerAudioBackendTest : public ::testing::Test {
 protected:
  MixerAudioBackendTest() {
    Log::setConsole(false);
    Log::clear();
    // The disk driver announces itself loudly on every open.
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIODELAY", "1", 1);
    newFile();
  }
  ~MixerAudioBackendTest() override {
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    ::unsetenv("SDL_DISKAUDIODELAY");
    for (const auto& p : files_) std::filesystem::remove(p);
    AudioListener::setMuted(false);
    AudioListener::setVolume(1.0f);
  }

  // The file the next device writes to.
  void newFile() {
    static int n = 0;
    files_.push_back(std::filesystem::temp_directory_path() /
                     ("gobble-mixer-" + std::to_string(::getpid()) + "-" + std::to_string(n++) + ".raw"));
    ::setenv("SDL_DISKAUDIOFILE", files_.back().c_str(), 1);
  }

  std::unique_ptr<MixerAudioBackend> openDevice(MixerAudioBackend::DeviceRequest request = {}) {
    auto b = MixerAudioBackend::open(request);
    if (b) {
      EXPECT_EQ(b->deviceFrequency(), kRate);
      EXPECT_EQ(b->deviceChannels(), 2);
      EXPECT_EQ(b->deviceFormat(), AUDIO_S16SYS);
    }
    return b;
  }

  // What the device wrote to the current file; it must be closed already (closing flushes the file).
  Recording recorded() const {
    std::ifstream in(files_.back(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Recording r;
    r.samples.resize(bytes.size() / 4 * 2);
    std::memcpy(r.samples.data(), bytes.data(), r.samples.size() * 2);
    return r;
  }

  std::vector<std::filesystem::path> files_;
};

TEST_F(MixerAudioBackendTest, ToneReachesTheDeviceAtItsGainPitchAndOffset) {
  auto clip = tone(441.0f, 0.2f, 0.5f);
  struct Case {
    float gain, pitch;
    double offset;
  };
  for (Case c : {Case{1.0f, 1.0f, 0.0}, Case{0.5f, 1.0f, 0.0}, Case{1.0f, 2.0f, 0.0}, Case{1.0f, 0.5f, 0.0},
                 Case{1.0f, 1.0f, 0.1}}) {
    SCOPED_TRACE("gain " + std::to_string(c.gain) + ", pitch " + std::to_string(c.pitch) + ", offset " +
                 std::to_string(c.offset));
    newFile();
    auto b = openDevice();
    ASSERT_NE(b, nullptr);
    Voice v = b->start(clip, c.offset, settings(c.gain, c.pitch));
    ASSERT_NE(v, 0u);
    EXPECT_GE(b->position(v), c.offset);
    EXPECT_LE(b->position(v), 0.2);
    ASSERT_TRUE(waitFor([&] { return !b->isActive(v); }));
    EXPECT_EQ(b->position(v), 0.0);
    b->stop(v);  // an ended voice is ignored
    b.reset();

    Recording r = recorded();
    double seconds = (0.2 - c.offset) / c.pitch;
    auto [first, last] = r.sounding(0.02f * c.gain);
    ASSERT_LT(first, last);
    EXPECT_NEAR(static_cast<double>(last - first) / kRate, seconds, 0.002 + seconds * 0.01);
    EXPECT_NEAR(r.peak(first, last), 0.5f * c.gain, 0.02f);
    double hz = r.crossings(first, last) / 2.0 / (static_cast<double>(last - first) / kRate);
    EXPECT_NEAR(hz, 441.0 * c.pitch, 441.0 * c.pitch * 0.015);
    EXPECT_TRUE(r.channelsEqual());  // mono spreads to both speakers
  }
}

TEST_F(MixerAudioBackendTest, MutingWritesSilenceWhileTheSourceKeepsTime) {
  struct Case {
    const char* name;
    std::function<void(AudioSource*, bool)> mute;
  };
  Case cases[] = {
      {"source mute", [](AudioSource* s, bool on) { s->setMute(on); }},
      {"global mute", [](AudioSource*, bool on) { AudioListener::setMuted(on); }},
      {"master volume", [](AudioSource*, bool on) { AudioListener::setVolume(on ? 0.0f : 1.0f); }},
  };
  auto clip = tone(220.0f, 0.1f, 0.3f);  // 22 whole cycles: a seamless loop
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    newFile();
    Engine e;
    AudioSystem& sys = e.system<AudioSystem>();
    auto opened = openDevice();
    ASSERT_NE(opened, nullptr);
    MixerAudioBackend* b = opened.get();
    sys.setBackend(std::move(opened));
    AudioSource* s;
    {
      Engine::BuildScope scope(e);
      s = GameObject::create("speaker")->addComponent<AudioSource>();
      s->setPlayOnAwake(false);
      s->setClip(clip);
      s->setLoop(true);
    }
    c.mute(s, true);
    s->play();
    EXPECT_FLOAT_EQ(s->effectiveGain(), 0.0f);
    ASSERT_TRUE(waitWraps(*b, s->mainVoice(), 2));  // time goes on while muted
    EXPECT_TRUE(s->isPlaying());
    c.mute(s, false);
    ASSERT_TRUE(waitWraps(*b, s->mainVoice(), 1));
    s->stop();
    sys.setBackend(nullptr);  // closes the device

    Recording r = recorded();
    auto [first, last] = r.sounding(0.01f);
    ASSERT_LT(first, last);
    EXPECT_NEAR(r.peak(first, last), 0.3f, 0.02f);
    // Two muted rounds of the loop came before any sound.
    EXPECT_GE(first, std::size_t{2 * 4410});
  }
}

TEST_F(MixerAudioBackendTest, OneShotPlaysOverTheLoopingTrack) {
  auto b = openDevice();
  ASSERT_NE(b, nullptr);
  auto track = tone(220.0f, 0.1f, 0.2f);
  auto shot = tone(660.0f, 0.15f, 0.4f);
  Voice loop = b->start(track, 0.0, settings(1.0f, 1.0f, true));
  ASSERT_TRUE(waitWraps(*b, loop, 1));
  Voice cue = b->start(shot, 0.0, settings(1.0f));
  ASSERT_NE(cue, 0u);
  ASSERT_TRUE(waitFor([&] { return !b->isActive(cue); }));
  EXPECT_TRUE(b->isActive(loop));
  ASSERT_TRUE(waitWraps(*b, loop, 2));
  b->stop(loop);
  EXPECT_FALSE(b->isActive(loop));
  b.reset();

  // Ten-millisecond windows by loudest sample: (S)ilence, the (L)oop alone, (B)oth; windows where
  // a sound starts or ends fall between and are left out.
  Recording r = recorded();
  std::string pattern;
  int both = 0;
  for (std::size_t w = 0; w + 441 <= r.frames(); w += 441) {
    float p = r.peak(w, w + 441);
    char k = p < 0.01f ? 'S' : (p > 0.17f && p < 0.23f) ? 'L' : p > 0.45f ? 'B' : '?';
    both += k == 'B';
    if (k != '?' && (pattern.empty() || pattern.back() != k)) pattern += k;
  }
  // The device may start mixing the loop in its first window and stops right after it.
  pattern.erase(0, pattern.find_first_not_of('S'));
  pattern.erase(pattern.find_last_not_of('S') + 1);
  EXPECT_EQ(pattern, "LBL");  // the loop never drops out under the one-shot
  EXPECT_NEAR(both, 15, 2);
}

TEST_F(MixerAudioBackendTest, PauseSeekAndRetuneWhilePausedHoldTheVoice) {
  auto b = openDevice();
  ASSERT_NE(b, nullptr);
  // Rounds are counted by polling, so they must be long enough that a busy machine does not hide a
  // wrap between two polls: a second of sound lasts tens of milliseconds on the disk driver.
  auto clip = tone(220.0f, 1.0f, 0.3f);
  Voice v = b->start(clip, 0.0, settings(0.5f, 1.0f, true));
  Voice clock = b->start(clip, 0.0, settings(0.0f, 1.0f, true));
  ASSERT_TRUE(waitWraps(*b, v, 1));

  b->setPaused(v, true);
  EXPECT_TRUE(b->isPaused(v));
  // The position is read once the device has mixed a round without the voice: on a loaded machine
  // the read right after the pause can race the mix already under way.
  ASSERT_TRUE(waitWraps(*b, clock, 1));
  double held = b->position(v);
  ASSERT_TRUE(waitWraps(*b, clock, 2));
  EXPECT_EQ(b->position(v), held);
  EXPECT_TRUE(b->isActive(v));

  b->seek(v, 0.05);
  b->update(v, settings(0.5f, 2.0f, true));
  ASSERT_TRUE(waitWraps(*b, clock, 1));
  EXPECT_NEAR(b->position(v), 0.05, 1e-9);
  EXPECT_TRUE(b->isPaused(v));

  // Resumed at twice the speed: two rounds of the voice for every round of the clock.
  b->setPaused(v, false);
  EXPECT_FALSE(b->isPaused(v));
  double lastV = b->position(v), lastClock = b->position(clock);
  int roundsV = 0, roundsClock = 0;
  ASSERT_TRUE(waitFor([&] {
    double pv = b->position(v), pc = b->position(clock);
    roundsV += pv < lastV;
    roundsClock += pc < lastClock;
    lastV = pv;
    lastClock = pc;
    return roundsClock >= 5;
  }));
  EXPECT_NEAR(roundsV, 10, 2);
}

TEST_F(MixerAudioBackendTest, LoopingCanStartMidClipAndBeSwitchedWhilePlaying) {
  auto b = openDevice();
  ASSERT_NE(b, nullptr);
  // A quiet half and a loud half, so the recording shows which part of the clip is playing.
  Envelope flat{0.0f, 0.0f, 1.0f, 0.0f};
  std::shared_ptr<const AudioClip> halves =
      ClipSynth(22050)
          .tone(Waveform::Sine, 0.0f, 0.05f, 200.0f, 200.0f, 0.2f, flat)
          .tone(Waveform::Sine, 0.05f, 0.05f, 200.0f, 200.0f, 0.4f, flat)
          .build("halves");
  Voice v = b->start(halves, 0.06, settings(1.0f, 1.0f, true));
  EXPECT_GE(b->position(v), 0.06);
  ASSERT_TRUE(waitWraps(*b, v, 3));
  for (int i = 0; i < 50; ++i) EXPECT_LE(b->position(v), 0.1);
  // Loop off: the current round plays out and the voice ends.
  b->update(v, settings(1.0f, 1.0f, false));
  EXPECT_TRUE(b->isActive(v));
  ASSERT_TRUE(waitFor([&] { return !b->isActive(v); }));

  // Loop on while a one-shot plays: it keeps going past its end.
  Voice w = b->start(halves, 0.0, settings(0.0f));
  b->update(w, settings(0.0f, 1.0f, true));
  ASSERT_TRUE(waitWraps(*b, w, 2));
  EXPECT_TRUE(b->isActive(w));
  b->advance(0.02);
  EXPECT_TRUE(b->isActive(w));
  b->stopAll();
  EXPECT_FALSE(b->isActive(w));
  b.reset();

  // Started in the loud half, the loop comes round through the quiet one: (H)igh and (Q)uiet
  // alternate, ending on the loud half once looping was switched off.
  Recording r = recorded();
  std::string pattern;
  for (std::size_t from = 0; from + 441 <= r.frames(); from += 441) {
    float p = r.peak(from, from + 441);
    char k = p < 0.01f ? 'S' : (p > 0.17f && p < 0.23f) ? 'Q' : (p > 0.37f && p < 0.43f) ? 'H' : '?';
    if (k != '?' && (pattern.empty() || pattern.back() != k)) pattern += k;
  }
  pattern.erase(0, pattern.find_first_not_of('S'));
  pattern.erase(pattern.find_last_not_of('S') + 1);
  ASSERT_GE(pattern.size(), 7u);
  EXPECT_EQ(pattern.find_first_not_of("HQ"), std::string::npos) << pattern;
  EXPECT_EQ(pattern.front(), 'H');
  EXPECT_EQ(pattern.back(), 'H');
}

TEST_F(MixerAudioBackendTest, ChunksAreCachedPerClipAndPitchBucket) {
  auto b = openDevice();
  ASSERT_NE(b, nullptr);
  auto clip = tone(440.0f, 0.05f, 0.3f);
  auto other = tone(330.0f, 0.05f, 0.3f);
  Voice a = b->start(clip, 0.0, settings(0.0f, 1.0f, true));
  b->start(clip, 0.0, settings(0.0f, 1.001f, true));
  EXPECT_EQ(b->cachedChunkCount(), 1u);
  b->start(clip, 0.0, settings(0.0f, 1.5f, true));
  b->start(other, 0.0, settings(0.0f, 1.0f, true));
  EXPECT_EQ(b->cachedChunkCount(), 3u);
  b->update(a, settings(0.0f, 1.5f, true));
  EXPECT_EQ(b->cachedChunkCount(), 3u);

  EXPECT_DOUBLE_EQ(MixerAudioBackend::bucketPitch(1.0f), 1.0);
  EXPECT_DOUBLE_EQ(MixerAudioBackend::bucketPitch(2.0f), 2.0);
  EXPECT_NEAR(MixerAudioBackend::bucketPitch(1.3f), 1.3, 1.3 * 0.004);
  EXPECT_DOUBLE_EQ(MixerAudioBackend::bucketPitch(100.0f), 8.0);
  EXPECT_DOUBLE_EQ(MixerAudioBackend::bucketPitch(0.001f), 0.125);
  b->update(a, settings(0.0f, 40.0f, true));
  b->update(a, settings(0.0f, 50.0f, true));
  EXPECT_EQ(Log::count(LogLevel::Warning), 1u);  // clamped, said once per voice
  EXPECT_TRUE(b->isActive(a));

  // A clip nobody holds loses its chunk.
  b->stopAll();
  other.reset();
  b->advance(0.02);
  EXPECT_EQ(b->cachedChunkCount(), 3u);  // the clip at 1, 1.5 and 8
  clip.reset();
  b->advance(0.02);
  EXPECT_EQ(b->cachedChunkCount(), 0u);
}

TEST_F(MixerAudioBackendTest, ChannelPoolGrowsUpToItsLimit) {
  MixerAudioBackend::DeviceRequest small;
  small.mixChannels = 4;
  auto b = openDevice(small);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->mixChannels(), 4);
  auto clip = tone(440.0f, 0.05f, 0.3f);
  std::vector<Voice> voices;
  for (int i = 0; i < 256; ++i) voices.push_back(b->start(clip, 0.0, settings(0.0f, 1.0f, true)));
  EXPECT_EQ(b->mixChannels(), 256);
  for (Voice v : voices) EXPECT_TRUE(b->isActive(v));
  EXPECT_EQ(b->start(clip, 0.0, settings(0.0f)), 0u);
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "mixing channels are busy"));
  // Growing the pool keeps the voices already playing on it.
  ASSERT_TRUE(waitWraps(*b, voices.front(), 1));
  ASSERT_TRUE(waitWraps(*b, voices.back(), 1));
  // A freed channel is taken again.
  b->stop(voices.front());
  EXPECT_NE(b->start(clip, 0.0, settings(0.0f)), 0u);
}

TEST_F(MixerAudioBackendTest, ClipsWithoutSamplesAreTimedSilence) {
  auto b = openDevice();
  ASSERT_NE(b, nullptr);
  Voice pause = b->start(std::make_shared<AudioClip>("rest", 0.1), 0.0, settings(1.0f));
  ASSERT_NE(pause, 0u);
  EXPECT_TRUE(b->isActive(pause));
  ASSERT_TRUE(waitFor([&] { return b->position(pause) > 0.02; }));
  ASSERT_TRUE(waitFor([&] { return !b->isActive(pause); }));
  // Nothing to hear at all: started and over at once.
  Voice none = b->start(std::make_shared<AudioClip>("none", 0.0), 0.0, settings(1.0f, 1.0f, true));
  EXPECT_NE(none, 0u);
  EXPECT_FALSE(b->isActive(none));
  EXPECT_EQ(b->start(nullptr, 0.0, settings(1.0f)), 0u);
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "without a clip"));
  b.reset();
  Recording r = recorded();
  EXPECT_GT(r.frames(), 4410u);
  EXPECT_EQ(r.peak(0, r.frames()), 0.0f);
}

TEST_F(MixerAudioBackendTest, ReplacedBackendLeavesTheSharedDeviceToItsSuccessor) {
  auto clip = tone(220.0f, 0.1f, 0.3f);
  auto first = openDevice();
  ASSERT_NE(first, nullptr);
  auto second = MixerAudioBackend::open();
  ASSERT_NE(second, nullptr);
  Voice a = first->start(clip, 0.0, settings(0.0f, 1.0f, true));
  Voice b = second->start(clip, 0.0, settings(0.0f, 1.0f, true));
  ASSERT_TRUE(waitWraps(*first, a, 1));
  first.reset();
  EXPECT_TRUE(second->isActive(b));
  ASSERT_TRUE(waitWraps(*second, b, 2));
  EXPECT_EQ(Log::count(LogLevel::Info), 1u);  // one device was opened
}

TEST_F(MixerAudioBackendTest, FactoryFallsBackToSilenceWithOneLogLine) {
  auto headless = makeAudioBackend(true);
  EXPECT_EQ(headless->name(), "silent");
  EXPECT_TRUE(Log::entries().empty());
  EXPECT_FALSE(std::filesystem::exists(files_.back()));  // no device was touched

  ::setenv("SDL_AUDIODRIVER", "nonexistent", 1);
  auto fallback = makeAudioBackend(false);
  EXPECT_EQ(fallback->name(), "silent");
  ASSERT_EQ(Log::entries().size(), 1u);
  EXPECT_EQ(Log::entries()[0].level, LogLevel::Warning);
  EXPECT_TRUE(Log::contains("no sound device"));
  // The silent stand-in still plays along.
  Voice v = fallback->start(tone(440.0f, 0.1f, 0.5f), 0.0, settings(1.0f));
  fallback->advance(0.05);
  EXPECT_NEAR(fallback->position(v), 0.05, 1e-9);

  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  auto device = makeAudioBackend(false);
  EXPECT_EQ(device->name(), "mixer");
  EXPECT_TRUE(Log::contains(LogLevel::Info, "disk device"));
}

}  // namespace
