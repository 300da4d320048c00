// The parts of UI drawing that need no GL context: batching, clipping, arrows and text measures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/UIBatcher.h"
#include "engine/render/UIGeometry.h"

using namespace engine;

namespace {

// Four corners in order around a unit square, with w = 1; kUv lists the matching texture corners
// in the same order.
const Vec4 kQuad[4] = {{0, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {1, 0, 0, 1}};
const Vec2 kUv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

// One drawing step of a case. For 'c' the texture field is no texture but a switch: nonzero sets a
// clip rectangle, 0 removes it.
struct Op {
  char kind;  // 's' solid, 'p' sprite, 'g' glyph, 'c' scissor change
  unsigned texture;
};

TEST(UIBatcher, BatchesBreakOnlyOnTextureOrScissorChanges) {
  struct Case {
    const char* name;
    std::vector<Op> ops;
    std::size_t batches;
  };
  // A batch has one place for a sprite and one for a glyph atlas, and plain colours need neither.
  // So sprite 3 and atlas 7 can alternate in one batch, while sprites 3, 4, 3 take three: drawing
  // order is kept, and quads are not regrouped by texture.
  const Case cases[] = {
      {"plain colours and glyphs of one atlas share a draw", {{'s', 0}, {'g', 7}, {'s', 0}, {'g', 7}}, 1},
      {"a sprite and glyphs sample different units", {{'p', 3}, {'g', 7}, {'p', 3}, {'g', 7}, {'s', 0}}, 1},
      {"a second sprite needs a new draw", {{'p', 3}, {'s', 0}, {'p', 4}}, 2},
      {"a second atlas needs a new draw", {{'g', 7}, {'g', 8}, {'g', 8}}, 2},
      {"back to an earlier sprite is another draw", {{'p', 3}, {'p', 4}, {'p', 3}}, 3},
      {"a scissor change ends the batch", {{'s', 0}, {'c', 1}, {'s', 0}, {'c', 0}, {'s', 0}}, 3},
      {"a scissor change with nothing drawn after it adds nothing", {{'s', 0}, {'c', 1}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UIBatcher b;
    for (const Op& op : c.ops) {
      switch (op.kind) {
        case 'c':
          // One fixed rectangle is enough, since the cases need only a change between clipped and
          // unclipped.
          b.setScissor(op.texture ? UIScissor{true, 1, 2, 3, 4} : UIScissor{});
          break;
        case 's':
          b.addQuad(UIBatcher::Solid, 0, kQuad, kUv, Color::white);
          break;
        case 'p':
          b.addQuad(UIBatcher::Sprite, op.texture, kQuad, kUv, Color::white);
          break;
        case 'g':
          b.addQuad(UIBatcher::Glyph, op.texture, kQuad, kUv, Color::white);
          break;
      }
    }
    EXPECT_EQ(b.batches().size(), c.batches);
    // Each batch must begin where the one before ended, and together they must reach the end of
    // the vertices. A gap would leave vertices undrawn, an overlap would draw some twice.
    std::size_t total = 0, next = 0;
    for (const UIBatcher::Batch& batch : b.batches()) {
      EXPECT_EQ(batch.first, next) << "batches cover the buffer in order";
      next += batch.count;
      total += batch.count;
    }
    EXPECT_EQ(total, b.vertices().size());
  }
}

TEST(UIBatcher, BatchesKnowTheirTexturesAndScissor) {
  UIBatcher b;
  b.addQuad(UIBatcher::Solid, 0, kQuad, kUv, Color::white);
  b.addQuad(UIBatcher::Glyph, 9, kQuad, kUv, Color::white);
  b.addQuad(UIBatcher::Sprite, 5, kQuad, kUv, Color::white);
  const UIScissor clip{true, 10, 20, 30, 40};
  b.setScissor(clip);
  b.addQuad(UIBatcher::Solid, 0, kQuad, kUv, Color::white);
  // The first three quads share a batch whose texture places are filled as they come: the solid
  // sets none, the glyph sets atlas 9, the sprite sets 5. Only the scissor starts the second
  // batch.
  ASSERT_EQ(b.batches().size(), 2u);
  EXPECT_EQ(b.batches()[0].sprite, 5u);
  EXPECT_EQ(b.batches()[0].atlas, 9u);
  EXPECT_FALSE(b.batches()[0].scissor.enabled);
  EXPECT_EQ(b.batches()[1].scissor, clip);
  // A new batch starts with no sprite and does not inherit the 5 of the one before.
  EXPECT_EQ(b.batches()[1].sprite, 0u);
  b.clear();
  EXPECT_TRUE(b.vertices().empty());
  EXPECT_TRUE(b.batches().empty());
  EXPECT_FALSE(b.scissor().enabled) << "a new frame starts unclipped";
}

TEST(UIBatcher, FansBecomeTrianglesAroundTheFirstPoint) {
  UIBatcher b;
  const Vec4 fan[5] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}, {-1, 1, 0, 1}};
  const Vec2 uv[5] = {};
  b.addFan(UIBatcher::Solid, 0, fan, uv, 2, Color::white);
  EXPECT_TRUE(b.vertices().empty()) << "two points are no polygon";
  b.addFan(UIBatcher::Glyph, 4, fan, uv, 5, Color{1.0f, 0.5f, 0.0f, 0.25f});
  // A fan of n points gives n - 2 triangles, here (0, 1, 2), (0, 2, 3) and (0, 3, 4).
  ASSERT_EQ(b.triangles(), 3u);
  const std::vector<UIVertex>& v = b.vertices();
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(v[t * 3].position, fan[0]);
    EXPECT_EQ(v[t * 3 + 1].position, fan[t + 1]);
    EXPECT_EQ(v[t * 3 + 2].position, fan[t + 2]);
  }
  // The mode goes with the vertex, not the batch, which lets solids, sprites and glyphs share a
  // draw.
  EXPECT_EQ(v[0].mode, static_cast<float>(UIBatcher::Glyph));
  // Bytes in memory order r, g, b, a, as the vertex attribute reads them.
  EXPECT_EQ(v[0].color, 0x400080FFu);
}

TEST(UIGeometry, ClipsPolygonsToARectangleKeepingTextureCoordinates) {
  // A 10 x 10 square from (0, 0), uv spanning it, clipped to x 5..20, y -5..8.
  std::vector<UIGeometry::Point> quad = {
      {{0, 0, 3}, {0, 0}}, {{0, 10, 3}, {0, 1}}, {{10, 10, 3}, {1, 1}}, {{10, 0, 3}, {1, 0}}};
  // The rectangle is given as x, y, width and height. Only its left and top edges cut the square,
  // which leaves x 5..10 and y 0..8.
  UIGeometry::clipToRect(quad, ui::Rect{5, -5, 15, 13});
  // At least four, because the check accepts extra points along an edge; the outline is judged by
  // its extremes.
  ASSERT_GE(quad.size(), 4u);
  Vec2 lo(1e9f), hi(-1e9f);
  for (const UIGeometry::Point& p : quad) {
    lo = glm::min(lo, Vec2(p.position));
    hi = glm::max(hi, Vec2(p.position));
    EXPECT_FLOAT_EQ(p.position.z, 3.0f);
    EXPECT_NEAR(p.uv.x, p.position.x / 10.0f, 1e-6f) << "uv follows the cut";
    EXPECT_NEAR(p.uv.y, p.position.y / 10.0f, 1e-6f);
  }
  EXPECT_EQ(lo, Vec2(5, 0));
  EXPECT_EQ(hi, Vec2(10, 8));

  std::vector<UIGeometry::Point> outside = {{{0, 0, 0}, {}}, {{0, 1, 0}, {}}, {{1, 1, 0}, {}}};
  // The triangle ends at (1, 1), short of the rectangle's corner at (2, 2), so no point is left.
  UIGeometry::clipToRect(outside, ui::Rect{2, 2, 5, 5});
  EXPECT_TRUE(outside.empty());
}

TEST(UIGeometry, ArrowsPointAlongTheirAngle) {
  struct Case {
    float angle;
    Vec2 tip;
  };
  // The tip lies half the size, 10, from the centre. Angles are in degrees, 0 along +x and 90
  // along +y.
  const Case cases[] = {{0, {110, 50}}, {90, {100, 60}}, {180, {90, 50}}, {-90, {100, 40}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const auto tri = UIGeometry::arrow({100, 50}, c.angle, 20);
    EXPECT_NEAR(tri[0].x, c.tip.x, 1e-4f);
    EXPECT_NEAR(tri[0].y, c.tip.y, 1e-4f);
    // The base is behind the centre, as wide as the size, square to the direction.
    const Vec2 back = (tri[1] + tri[2]) * 0.5f;
    EXPECT_NEAR(glm::length(back - Vec2(100, 50)), 10.0f, 1e-4f);
    EXPECT_NEAR(glm::length(tri[1] - tri[2]), 20.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(tri[1] - tri[2], tri[0] - back), 0.0f, 1e-3f);
  }
}

TEST(UIGeometry, FitsAspectAndRoundsScissors) {
  // The aspect is width over height, and the result is the largest such rectangle, centred. 200 x
  // 100 at aspect 1 becomes 100 x 100 with 50 free on each side; 100 x 100 at aspect 2 becomes 100
  // x 50, moved up by 25.
  const ui::Rect wide = UIGeometry::fitAspect({0, 0, 200, 100}, 1.0f);
  EXPECT_EQ(wide, (ui::Rect{50, 0, 100, 100}));
  const ui::Rect tall = UIGeometry::fitAspect({10, 10, 100, 100}, 2.0f);
  EXPECT_EQ(tall, (ui::Rect{10, 35, 100, 50}));
  EXPECT_EQ(UIGeometry::fitAspect({0, 0, 10, 10}, 0.0f), (ui::Rect{0, 0, 10, 10})) << "no aspect, no change";

  // Edges are scaled and rounded, and the size is their difference. Left 10.4 * 2 = 20.8 gives 21,
  // right 110.6 * 2 = 221.2 gives 221. Rectangles that share an edge thus share its pixel, with no
  // gap or overlap.
  const UIScissor s = UIGeometry::scissorFor({10.4f, 20.6f, 100.2f, 50.0f}, 2.0f, 1.0f);
  EXPECT_TRUE(s.enabled);
  EXPECT_EQ(s.x, 21);
  EXPECT_EQ(s.y, 21);
  EXPECT_EQ(s.width, 221 - 21);
  EXPECT_EQ(s.height, 71 - 21);
  const UIScissor none = UIGeometry::scissorFor({5, 5, 0, 0}, 1.0f, 1.0f);
  EXPECT_EQ(none.width, 0);
  EXPECT_EQ(none.height, 0);
}

// A layout of `lines` lines as layoutText makes it: one 8 x 12 glyph per line, standing on its baseline.
TextLayoutResult fakeLayout(int lines, TextAlign align, float boxH, const UIGeometry::LineMetrics& m) {
  TextLayoutResult r;
  r.lines = lines;
  // The step counts between lines only, and one full extent is added: 20 for one line, 44 for two,
  // 68 for three.
  r.height = m.lineHeight * static_cast<float>(lines - 1) + (m.ascender - m.descender);
  float base = UIGeometry::firstBaseline(align, boxH, lines, m);
  // y grows upwards, so each baseline lies below the last, by a whole number of pixels. The atlas
  // x of i * 10 marks which line a glyph came from.
  for (int i = 0; i < lines; ++i, base -= std::round(m.lineHeight))
    r.quads.push_back({0, base, 8, base + 12, i * 10, 0, 8, 12});
  return r;
}

TEST(UIGeometry, TruncationKeepsTheLinesThatFitAndRealignsThem) {
  const UIGeometry::LineMetrics m{16.0f, -4.0f, 24.0f};  // extent 20, line step 24
  struct Case {
    const char* name;
    TextAlign align;
    float boxH;
    int lines;
    int kept;
  };
  // Three lines need 68 and two need 44, so a box of 50 keeps two. A box of 10 holds not even the
  // 20 of one line, yet one is kept.
  const Case cases[] = {
      {"everything fits", TextAlign::UpperLeft, 100, 3, 3},
      {"two of three fit", TextAlign::UpperLeft, 50, 3, 2},
      {"two of three fit, centred", TextAlign::MiddleCenter, 50, 3, 2},
      {"two of three fit, at the bottom", TextAlign::LowerRight, 50, 3, 2},
      {"a box too small still shows the first line", TextAlign::MiddleLeft, 10, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextLayoutResult r = fakeLayout(c.lines, c.align, c.boxH, m);
    // Works on r in place and returns the number of lines kept.
    EXPECT_EQ(UIGeometry::truncateLines(r, c.align, c.boxH, m), c.kept);
    ASSERT_EQ(static_cast<int>(r.quads.size()), c.kept);
    EXPECT_EQ(r.lines, c.kept);
    // The kept glyphs are the first lines, placed as a layout of only those lines would place them.
    const TextLayoutResult want = fakeLayout(c.kept, c.align, c.boxH, m);
    // atlasX shows that the glyph is from the right line, y0 that it moved. With centred or bottom
    // text, dropping lines shifts the ones that stay.
    for (int i = 0; i < c.kept; ++i) {
      EXPECT_EQ(r.quads[i].atlasX, i * 10);
      EXPECT_FLOAT_EQ(r.quads[i].y0, want.quads[i].y0);
    }
    EXPECT_FLOAT_EQ(r.height, want.height);
  }
}

TEST(UIGeometry, CaretStopsFollowTheLineAlignment) {
  const std::vector<float> adv = {10, 5, 7};
  struct Case {
    TextAlign align;
    float first;
  };
  // The advances add up to 22, so in a width of 100 centred text starts at (100 - 22) / 2 = 39 and
  // right-aligned text at 78.
  const Case cases[] = {
      {TextAlign::UpperLeft, 0}, {TextAlign::MiddleCenter, 39}, {TextAlign::LowerRight, 78}};
  for (const Case& c : cases) {
    const std::vector<float> stops = UIGeometry::caretStops(adv, c.align, 100);
    // One stop before each character and one after the last, so three advances give four.
    ASSERT_EQ(stops.size(), 4u);
    EXPECT_FLOAT_EQ(stops[0], c.first);
    EXPECT_FLOAT_EQ(stops[1], c.first + 10);
    EXPECT_FLOAT_EQ(stops[3], c.first + 22);
  }
  EXPECT_EQ(UIGeometry::caretStops({}, TextAlign::MiddleCenter, 50), std::vector<float>{25})
      << "an empty field's caret sits where its text would start";
}

}  // namespace
