/*
 * Checks the making, storing and looking up of audio clips as 16-bit samples. ClipSynth mixes
 * tones and noise into a clip, WavFile turns clips into WAV bytes and back, and AudioClipLibrary
 * finds clips by path. Bad input is expected to be repaired or refused with a log line instead of
 * failing, so many cases check both the result and the message. The wav() helper assembles files
 * by hand, so that decoding is also tested on input the encoder did not write.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// An empty log at the start of each test matters, since one case counts its warnings exactly.
class ClipTest : public ::testing::Test {
 protected:
  ClipTest() {
    Log::setConsole(false);
    Log::clear();
  }
};

// A WAV file with the given format fields and raw sample bytes.
std::vector<std::uint8_t> wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                              std::uint16_t bits, const std::vector<std::uint8_t>& data,
                              std::uint32_t declaredDataSize = 0) {
  // Builds the file byte by byte in little-endian order, whatever the host's own order. A
  // declaredDataSize of 0 means the real size of the data; another value lets the header promise
  // more than follows.
  std::vector<std::uint8_t> b;
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
  };
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  tag("RIFF");
  // The RIFF size is left at 0, so decoding these files must not depend on it.
  u32(0);
  tag("WAVE");
  tag("LIST");  // an unrelated chunk of odd size, padded
  // The size says 3 but four bytes follow, because RIFF chunks are padded to an even length. A
  // reader that skipped just 3 bytes would miss the fmt chunk.
  u32(3);
  for (char ch : {'a', 'b', 'c', '\0'}) b.push_back(static_cast<std::uint8_t>(ch));
  tag("fmt ");
  u32(16);
  u16(format);
  u16(channels);
  u32(rate);
  // Multiplying before dividing keeps the sizes right for whole-byte samples; with 12 or 4 bits
  // the division drops the remainder, which is harmless here as those files are meant to be
  // refused.
  u32(rate * channels * bits / 8);
  u16(static_cast<std::uint16_t>(channels * bits / 8));
  u16(bits);
  tag("data");
  u32(declaredDataSize ? declaredDataSize : static_cast<std::uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

TEST_F(ClipTest, SynthesizedToneHasItsLengthPitchAndLevel) {
  // Without attack, decay or release the note stays at full level, so the peak equals the
  // requested 0.5. Half a second at 22050 Hz gives 11025 frames, and 441 Hz gives 220.5 cycles,
  // hence about 441 zero crossings.
  Envelope flat{0.0f, 0.0f, 1.0f, 0.0f};
  auto clip = ClipSynth(22050).tone(Waveform::Sine, 0.0f, 0.5f, 441.0f, 441.0f, 0.5f, flat).build("beep");
  EXPECT_EQ(clip->name(), "beep");
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->frames(), 11025u);
  EXPECT_NEAR(clip->length(), 0.5, 1e-9);
  EXPECT_NEAR(clip->peak(), 0.5f, 1e-3f);
  int crossings = 0;
  const auto& s = clip->samples();
  for (std::size_t i = 1; i < s.size(); ++i)
    if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
  EXPECT_NEAR(crossings, 441, 2);  // two per cycle over half a second

  // A sweep up crosses zero more often in its second half.
  auto sweep = ClipSynth(22050).tone(Waveform::Square, 0.0f, 1.0f, 200.0f, 800.0f, 0.4f, flat).build("sweep");
  auto count = [&](std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i)
      n += (sweep->samples()[i - 1] < 0) != (sweep->samples()[i] < 0);
    return n;
  };
  // With a linear sweep the halves average 350 and 650 Hz, about 350 and 650 crossings, so the
  // factor of 3/2 leaves a wide margin.
  EXPECT_GT(count(11025, 22050), count(0, 11025) * 3 / 2);
}

TEST_F(ClipTest, EnvelopeShapesTheNote) {
  // Attack 0.1 s, decay 0.1 s, sustain level 0.5, release 0.2 s. In a 1 s note, 0.05 is halfway up
  // the attack, 0.15 halfway from 1 down to 0.5, and 0.9 halfway through the release, which starts
  // at 0.8 and ends with the note.
  Envelope env{0.1f, 0.1f, 0.5f, 0.2f};
  EXPECT_FLOAT_EQ(env.level(0.0f, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(env.level(0.05f, 1.0f), 0.5f);
  EXPECT_FLOAT_EQ(env.level(0.15f, 1.0f), 0.75f);
  EXPECT_FLOAT_EQ(env.level(0.5f, 1.0f), 0.5f);
  EXPECT_FLOAT_EQ(env.level(0.9f, 1.0f), 0.25f);
  EXPECT_FLOAT_EQ(env.level(1.0f, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(env.level(1.5f, 1.0f), 0.0f);
  // Phases longer than the note shrink in proportion: the peak stays at the same share of the note.
  EXPECT_FLOAT_EQ(env.level(0.05f, 0.2f), 1.0f);

  auto clip = ClipSynth(8000).tone(Waveform::Triangle, 0.1f, 0.3f, 300.0f, 300.0f, 1.0f).build("late");
  // At 8000 Hz the note begins at sample 800, so sample 100 is still silent. The 0.1 s lead-in and
  // the 0.3 s note together make 3200 frames.
  EXPECT_EQ(clip->samples()[100], 0);  // silence before the note starts
  EXPECT_EQ(clip->frames(), 3200u);
}

TEST_F(ClipTest, NoiseIsSeededAndMixesClipAtFullScale) {
  // The same seed must give identical samples and another seed different ones; the peak is held to
  // a range because noise need not touch its full level.
  auto a = ClipSynth(22050, 5).noise(0.0f, 0.2f, 0.7f).build("hiss");
  auto b = ClipSynth(22050, 5).noise(0.0f, 0.2f, 0.7f).build("hiss");
  auto c = ClipSynth(22050, 6).noise(0.0f, 0.2f, 0.7f).build("hiss");
  EXPECT_EQ(a->samples(), b->samples());
  EXPECT_NE(a->samples(), c->samples());
  EXPECT_LE(a->peak(), 0.7f + 1e-4f);
  EXPECT_GT(a->peak(), 0.5f);
  auto dark = ClipSynth(22050, 5).noise(0.0f, 0.2f, 0.7f, {}, 0.9f).build("rumble");
  EXPECT_LE(dark->peak(), 0.7f + 1e-4f);

  Envelope flat{0.0f, 0.0f, 1.0f, 0.0f};
  // Two equal square waves at 0.8 add up to 1.6, well over full scale. The sum is cut off at 32767
  // and -32767, the same distance on both sides, instead of wrapping round.
  auto loud = ClipSynth(22050)
                  .tone(Waveform::Square, 0.0f, 0.1f, 100.0f, 100.0f, 0.8f, flat)
                  .tone(Waveform::Square, 0.0f, 0.1f, 100.0f, 100.0f, 0.8f, flat)
                  .build("loud");
  EXPECT_EQ(*std::max_element(loud->samples().begin(), loud->samples().end()), 32767);
  EXPECT_EQ(*std::min_element(loud->samples().begin(), loud->samples().end()), -32767);
}

TEST_F(ClipTest, BadLayersAreSkippedWithALogLine) {
  ClipSynth synth(22050);
  // Zero length, a negative frequency and a negative start time each cost one warning, and the
  // chain goes on after them. atLeast() still gives the clip its 0.25 s, all silence. That is
  // 5512.5 samples at 22050 Hz, so the length is compared with a tolerance.
  synth.tone(Waveform::Sine, 0.0f, 0.0f, 440.0f, 440.0f, 0.5f)
      .tone(Waveform::Sine, 0.0f, 0.2f, -5.0f, 440.0f, 0.5f)
      .noise(-1.0f, 0.2f, 0.5f)
      .atLeast(0.25f);
  EXPECT_EQ(Log::count(LogLevel::Warning), 3u);
  auto clip = synth.build("quiet");
  EXPECT_NEAR(clip->length(), 0.25, 1e-4);
  EXPECT_FLOAT_EQ(clip->peak(), 0.0f);
}

TEST_F(ClipTest, WavRoundTripKeepsEverySample) {
  // Includes both ends of the 16-bit range, so a conversion that scaled or clipped the samples
  // would show.
  std::vector<std::int16_t> pcm{0, 1000, -1000, 32767, -32768, 5, -5, 123};
  AudioClip stereo("pair", pcm, 2, 44100);
  auto back = WavFile::decode(WavFile::encode(stereo), "pair");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->samples(), pcm);
  EXPECT_EQ(back->channels(), 2);
  EXPECT_EQ(back->frequency(), 44100);
  EXPECT_EQ(back->frames(), 4u);

  // The process id in the name keeps test runs going on at the same time from overwriting each
  // other's file.
  auto path = std::filesystem::temp_directory_path() / ("gobble-wav-" + std::to_string(::getpid()) + ".wav");
  auto clip = ClipSynth(16000).tone(Waveform::Sine, 0.0f, 0.1f, 500.0f, 500.0f, 0.3f).build("tone");
  ASSERT_TRUE(WavFile::save(path.string(), *clip));
  auto loaded = WavFile::load(path.string());
  // Removed before the null check, so a failed load does not leave the file behind. The path
  // itself is still needed afterwards, as the loaded clip is named after the file's stem.
  std::filesystem::remove(path);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->name(), path.stem().string());
  EXPECT_EQ(loaded->samples(), clip->samples());

  // A clip with only a length is written as that much silence.
  auto silent = WavFile::decode(WavFile::encode(AudioClip("gap", 0.5)), "gap");
  ASSERT_NE(silent, nullptr);
  // A clip made from a length alone is written at 22050 Hz, so 0.5 s becomes 11025 frames.
  EXPECT_EQ(silent->frames(), 11025u);
  EXPECT_FLOAT_EQ(silent->peak(), 0.0f);
}

TEST_F(ClipTest, WavFormatsAreConvertedTo16Bits) {
  auto u8 = WavFile::decode(wav(1, 1, 8000, 8, {0, 128, 255}), "u8");
  ASSERT_NE(u8, nullptr);
  // 8-bit WAV samples are unsigned with 128 as silence: 0 becomes -128 * 256 = -32768 and 255
  // becomes 127 * 256 = 32512.
  EXPECT_EQ(u8->samples(), (std::vector<std::int16_t>{-32768, 0, 127 << 8}));

  // 24-bit little endian: 0x123456 and -1 (0xFFFFFF) keep their top 16 bits.
  auto s24 = WavFile::decode(wav(1, 1, 8000, 24, {0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF}), "s24");
  ASSERT_NE(s24, nullptr);
  EXPECT_EQ(s24->samples(), (std::vector<std::int16_t>{0x1234, -1}));

  std::vector<std::uint8_t> floats;
  for (float f : {0.5f, -1.0f, 2.0f}) {
    std::uint32_t raw;
    // Copies the bit pattern of the float so that it can be written out byte by byte; format 3
    // marks floating-point samples in a WAV file.
    std::memcpy(&raw, &f, 4);
    for (int i = 0; i < 4; ++i) floats.push_back(static_cast<std::uint8_t>(raw >> (8 * i)));
  }
  auto f32 = WavFile::decode(wav(3, 1, 8000, 32, floats), "f32");
  ASSERT_NE(f32, nullptr);
  // Floats are scaled by 32767 and rounded, so 0.5 gives 16383.5 and then 16384, and 2.0 is
  // limited to full scale.
  EXPECT_EQ(f32->samples(), (std::vector<std::int16_t>{16384, -32767, 32767}));
}

TEST_F(ClipTest, DamagedWavFilesAreReported) {
  EXPECT_EQ(WavFile::decode({'R', 'I', 'F', 'F'}, "tiny"), nullptr);
  EXPECT_TRUE(Log::contains(LogLevel::Error, "WAV \"tiny\": not a RIFF/WAVE file"));
  // The 4-bit size is unusual as well, but the log has to name the format.
  EXPECT_EQ(WavFile::decode(wav(2, 1, 8000, 4, {1, 2}), "adpcm"), nullptr);
  EXPECT_TRUE(Log::contains(LogLevel::Error, "unsupported sample format 2"));
  EXPECT_EQ(WavFile::decode(wav(1, 1, 8000, 12, {1, 2}), "odd"), nullptr);
  EXPECT_TRUE(Log::contains(LogLevel::Error, "unsupported sample size of 12 bits"));
  EXPECT_EQ(WavFile::load("/nonexistent/dir/x.wav"), nullptr);
  EXPECT_TRUE(Log::contains(LogLevel::Error, "cannot open the file"));

  // A data chunk that promises more than the file holds keeps the complete frames.
  auto cut = WavFile::decode(wav(1, 2, 8000, 16, {1, 0, 2, 0, 3, 0}, 400), "cut");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->samples(), (std::vector<std::int16_t>{1, 2}));
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "WAV \"cut\": data cut short; kept 1 complete frames"));
}

TEST_F(ClipTest, ClipsRepairBadShapes) {
  // Three samples in two channels make one whole frame and one stray sample. The cases below
  // replace 0 channels by 1, a rate of 0 by 22050, and a negative length by 0.
  AudioClip partial("p", {1, 2, 3}, 2, 8000);
  EXPECT_EQ(partial.frames(), 1u);
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "dropped a partial last frame"));
  AudioClip badRate("r", {1, 2}, 0, 0);
  EXPECT_EQ(badRate.channels(), 1);
  EXPECT_EQ(badRate.frequency(), 22050);
  AudioClip negative("n", -2.0);
  EXPECT_EQ(negative.length(), 0.0);
  EXPECT_FALSE(negative.hasSamples());
}

// A clip made on first use knows its length before, makes its samples once, and repairs a render of
// the wrong size.
TEST_F(ClipTest, ClipsMadeOnFirstUseRenderOnceAndRepairTheirSize) {
  int renders = 0;
  // Four frames in two channels call for 8 samples while the function returns 10, so the last two
  // are cut. It captures renders by reference to show that construction renders nothing and that
  // samples() and peak() share a single render.
  AudioClip later("l", 4, 2, 8000, [&renders] {
    ++renders;
    return std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  });
  EXPECT_EQ(renders, 0);
  EXPECT_TRUE(later.hasSamples());
  EXPECT_EQ(later.frames(), 4u);
  EXPECT_DOUBLE_EQ(later.length(), 4.0 / 8000.0);
  EXPECT_EQ(later.samples(), (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "made 10 samples for 8"));
  EXPECT_NEAR(later.peak(), 8.0f / 32767.0f, 1e-7f);
  EXPECT_EQ(renders, 1);

  // A render that comes up short is filled with zeros to the declared size.
  AudioClip shortOne("s", 3, 1, 8000, [] { return std::vector<std::int16_t>{7}; });
  EXPECT_EQ(shortOne.samples(), (std::vector<std::int16_t>{7, 0, 0}));

  // Clips built from one recipe have its length and the same samples.
  ClipSynth synth(8000, 5);
  synth.tone(Waveform::Sine, 0.0f, 0.05f, 440.0f, 660.0f, 0.5f).noise(0.01f, 0.02f, 0.3f);
  // build() does not use up the recipe, and the noise comes out the same the second time. The tone
  // sets the length, 0.05 s * 8000 = 400 frames, since the noise ends earlier, at 0.03 s.
  auto a = synth.build("a"), b = synth.build("b");
  EXPECT_EQ(a->frames(), 400u);
  EXPECT_EQ(a->samples(), b->samples());
}

TEST_F(ClipTest, LibraryListsAFolderInOrder) {
  // The library is static and shared by the whole process, so the test empties it before and after
  // use.
  AudioClipLibrary::clear();
  auto eat = std::make_shared<AudioClip>("Eat", 0.1);
  auto wall = std::make_shared<AudioClip>("Wall", 0.1);
  auto old = std::make_shared<AudioClip>("Old", 0.1);
  AudioClipLibrary::add("music/Wall", wall);
  AudioClipLibrary::add("music/Eat", old);
  AudioClipLibrary::add("music/archive/Eat", old);
  AudioClipLibrary::add("sfx/Eat", old);
  AudioClipLibrary::add("music/Eat", eat);  // replaced in place
  // The order is that of the first add, not alphabetical: Wall stays ahead of Eat, and replacing
  // Eat keeps its place. Clips in a subfolder such as music/archive are not listed with the
  // folder.
  EXPECT_EQ(AudioClipLibrary::inFolder("music"), (std::vector<std::shared_ptr<const AudioClip>>{wall, eat}));
  EXPECT_EQ(AudioClipLibrary::find("music/Eat"), eat);
  EXPECT_EQ(AudioClipLibrary::find("music/Missing"), nullptr);
  EXPECT_FALSE(AudioClipLibrary::add("", eat));
  AudioClipLibrary::clear();
  EXPECT_TRUE(AudioClipLibrary::inFolder("music").empty());
}

}  // namespace
