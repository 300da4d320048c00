/*
 * Checks how canvas scale, anchors, pivots, parent scale and rotation combine into a widget's
 * rectangle on screen. Tests build widgets on a canvas, change the screen, a transform or a layout
 * value, and read the result back through RectTransform. The screen starts at 1366 x 768, where
 * the scale factor is 1, so canvas units equal pixels and the centre is (683, 384). After a
 * resize, expected pixel values have to be multiplied by the new scale factor.
 */
#include <cmath>

#include "engine/math/MathUtil.h"
#include "tests/ui/UiTestUtil.h"

using namespace uitest;

namespace {

class Layout : public UiTest {};

TEST_F(Layout, ScaleFactorIsTheLogAverageOfWidthAndHeightRatios) {
  Canvas* c = makeCanvas();
  struct Case {
    int w, h;
    float match, expected;
  };
  const Case cases[] = {
      {1366, 768, 0.5f, 1.0f},
      {2732, 1536, 0.5f, 2.0f},
      {2732, 768, 0.5f, std::sqrt(2.0f)},  // twice as wide: the geometric mean, not either axis
      {1920, 1080, 0.5f, std::sqrt(1920.0f / 1366.0f * 1080.0f / 768.0f)},
      {800, 600, 0.5f, std::sqrt(800.0f / 1366.0f * 600.0f / 768.0f)},
      {800, 600, 0.0f, 800.0f / 1366.0f},
      {800, 600, 1.0f, 600.0f / 768.0f},
  };
  for (const Case& k : cases) {
    Screen::setSize(k.w, k.h);
    c->setMatchWidthOrHeight(k.match);
    EXPECT_NEAR(c->scaleFactor(), k.expected, 1e-5f) << k.w << "x" << k.h << " match " << k.match;
    // Canvas size times scale must give the screen back: 2732 x 1536 at factor 2 is a canvas of
    // 1366 x 768 units.
    EXPECT_NEAR(c->size().x * c->scaleFactor(), static_cast<float>(k.w), 1e-2f);
    EXPECT_NEAR(c->size().y * c->scaleFactor(), static_cast<float>(k.h), 1e-2f);
  }
  c->setScaleMode(Canvas::ScaleMode::ConstantPixelSize);
  c->setConstantScaleFactor(0.5f);
  EXPECT_FLOAT_EQ(c->scaleFactor(), 0.5f);
  // The screen is still 800 x 600 from the last case, so 800 / 0.5 gives 1600 units.
  EXPECT_NEAR(c->size().x, 1600.0f, 1e-3f);
  c->setConstantScaleFactor(0.0f);
  EXPECT_FLOAT_EQ(c->scaleFactor(), 0.5f) << "a non-positive factor is refused";
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "scale factor"));
}

// Each widget's expected rectangle is given in canvas units relative to the canvas's bottom-left
// corner as a function of the canvas size, then checked in pixels on three screens.
TEST_F(Layout, AnchorsPivotAndSizePlaceTheRectangleOnEveryScreen) {
  Canvas* c = makeCanvas();
  // The size is added to the span between the anchors, so with both anchors on one point it is the
  // plain size, and stretched from 0 to 1 a size of -40 leaves S - 40. The position moves the
  // pivot away from the anchors: for the bottom-left case a pivot of (0.25, 0.5) in 80 x 40 lies
  // (20, 20) inside, which puts the min corner at (10, 20).
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, size, pos;
    // expected min corner and size in canvas units, from canvas size S
    Vec2 (*min)(Vec2 S);
    Vec2 (*extent)(Vec2 S);
  };
  const Case cases[] = {
      {"centred", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(200, 100), Vec2(0, 0),
       [](Vec2 S) { return S * 0.5f - Vec2(100, 50); }, [](Vec2) { return Vec2(200, 100); }},
      {"top-right corner", Vec2(1), Vec2(1), Vec2(1), Vec2(120, 60), Vec2(-10, -20),
       [](Vec2 S) { return S - Vec2(130, 80); }, [](Vec2) { return Vec2(120, 60); }},
      {"bottom-left, pivot off the corner", Vec2(0), Vec2(0), Vec2(0.25f, 0.5f), Vec2(80, 40), Vec2(30, 40),
       [](Vec2) { return Vec2(30 - 20, 40 - 20); }, [](Vec2) { return Vec2(80, 40); }},
      {"stretched with a 20 unit inset", Vec2(0), Vec2(1), Vec2(0.5f), Vec2(-40, -40), Vec2(0, 0),
       [](Vec2) { return Vec2(20, 20); }, [](Vec2 S) { return S - Vec2(40, 40); }},
      {"top bar: stretched across, fixed height", Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, 90),
       Vec2(0, 0), [](Vec2 S) { return Vec2(0, S.y - 90); }, [](Vec2 S) { return Vec2(S.x, 90); }},
  };
  std::vector<RectTransform*> rts;
  for (const Case& k : cases)
    rts.push_back(RectTransform::of(widget(of(c), k.size, k.pos, k.anchorMin, k.anchorMax, k.pivot, k.name)));

  // The widgets are built once and kept for all three screens, so the later ones also check that a
  // resize lays out existing widgets again.
  for (Vec2 screen : {Vec2(1366, 768), Vec2(1920, 1080), Vec2(800, 600)}) {
    Screen::setSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    const float s = c->scaleFactor();
    // Canvas size in units; at 1920 x 1080 the scale is about 1.406 and S about 1365.7 x 768.2.
    const Vec2 S = screen / s;
    for (std::size_t i = 0; i < rts.size(); ++i) {
      const Rect r = rts[i]->screenRect();
      const Vec2 min = cases[i].min(S) * s, size = cases[i].extent(S) * s;
      EXPECT_NEAR(r.x, min.x, 1e-2f) << cases[i].name << " at " << screen.x << "x" << screen.y;
      EXPECT_NEAR(r.y, min.y, 1e-2f) << cases[i].name << " at " << screen.x << "x" << screen.y;
      EXPECT_NEAR(r.width, size.x, 1e-2f) << cases[i].name << " at " << screen.x << "x" << screen.y;
      EXPECT_NEAR(r.height, size.y, 1e-2f) << cases[i].name << " at " << screen.x << "x" << screen.y;
    }
  }
}

TEST_F(Layout, ChildrenLayOutInsideTheirParentAndFollowItsScale) {
  Canvas* c = makeCanvas();
  // A 400 x 200 panel centred; a child anchored to the panel's right half.
  GameObject* panel = widget(of(c), Vec2(400, 200));
  // Zero size and position make the child fill exactly the span between its anchors.
  GameObject* child = widget(panel->transform(), Vec2(0, 0), Vec2(0), Vec2(0.5f, 0), Vec2(1, 1));
  Rect r = RectTransform::of(child)->screenRect();
  // The panel covers x 483 to 883 and y 284 to 484, so its right half starts at (683, 284) and is
  // 200 x 200.
  EXPECT_NEAR(r.x, 683.0f, 1e-3f);
  EXPECT_NEAR(r.y, 284.0f, 1e-3f);
  EXPECT_NEAR(r.width, 200.0f, 1e-3f);
  EXPECT_NEAR(r.height, 200.0f, 1e-3f);

  // The vertical scale of a panel opening (0 -> 1) squeezes it and its children around its pivot.
  panel->transform()->setLocalScale(Vec3(1, 0.5f, 1));
  r = RectTransform::of(child)->screenRect();
  // Half the height around the pivot at y 384 leaves 334 to 434. The point at y 300 tested below
  // was inside before the squeeze.
  EXPECT_NEAR(r.y, 334.0f, 1e-3f);
  EXPECT_NEAR(r.height, 100.0f, 1e-3f);
  EXPECT_TRUE(RectTransform::of(child)->containsScreenPoint(Vec2(800, 380)));
  EXPECT_FALSE(RectTransform::of(child)->containsScreenPoint(Vec2(800, 300))) << "outside the squeezed rect";

  // A zero scale cannot be inverted to bring a screen point into local space, so even a point on
  // the panel's pivot has to miss.
  panel->transform()->setLocalScale(Vec3(1, 0, 1));
  EXPECT_FALSE(RectTransform::of(child)->containsScreenPoint(Vec2(800, 384))) << "scaled to nothing";
  EXPECT_FALSE(RectTransform::of(panel)->containsScreenPoint(Vec2(683, 384)));
}

TEST_F(Layout, TransformMovesAreReadBackAndAnchoringSurvivesAResize) {
  Canvas* c = makeCanvas();
  GameObject* corner = widget(of(c), Vec2(100, 100), Vec2(-60, -60), Vec2(1), Vec2(1), Vec2(0.5f));
  RectTransform* rt = RectTransform::of(corner);
  // The Transform mirrors the layout: local position relative to the canvas centre.
  EXPECT_NEAR(corner->transform()->localPosition().x, 683.0f - 60.0f, 1e-3f);
  EXPECT_NEAR(corner->transform()->position().x, 1366.0f - 60.0f, 1e-3f) << "world space is screen pixels";

  // Game code (or a tween) moving the Transform moves the widget and its anchored position.
  corner->transform()->setLocalPosition(Vec3(683.0f - 100.0f, 384.0f - 60.0f, 0.0f));
  // The right anchor lies 683 units from the canvas centre, so a local x of 583 reads back as 583
  // - 683 = -100.
  EXPECT_NEAR(rt->anchoredPosition().x, -100.0f, 1e-3f);
  EXPECT_NEAR(rt->screenRect().center().x, 1366.0f - 100.0f, 1e-3f);

  // On a wider screen it stays 100 units from the right edge.
  Screen::setSize(1920, 1080);
  const float s = c->scaleFactor();
  // The offset stays 100 canvas units and grows in pixels with the scale: about 140.6, which puts
  // the centre near x 1779.4.
  EXPECT_NEAR(rt->screenRect().center().x, 1920.0f - 100.0f * s, 1e-2f);
  EXPECT_NEAR(rt->screenRect().center().y, 1080.0f - 60.0f * s, 1e-2f);
  EXPECT_NEAR(rt->anchoredPosition().x, -100.0f, 1e-3f);

  // Re-parenting with the local values kept keeps the anchored position.
  GameObject* panel = widget(of(c), Vec2(300, 300));
  corner->transform()->setParent(panel->transform(), false);
  EXPECT_NEAR(rt->anchoredPosition().x, -100.0f, 1e-3f);
  const Rect pr = RectTransform::of(panel)->screenRect();
  // The anchors still name the parent's top-right corner, which is now the panel's. The screen has
  // not changed since s was read, so s still holds.
  EXPECT_NEAR(rt->screenRect().center().x, pr.max().x - 100.0f * s, 1e-2f);
}

// A widget's rectangle is remembered between reads; each change above it, however made, must show
// in the next read even when the widget itself was not touched.
TEST_F(Layout, ARectangleReadAgainFollowsEveryChangeAboveIt) {
  Canvas* c = makeCanvas();
  GameObject* outer = widget(of(c), Vec2(400, 200));
  GameObject* inner = widget(outer->transform(), Vec2(0, 0), Vec2(0), Vec2(0), Vec2(1));  // fills outer
  // Takes the right half of inner, so 200 of outer's 400 units.
  GameObject* leaf = widget(inner->transform(), Vec2(0, 0), Vec2(0), Vec2(0.5f, 0), Vec2(1));
  RectTransform* rt = RectTransform::of(leaf);
  auto width = [&] { return rt->screenRect().width; };
  EXPECT_NEAR(width(), 200.0f, 1e-3f);
  EXPECT_NEAR(width(), 200.0f, 1e-3f) << "read twice";
  RectTransform::of(outer)->setSizeDelta(Vec2(600, 200));
  EXPECT_NEAR(width(), 300.0f, 1e-3f) << "a grandparent's size";
  // Inner shrinks to half of outer's 600 units, and the leaf to half of that, 150.
  RectTransform::of(inner)->setAnchors(Vec2(0), Vec2(0.5f, 1));
  EXPECT_NEAR(width(), 150.0f, 1e-3f) << "a parent's anchors";
  outer->transform()->setLocalScale(Vec3(2, 1, 1));
  EXPECT_NEAR(width(), 300.0f, 1e-3f) << "a grandparent's scale";
  // A constant scale keeps the screen size out of the factor, so the two resizes below only move
  // the panel.
  c->setScaleMode(Canvas::ScaleMode::ConstantPixelSize);
  c->setConstantScaleFactor(0.5f);
  EXPECT_NEAR(width(), 150.0f, 1e-3f) << "the canvas's scale";
  Screen::setSize(1000, 500);
  const float x = rt->screenRect().x;
  Screen::setSize(1400, 500);
  EXPECT_NEAR(rt->screenRect().x, x + 200.0f, 1e-3f) << "the screen: the centred panel moves half the growth";
  leaf->transform()->setParent(outer->transform(), false);
  // Directly under outer, the leaf is half of 600 units; outer's scale of 2 and the canvas's 0.5
  // cancel out, leaving 300 pixels.
  EXPECT_NEAR(width(), 300.0f, 1e-3f) << "a new parent";
}

TEST_F(Layout, ScreenPointsMapIntoLocalSpaceRelativeToThePivot) {
  Canvas* c = makeCanvas();
  // With its pivot at the bottom-left corner, the widget's local origin lies 100 units right of
  // the canvas centre, so a point at (130, 40) from the centre maps to (30, 40).
  GameObject* w = widget(of(c), Vec2(200, 200), Vec2(100, 0), Vec2(0.5f), Vec2(0.5f), Vec2(0, 0));
  Vec2 local;
  ASSERT_TRUE(RectTransform::of(w)->screenPointToLocal(px(130, 40), local));
  EXPECT_NEAR(local.x, 30.0f, 1e-3f);
  EXPECT_NEAR(local.y, 40.0f, 1e-3f);

  // On a half-size screen a pixel is two canvas units.
  Screen::setSize(683, 384);
  // The centre is now (341.5, 192), and 65 and 20 pixels are 130 and 40 units: the same canvas
  // point as before, so the same local result.
  ASSERT_TRUE(RectTransform::of(w)->screenPointToLocal(Vec2(341.5f + 65.0f, 192.0f + 20.0f), local));
  EXPECT_NEAR(local.x, 30.0f, 1e-3f);
  EXPECT_NEAR(local.y, 40.0f, 1e-3f);
}

TEST_F(Layout, RotationCountsInTheContainsTest) {
  Canvas* c = makeCanvas();
  GameObject* bar = widget(of(c), Vec2(300, 20));
  RectTransform* rt = RectTransform::of(bar);
  // The bar reaches 150 units to each side but only 10 up and down, so 140 lies inside along its
  // length and outside across it. A quarter turn swaps the two.
  EXPECT_TRUE(rt->containsScreenPoint(px(140, 0)));
  EXPECT_FALSE(rt->containsScreenPoint(px(0, 140)));
  bar->transform()->setLocalEulerAngles(Vec3(0, 0, 90));
  EXPECT_FALSE(rt->containsScreenPoint(px(140, 0)));
  EXPECT_TRUE(rt->containsScreenPoint(px(0, 140)));
  // The rectangle is the upright box around the turned corners, so width and height trade places.
  const Rect r = rt->screenRect();
  EXPECT_NEAR(r.width, 20.0f, 1e-3f);
  EXPECT_NEAR(r.height, 300.0f, 1e-3f);
}

TEST_F(Layout, WorldSpaceCanvasKeepsItsOwnTransform) {
  Canvas* c = makeCanvas();
  c->setRenderMode(Canvas::RenderMode::WorldSpace);
  c->transform()->setPosition(Vec3(10, 2, 5));
  // At 0.01 world units per canvas unit the 200 x 50 label measures 2 x 0.5, centred on (10, 2): x
  // runs from 9 to 11 and y from 1.75 to 2.25.
  c->transform()->setLocalScale(Vec3(0.01f));
  RectTransform::of(c->gameObject())->setSizeDelta(Vec2(400, 100));
  GameObject* label = widget(of(c), Vec2(200, 50), Vec2(0), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f));
  EXPECT_FLOAT_EQ(c->scaleFactor(), 1.0f);
  EXPECT_EQ(c->transform()->position(), Vec3(10, 2, 5)) << "the screen does not move it";
  const auto corners = RectTransform::of(label)->worldCorners();
  // Corner 0 holds the smaller x, and corner 2 the larger x and y.
  EXPECT_NEAR(corners[0].x, 9.0f, 1e-4f);
  EXPECT_NEAR(corners[2].x, 11.0f, 1e-4f);
  EXPECT_NEAR(corners[2].y, 2.25f, 1e-4f);
  EXPECT_NEAR(corners[0].z, 5.0f, 1e-4f);
}

}  // namespace
