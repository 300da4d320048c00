// Draws the showcase scene in a real (hidden) window and checks the picture a player would see.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PngFile.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UIRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// Half of 1366 by 768 on each side, which keeps the aspect ratio while there are fewer pixels to
// read back.
constexpr int kW = 683, kH = 384;

struct Rgb {
  int r, g, b;
};

TEST(ShowcaseSmoke, DrawsTheSceneTheOpeningAndTheLabels) {
  Log::setConsole(false);
  std::string why;
  Window window;
  const char* display = std::getenv("DISPLAY");
  // The last argument keeps the window hidden. Without a display the test is skipped, unless the
  // environment demands one, in which case it fails.
  if (!display || !*display || !window.open("smoke", kW, kH, why, false)) {
    // tools/test always provides a display, so there the picture must be drawn.
    if (std::getenv("GOBBLE_REQUIRE_DISPLAY")) FAIL() << "no window: " << why;
    GTEST_SKIP() << "no display: " << why;
  }
  Engine e;
  content::registerScenes(e);
  GLRenderer& renderer = e.system<GLRenderer>();
  ASSERT_TRUE(renderer.init());
  // Uses the size the window really got, which may differ from the size asked for on scaled
  // displays. The screen and the viewport must agree, or projected points would miss their pixels.
  Screen::setSize(window.drawableWidth(), window.drawableHeight());
  renderer.setViewport(window.drawableWidth(), window.drawableHeight());
  UIRenderer ui;
  ASSERT_TRUE(ui.init());
  // The pass holds a reference to the local UI renderer, so it has to be removed before that
  // object goes away; the returned id is kept for this.
  int pass = renderer.addOverlayPass([&ui](int w, int h) { ui.draw(w, h); });
  e.scenes().loadNow("showcase");

  // Two bright probes below the ground: one inside the moving opening (it rides along), one far from it.
  auto probe = [](Transform* parent, Vec3 local) {
    GameObject* g = GameObject::create("probe", parent);
    g->transform()->setLocalPosition(local);
    g->addComponent<MeshRenderer>(MeshKind::Box)
        ->setSharedMaterial(Material::create("probe", {1, 0, 1, 1}, false));
    return g;
  };
  GameObject* hole = GameObject::find("Hole");
  ASSERT_NE(hole, nullptr);
  // Parented to the hole, so it follows the moving opening. The other probe has no parent and
  // stays put at the same depth, which leaves the opening as the difference between them.
  GameObject* inside = probe(hole->transform(), {0, -1.6f, 0});
  GameObject* outside = probe(nullptr, {-15, -1.6f, 10});

  // Half a second of frames, after which the hole may have moved; positions are therefore read
  // after this loop.
  for (int i = 0; i < 30; ++i) e.step(1.0f / 60.0f);
  std::vector<std::uint8_t> px = window.readPixels();
  ASSERT_EQ(px.size(), std::size_t(window.drawableWidth()) * window.drawableHeight() * 4);
  const int w = window.drawableWidth(), h = window.drawableHeight();
  if (const char* out = std::getenv("GOBBLE_SMOKE_PICTURE")) writePng(out, w, h, px);
  auto at = [&](int x, int yFromBottom) {
    // Rows are stored from the top while screen points count from the bottom, so the row is
    // flipped: with h = 384, y = 0 reads row 383. Each pixel takes 4 bytes.
    const std::uint8_t* p = &px[(std::size_t(h - 1 - yFromBottom) * w + x) * 4];
    return Rgb{p[0], p[1], p[2]};
  };
  // Wide limits, so shading or blending may shift the probe's colour somewhat without failing the
  // check.
  auto magenta = [](Rgb c) { return c.r > 150 && c.b > 150 && c.g < 90; };

  // Not blank: the picture has many distinct colours.
  std::vector<int> seen;
  // Looks at every 97th pixel, which is enough to count colours and keeps the linear search short.
  for (std::size_t i = 0; i < px.size(); i += 4 * 97) {
    // Keeps the top 4 bits of each channel, so near-equal shades count as one colour and slight
    // noise cannot pass for a picture.
    int key = (px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4);
    if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
  }
  EXPECT_GT(seen.size(), 20u) << "a blank or flat picture";

  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  // Aims half a unit above the probe's centre, towards the face the camera sees from above.
  Vec3 in = cam->worldToScreenPoint(inside->transform()->position() + Vec3(0, 0.5f, 0));
  Vec3 out = cam->worldToScreenPoint(outside->transform()->position() + Vec3(0, 0.5f, 0));
  // Also guards the lookups below, which index the pixel buffer without a range check.
  ASSERT_TRUE(in.x >= 0 && in.x < w && in.y >= 0 && in.y < h);
  ASSERT_TRUE(out.x >= 0 && out.x < w && out.y >= 0 && out.y < h);
  EXPECT_TRUE(magenta(at(int(in.x), int(in.y)))) << "a box below the ground shows through the opening";
  EXPECT_FALSE(magenta(at(int(out.x), int(out.y)))) << "the ground hides a box below it elsewhere";

  // The title label holds dark text pixels on the light panel.
  GameObject* title = GameObject::find("Title");
  ASSERT_NE(title, nullptr);
  ui::Rect r = ui::RectTransform::of(title)->screenRect();
  int ink = 0, paper = 0;
  // Sorts each pixel of the label's rectangle by its channel sum: below 300 out of 765 is text,
  // the rest is panel.
  for (int y = int(r.y); y < int(r.y + r.height); ++y)
    for (int x = int(r.x); x < int(r.x + r.width); ++x) {
      Rgb c = at(x, y);
      (c.r + c.g + c.b < 300 ? ink : paper)++;
    }
  EXPECT_GT(ink, 200) << "the title shows text";
  // Text covers less area than its background, so a rectangle that is mostly dark would mean the
  // panel is missing.
  EXPECT_GT(paper, ink) << "on its panel";
  renderer.removeOverlayPass(pass);
}

}  // namespace
