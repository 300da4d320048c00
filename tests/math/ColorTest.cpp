/*
 * Pins the colour constants, the reading and writing of hex text, and blending, mostly on exact
 * values.
 */
#include <limits>

#include <gtest/gtest.h>

#include "engine/math/Types.h"

namespace engine {
namespace {

TEST(Color, Constants) {
  EXPECT_EQ(Color::white, (Color{1, 1, 1, 1}));
  EXPECT_EQ(Color::black, (Color{0, 0, 0, 1}));
  EXPECT_EQ(Color::clear, (Color{0, 0, 0, 0}));
}

TEST(Color, ParsesHexWithAndWithoutAlpha) {
  auto c = Color::fromHex("#FF2D2DFF");
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(Color::toByte(c->r), 255);
  EXPECT_EQ(Color::toByte(c->g), 45);
  EXPECT_EQ(Color::toByte(c->b), 45);
  EXPECT_EQ(c->a, 1.0f);
  auto opaque = Color::fromHex("#469df4");
  // Lower case is accepted, and without alpha digits the result equals fromBytes with its default
  // alpha; 0x46, 0x9D and 0xF4 are 70, 157 and 244.
  ASSERT_TRUE(opaque.has_value());
  EXPECT_EQ(*opaque, Color::fromBytes(70, 157, 244));
  auto bare = Color::fromHex("469DF478");
  ASSERT_TRUE(bare.has_value());
  EXPECT_EQ(*bare, Color::fromBytes(70, 157, 244, 120));
}

TEST(Color, RejectsMalformedHex) {
  // "#GG0000" and "#12 456" have a valid length, so they test the digits; the others have a wrong
  // count or a second #.
  for (const char* bad : {"", "#", "#12345", "#1234567", "#GG0000", "#12 456", "#123456789", "##123456"}) {
    EXPECT_FALSE(Color::fromHex(bad).has_value()) << bad;
  }
}

TEST(Color, HexRoundTripsThePalette) {
  for (const char* key : {"FF2D2DFF", "FB1F9AFF", "D540FFFF", "2A18FFFF", "2291FFFF", "35FF57FF", "F4FF36FF",
                          "FF8231FF", "34FDB2FF", "D0695AFF", "40EFFFFF", "00000000", "01FE7F80"}) {
    auto c = Color::fromHex(key);
    ASSERT_TRUE(c.has_value()) << key;
    EXPECT_EQ(c->toHex(), key);
  }
  // Channels are clamped before writing: 2 gives FF, -1 gives 00, 0.5 * 255 = 127.5 rounds up to
  // 128, which is 80, and NaN gives 00.
  EXPECT_EQ((Color{2.0f, -1.0f, 0.5f, std::numeric_limits<float>::quiet_NaN()}).toHex(), "FF008000");
}

TEST(Color, LerpClampsAndConvertsToVec4) {
  Color mid = Color::lerp(Color::black, Color::white, 0.5f);
  EXPECT_EQ(mid, (Color{0.5f, 0.5f, 0.5f, 1.0f}));
  // t = 3 is clamped to 1, so the result stops at white.
  EXPECT_EQ(Color::lerp(Color::black, Color::white, 3.0f), Color::white);
  EXPECT_EQ(Color::fromVec4(Color::white.toVec4()), Color::white);
}

}  // namespace
}  // namespace engine
