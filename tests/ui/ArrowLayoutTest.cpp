#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ArrowLayout.h"

using namespace engine;
using engine::ui::ArrowLayout;
using engine::ui::Rect;

namespace {

// Circular distance between two positions on a circle of this length.
float apart(float a, float b, float length) {
  float d = std::fmod(std::fabs(a - b), length);
  return std::min(d, length - d);
}

TEST(ArrowLayoutTest, SpreadOnCircleMovesOnlyWhatCrowdsAndAsLittleAsItCan) {
  struct Case {
    const char* what;
    std::vector<float> wanted;
    float gap;
    std::vector<float> expected;
  };
  const float L = 100.0f;
  const Case cases[] = {
      {"far apart: unchanged", {10, 40, 80}, 10, {10, 40, 80}},
      {"two on one spot: half a gap each way", {50, 50}, 10, {45, 55}},
      {"three crowding the wrap point", {99, 0, 1}, 10, {90, 0, 10}},
      {"a crowd pushes its neighbour on", {20, 20, 20, 33}, 10, {8.25f, 18.25f, 28.25f, 38.25f}},
      {"too many for the gap: an even share round their middle", {0, 1, 2, 3}, 40, {64, 89, 14, 39}},
  };
  for (const Case& c : cases) {
    const std::vector<float> got = ArrowLayout::spreadOnCircle(c.wanted, L, c.gap);
    ASSERT_EQ(got.size(), c.expected.size()) << c.what;
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(apart(got[i], c.expected[i], L), 0.0f, 1e-3f) << c.what << " #" << i;
  }
}

TEST(ArrowLayoutTest, BorderCoordinatesRunRoundTheFrame) {
  const Rect frame{50, 50, 900, 500};
  struct Case {
    Vec2 p;
    float s;
  };
  const Case cases[] = {{{50, 50}, 0},     {{500, 50}, 450}, {{950, 300}, 1150}, {{500, 550}, 1850},
                        {{50, 300}, 2550}, {{500, 20}, 450}};  // outside: the nearest border point
  for (const Case& c : cases) {
    EXPECT_NEAR(ArrowLayout::borderCoordinate(frame, c.p), c.s, 1e-3f) << c.p.x << ", " << c.p.y;
    const Vec2 back = ArrowLayout::borderPoint(frame, c.s);
    EXPECT_NEAR(ArrowLayout::borderCoordinate(frame, back), c.s, 1e-3f);
  }
}

TEST(ArrowLayoutTest, ArrowsKeepOffTheWidgetsAndEachOther) {
  const Rect frame{36, 36, 1294, 696};  // a 1366 x 768 screen inset by 36
  const float size = 34.0f, reach = ArrowLayout::reach(size);
  // Top left: a standings panel with a button under it; top middle: the clock; top right: a pause button.
  const std::vector<Rect> widgets = {{16, 552, 330, 200}, {583, 692, 200, 58}, {1286, 688, 64, 64}};
  const std::vector<Vec2> wanted = {
      {100, 732},   // under the panel
      {36, 700},    // the panel's side
      {680, 732},   // under the clock
      {690, 732},   // under the clock too, and on the first
      {1330, 732},  // the top right corner, under the pause button
      {1330, 300},  // right edge, clear of everything
      {1330, 300},  // the same spot
      {700, 36},    // bottom, clear
  };
  const std::vector<Vec2> got = ArrowLayout::place(wanted, frame, widgets, size);
  ASSERT_EQ(got.size(), wanted.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    const Vec2 p = got[i];
    const bool onBorder = std::fabs(p.x - frame.x) < 1e-2f || std::fabs(p.x - frame.max().x) < 1e-2f ||
                          std::fabs(p.y - frame.y) < 1e-2f || std::fabs(p.y - frame.max().y) < 1e-2f;
    EXPECT_TRUE(onBorder) << "#" << i;
    for (const Rect& w : widgets) {
      const Vec2 nearest = glm::clamp(p, w.min(), w.max());
      EXPECT_GE(glm::length(p - nearest), reach - 1e-2f) << "#" << i << " covers a widget";
    }
    for (std::size_t j = i + 1; j < got.size(); ++j)
      EXPECT_GE(glm::length(p - got[j]), 2.0f * reach - 1e-2f) << "#" << i << " and #" << j;
  }
  EXPECT_NEAR(got[7].x, 700.0f, 1e-2f) << "an arrow nobody crowds stays put";
  EXPECT_NEAR(got[7].y, 36.0f, 1e-2f);
  EXPECT_NEAR(got[5].y + got[6].y, 600.0f, 1e-2f) << "two on one spot part evenly";

  // A frame the widgets cover wholly: they are ignored rather than losing the arrows.
  const std::vector<Vec2> crowded =
      ArrowLayout::place({{100, 36}, {100, 36}}, frame, {{0, 0, 1366, 768}}, size);
  EXPECT_GE(glm::length(crowded[0] - crowded[1]), 2.0f * reach - 1e-2f);
}

}  // namespace
