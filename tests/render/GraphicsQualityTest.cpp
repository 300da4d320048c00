#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/render/GraphicsQuality.h"
#include "engine/render/TextureLibrary.h"

using namespace engine;

namespace {

// A stretch of frames of one duration, and the step expected after it.
struct Stretch {
  double ms;
  int frames;
  int step;
};

int play(AutoQuality& q, const std::vector<Stretch>& runs, std::string& trace) {
  for (const Stretch& r : runs) {
    for (int i = 0; i < r.frames; ++i) q.frame(r.ms / 1000.0);
    trace += std::to_string(q.step()) + " ";
    if (q.step() != r.step) return q.step();
  }
  return -1;
}

// The rules of "auto", each case a history of frame times (default rules: 33 ms budget, rises under
// 20 ms, windows of half a second, two seconds of room before a rise).
TEST(AutoQualityTest, StepsFollowTheFrameTimeWithHysteresis) {
  struct Case {
    const char* what;
    std::vector<Stretch> runs;
  };
  const Case cases[] = {
      {"fast frames stay on the full look", {{10, 600, 0}}},
      {"slow frames drop one step per window",
       {{50, 10, 1}, {50, 10, 2}, {50, 10, 3}, {50, 10, 4}, {50, 10, 5}, {50, 100, 5}}},
      {"frames between the thresholds hold the step", {{50, 10, 1}, {25, 400, 1}}},
      {"a rise needs two seconds of room", {{50, 10, 1}, {15, 100, 1}, {15, 40, 0}}},
      {"one slow frame in a window moves nothing", {{10, 30, 0}, {500, 1, 0}, {10, 30, 0}}},
      {"room must be continuous", {{50, 10, 1}, {15, 100, 1}, {25, 20, 1}, {15, 100, 1}, {15, 40, 0}}},
      // Rising to 0 and having to drop again at once doubles the wait: 4 s, then 8 s.
      {"a rise taken back waits twice as long next time",
       {{50, 10, 1},
        {15, 140, 0},
        {50, 10, 1},
        {15, 200, 1},
        {15, 70, 0},
        {50, 10, 1},
        {15, 400, 1},
        {15, 200, 0}}},
      // A rise that holds for longer than 8 s makes the next wait the first one again.
      {"a rise that holds resets the wait",
       {{50, 10, 1}, {15, 140, 0}, {50, 10, 1}, {15, 270, 0}, {25, 400, 0}, {50, 10, 1}, {15, 140, 0}}},
  };
  for (const Case& c : cases) {
    AutoQuality q(6);
    std::string trace;
    EXPECT_EQ(play(q, c.runs, trace), -1) << c.what << ": steps " << trace;
  }
}

TEST(AutoQualityTest, ZeroOrBrokenFrameTimesAreIgnored) {
  AutoQuality q(6);
  for (int i = 0; i < 100; ++i) {
    EXPECT_FALSE(q.frame(-1.0));
    EXPECT_FALSE(q.frame(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(q.frame(std::numeric_limits<double>::infinity()));
  }
  EXPECT_EQ(q.step(), 0);
}

TEST(GraphicsQualityTest, AutoStepsCutLinesFirstThenShadowsAndLowIsTheLowEndProfile) {
  const std::vector<QualityStep>& steps = autoQualitySteps();
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(&highQuality(), &steps.front());
  EXPECT_EQ(steps.front().linesFor(768), 768);
  EXPECT_EQ(steps.front().shadowMapSize, 2048);
  bool shadowsCut = false;
  for (std::size_t i = 1; i < steps.size(); ++i) {
    const QualityStep &a = steps[i - 1], &b = steps[i];
    const bool fewerLines = b.linesFor(768) < a.linesFor(768);
    const bool lessShadow = b.shadowMapSize < a.shadowMapSize;
    EXPECT_NE(fewerLines, lessShadow) << b.name << ": each step cuts one thing";
    if (lessShadow) shadowsCut = true;
    EXPECT_FALSE(shadowsCut && fewerLines) << b.name << ": lines go before shadows";
    EXPECT_EQ(b.textureDivisor, 1) << "auto never uploads textures again";
  }
  EXPECT_EQ(steps.back().shadowMapSize, 0);

  const QualityStep& low = lowQuality();
  EXPECT_EQ(low.linesFor(768), 360);
  EXPECT_EQ(low.linesFor(1080), 360);
  EXPECT_EQ(low.linesFor(300), 300) << "a window smaller than the profile is drawn whole";
  EXPECT_EQ(low.shadowMapSize, 0);
  EXPECT_EQ(low.textureDivisor, 4);
  EXPECT_FALSE(low.verticalSync);
  EXPECT_EQ(steps[1].linesFor(768), 576);
}

TEST(GraphicsQualityTest, ReducedTextureAveragesEachBlock) {
  TextureImage img;
  img.width = 5;  // not a multiple: the last block takes the remainder
  img.height = 4;
  img.version = 7;
  img.smooth = false;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const std::uint8_t v = static_cast<std::uint8_t>(x < 2 ? 100 : 200);
      img.rgba.insert(img.rgba.end(), {v, static_cast<std::uint8_t>(y * 10), 0, 255});
    }
  const TextureImage half = img.reduced(2);
  ASSERT_EQ(half.width, 2);
  ASSERT_EQ(half.height, 2);
  ASSERT_EQ(half.rgba.size(), 16u);
  EXPECT_EQ(half.rgba[0], 100);     // columns 0..1
  EXPECT_EQ(half.rgba[4], 200);     // columns 2..4
  EXPECT_EQ(half.rgba[1], 5);       // rows 0..1: 0 and 10
  EXPECT_EQ(half.rgba[8 + 1], 25);  // rows 2..3: 20 and 30
  EXPECT_EQ(half.rgba[3], 255);
  EXPECT_EQ(half.version, 7u);
  EXPECT_FALSE(half.smooth);
  const TextureImage tiny = img.reduced(4);
  EXPECT_EQ(tiny.width, 1);
  EXPECT_EQ(tiny.height, 1);
  EXPECT_EQ(tiny.rgba[0], 160);  // (2 x 100 + 3 x 200) / 5
  EXPECT_EQ(img.reduced(1).rgba, img.rgba);
}

}  // namespace
