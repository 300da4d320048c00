/*
 * Checks the way from bytes to placed glyphs: UTF-8 decoding, packing rectangles into an atlas,
 * and laying out strings as quads. The decoding and atlas tests stand alone, while the layout
 * tests share a font that the fixture fetches before each test. Layout is mostly checked by counts
 * and ranges, since exact glyph shapes depend on the font found.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/core/Log.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

using namespace engine;

namespace {

TEST(Utf8, DecodesAndDropsMalformedBytes) {
  struct Case {
    std::string in;
    std::u32string out;
    std::size_t dropped;
  };
  const Case cases[] = {
      {"abc", U"abc", 0},
      {"游客1000", U"游客1000", 0},
      {"\xff", U"", 1},
      {"a\xc3", U"a", 1},        // cut short
      {"\xc0\xaf", U"", 2},      // overlong slash
      {"\xed\xa0\x80", U"", 3},  // a surrogate is not text
      {"\xf0\x9f\x98\x80", U"\U0001F600", 0},
  };
  for (const Case& c : cases) {
    std::size_t dropped = 0;
    EXPECT_EQ(Utf8::decode(c.in, &dropped), c.out) << c.in;
    // Drops are counted in bytes, not sequences: the surrogate counts 3, the lone lead byte 1.
    EXPECT_EQ(dropped, c.dropped) << c.in;
  }
  // Length counts code points: four ideographs of three bytes each plus two letters are 14 bytes
  // but 6 characters.
  EXPECT_EQ(Utf8::length("经典竞赛ab"), 6u);
  EXPECT_FALSE(Utf8::isValid("a\xc3"));
  EXPECT_EQ(Utf8::encode(U"组队"), "组队");
}

TEST(GlyphAtlas, PacksWithoutOverlapUntilFullThenClears) {
  GlyphAtlas atlas(128, 1);
  // The fixed seed repeats the same run of sizes, 4 to 23 per side, so a failure can be
  // reproduced.
  std::mt19937 rng(5);
  std::vector<GlyphAtlas::Slot> slots;
  for (;;) {
    int w = 4 + rng() % 20, h = 4 + rng() % 20;
    auto s = atlas.allocate(w, h);
    if (!s) break;
    EXPECT_GE(s->x, 0);
    EXPECT_LE(s->x + s->w, 128);
    EXPECT_LE(s->y + s->h, 128);
    slots.push_back(*s);
  }
  ASSERT_GT(slots.size(), 20u);
  for (std::size_t i = 0; i < slots.size(); ++i)
    for (std::size_t j = i + 1; j < slots.size(); ++j) {
      const auto &a = slots[i], &b = slots[j];
      // Two slots are apart if one ends at or before the start of the other on either axis, so
      // touching edges pass.
      bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
      ASSERT_TRUE(apart) << i << " overlaps " << j;
    }
  EXPECT_GT(atlas.fill(), 0.4f) << "shelves must not waste most of the area";
  EXPECT_FALSE(atlas.allocate(200, 10)) << "larger than the atlas";
  atlas.clear();
  // A block this large fits only if clear gave back the space taken above.
  EXPECT_TRUE(atlas.allocate(100, 100));
}

class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setConsole(false);
    font = Font::shared();
    // Skipping here keeps the test body from running, so the tests may dereference font unchecked.
    if (!font) GTEST_SKIP() << "no font on this machine";
  }
  Font* font = nullptr;
};

TEST_F(Layout, MeasuresChineseAndLatinAndSkipsControlCharacters) {
  TextStyle st;
  st.pixelSize = 32;
  st.wrap = false;
  auto latin = layoutText(*font, "Play", st, 500, 100);
  auto chinese = layoutText(*font, "经典竞赛", st, 500, 100);
  EXPECT_EQ(latin.quads.size(), 4u);
  EXPECT_EQ(chinese.quads.size(), 4u);
  EXPECT_NEAR(chinese.width, 4 * 32, 8) << "ideographs are about one em wide";
  EXPECT_FALSE(font->glyph(U'经', 32).missing) << "the font must cover Chinese";
  auto stray = layoutText(*font, "Play\r", st, 500, 100);
  EXPECT_EQ(stray.quads.size(), 4u);
  // The carriage return must add neither a quad nor any advance.
  EXPECT_FLOAT_EQ(stray.width, latin.width);
  auto two = layoutText(*font, "a\nb", st, 500, 100);
  EXPECT_EQ(two.lines, 2);
}

TEST_F(Layout, WrapsToTheBoxAndAligns) {
  TextStyle st;
  st.pixelSize = 20;
  st.align = TextAlign::UpperLeft;
  const float box = 120;
  auto r = layoutText(*font, "the hole swallows the whole city block by block", st, box, 400);
  EXPECT_GT(r.lines, 2);
  EXPECT_LE(r.width, box);
  for (const auto& q : r.quads) EXPECT_LE(q.x1, box + 2);
  auto cjk = layoutText(*font, "正在进入场景正在进入场景正在进入场景", st, box, 400);
  EXPECT_GT(cjk.lines, 2) << "Chinese breaks between any two characters";

  st.wrap = false;
  st.align = TextAlign::MiddleRight;
  auto right = layoutText(*font, "42", st, 300, 50);
  float maxX = 0;
  // The rightmost quad edge shows where the line ends, which should be near the box width of 300.
  for (const auto& q : right.quads) maxX = std::max(maxX, q.x1);
  EXPECT_NEAR(maxX, 300, 4);
  st.align = TextAlign::LowerLeft;
  auto low = layoutText(*font, "42", st, 300, 50);
  for (const auto& q : low.quads) EXPECT_LT(q.y1, 30) << "bottom aligned text stays near y 0";
}

}  // namespace
