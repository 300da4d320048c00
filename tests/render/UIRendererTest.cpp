// The UI drawn into a hidden window and read back. Needs a display (a virtual one will do); without an
// OpenGL 3.3 context every test here is skipped.
#include "engine/render/UIRenderer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/TextureLibrary.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CarouselList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/OffScreenIndicator.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SimulatedInput.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WorldLabel.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Half the reference screen: the canvas scale factor is 0.5, so canvas units are half pixels.
constexpr int kW = 683, kH = 384;

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
// Blue is the one nonzero channel, so the red of a pixel tells how much of a red-bearing colour
// was blended in. 64 / 255 reads back as exactly 64, which lets the tests compare against it with
// ==.
constexpr Rgb kBackground{0, 0, 64};

// Two colours are near when no single channel differs by more than tol. Blends need the slack:
// half of 255 is 127.5, which may read back as 127 or 128.
bool near(const Rgb& a, const Rgb& b, int tol = 3) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// A frame read back; pixel coordinates have their origin at the bottom left, like Screen.
struct Shot {
  std::vector<std::uint8_t> rgba;
  Rgb at(int x, int y) const {
    // The buffer starts with the top row while y counts from the bottom, hence the flip: at(5, 5)
    // reads row 378, pixel 378 * 683 + 5 = 258179. x must lie in [0, kW) and y in [0, kH).
    const std::size_t i = (static_cast<std::size_t>(kH - 1 - y) * kW + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  // Pixels of the region [x0, x1) x [y0, y1) that are not the background.
  int inked(int x0, int y0, int x1, int y1) const {
    // The comparison is exact, so even the faintest antialiased edge pixel counts as ink.
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += at(x, y) == kBackground ? 0 : 1;
    return n;
  }
};

// The window is opened once for the suite, while googletest builds a new fixture, and with it a
// new engine, renderer and canvas, for each test. A test builds its objects, calls render() and
// checks the pixels of the returned Shot and the counters that the draw left in ui.stats().
class UIRendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    window_ = new Window;
    if (!window_->open("ui renderer test", kW, kH, error_, false)) {
      // SetUp takes a null window_ as the sign to skip, so a window that failed to open is not
      // kept. error_ holds the reason for the skip message.
      delete window_;
      window_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }

  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no OpenGL context: " << error_;
    if (window_->drawableWidth() != kW || window_->drawableHeight() != kH)
      GTEST_SKIP() << "the display gave a " << window_->drawableWidth() << " x " << window_->drawableHeight()
                   << " drawable";
    Log::setConsole(false);
    // TearDown and several tests search the log, so messages left by an earlier test have to go
    // first.
    Log::clear();
    // The same size as the drawable. The 0.5 canvas scale, and so every pixel position worked out
    // below, depends on it.
    Screen::setSize(kW, kH);
    EventSystem::current();
    ASSERT_TRUE(ui.init());
  }
  void TearDown() override {
    // googletest runs TearDown even when SetUp skipped the test, and then nothing was drawn that
    // could have raised an error.
    if (!IsSkipped()) {
      EXPECT_FALSE(Log::contains("OpenGL:")) << "the UI pass raised a GL error";
    }
  }

  // One engine frame, then the UI over a cleared background.
  Shot render() {
    // Each call moves the engine on by a sixtieth of a second, so pending input, layout and
    // blinking advance between two shots, before the drawing starts.
    e.step(1.0f / 60.0f);
    glViewport(0, 0, kW, kH);
    // glClear honours the scissor box. If a masked draw left the test enabled, the clear would
    // spare the rest of the previous frame and its pixels would count as ink.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(kBackground.r / 255.0f, kBackground.g / 255.0f, kBackground.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.draw(kW, kH);
    return {window_->readPixels()};
  }

  Canvas* canvas() {
    // Created on first use, so a test that does not ask for root() runs without a screen canvas,
    // as the indicator test does.
    if (!canvas_) canvas_ = GameObject::create("Canvas")->addComponent<Canvas>();
    return canvas_;
  }
  Transform* root() { return canvas()->transform(); }

  // A widget laid out in canvas units; by default centred on its parent.
  static GameObject* widget(Transform* parent, Vec2 size, Vec2 pos = Vec2(0.0f), Vec2 amin = Vec2(0.5f),
                            Vec2 amax = Vec2(0.5f), const std::string& name = "Widget") {
    GameObject* g = GameObject::create(name, parent);
    // The size is added to the span between the anchors. With both anchors at 0.5 it is the whole
    // size; with anchors at 0 and 1 a zero size fills the parent.
    RectTransform::of(g)->set(amin, amax, Vec2(0.5f), size, pos);
    return g;
  }
  static Image* image(Transform* parent, const Color& c, Vec2 size, Vec2 pos = Vec2(0.0f),
                      Vec2 amin = Vec2(0.5f), Vec2 amax = Vec2(0.5f)) {
    Image* i = widget(parent, size, pos, amin, amax, "Image")->addComponent<Image>();
    i->setColor(c);
    return i;
  }
  static Text* label(Transform* parent, const std::string& s, const Color& c, int fontSize, Vec2 size,
                     Vec2 pos = Vec2(0.0f), Vec2 amin = Vec2(0.5f), Vec2 amax = Vec2(0.5f)) {
    Text* t = widget(parent, size, pos, amin, amax, "Text")->addComponent<Text>();
    t->setText(s);
    t->setColor(c);
    t->setFontSize(fontSize);
    t->setAlignment(TextAnchor::MiddleCenter);
    return t;
  }
  static Font& font() {
    Font* f = Font::shared();
    // googletest reports the exception as a failure of the running test, which is easier to read
    // than a crash on a null font.
    if (!f) throw std::runtime_error("no font");
    return *f;
  }

  static Window* window_;
  static std::string error_;
  // Members are destroyed in reverse order, so the renderer goes before the engine, and both go
  // before TearDownTestSuite closes the window that owns the GL context.
  Engine e;
  UIRenderer ui;
  Canvas* canvas_ = nullptr;
};

Window* UIRendererTest::window_ = nullptr;
std::string UIRendererTest::error_;

TEST_F(UIRendererTest, RedHalfAndAMixedScriptLabelInItsColour) {
  ASSERT_NE(Font::shared(), nullptr);
  ASSERT_TRUE(font().hasGlyph(U'经')) << "the default font covers Chinese";
  // The anchors span (0, 0) to (0.5, 1), so the right edge falls at 341.5 pixels. The samples keep
  // clear of it: 335 is inside, 345 outside.
  image(root(), Color{1, 0, 0, 1}, Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(0.5f, 1.0f));
  const Color gold = Color::fromBytes(255, 217, 0);
  label(root(), "经典竞赛 Play", gold, 64, Vec2(0.0f), Vec2(0.0f), Vec2(0.5f, 0.0f), Vec2(1.0f));
  const Shot s = render();

  for (const auto& [x, y] : {std::pair{5, 5}, {100, 192}, {335, 380}})
    EXPECT_EQ(s.at(x, y), (Rgb{255, 0, 0}));
  EXPECT_EQ(s.at(345, 5), kBackground) << "the red half ends at the middle";

  // The label's ink: every inked pixel is the background blended towards the text colour.
  int minX = kW, maxX = -1, minY = kH, maxY = -1, full = 0, inked = 0;
  // Columns start at 342, just past the one that the edge of the red half cuts through.
  for (int y = 0; y < kH; ++y)
    for (int x = 342; x < kW; ++x) {
      const Rgb c = s.at(x, y);
      if (c == kBackground) continue;
      ++inked;
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
      // Red runs from 0 in the background to 255 in the text, so it gives the coverage directly. A
      // red of 128 means t = 0.502, which calls for green 109 and blue 32.
      const float t = c.r / 255.0f;
      ASSERT_TRUE(near(
          c, Rgb{c.r, static_cast<int>(std::lround(217 * t)), static_cast<int>(std::lround(64 * (1 - t)))}))
          << c << " at " << x << ", " << y << " is not a blend of the background and the text colour";
      full += c == Rgb{255, 217, 0} ? 1 : 0;
    }
  EXPECT_GT(inked, 400);
  EXPECT_GT(full, 100) << "glyph interiors are the text colour itself";
  // 64 canvas units are 32 pixels here: the whole line, CJK and Latin, is drawn at that size, centred.
  TextStyle style;
  style.pixelSize = 32;
  // The same string is measured at the pixel size expected on screen, in a box wide enough that
  // the line does not wrap.
  const float lineWidth = layoutText(font(), "经典竞赛 Play", style, 1000, 100).width;
  EXPECT_NEAR(maxX - minX + 1, lineWidth, 6.0f);
  // The right half runs from 341.5 to 683, so its middle is at about 512.
  EXPECT_NEAR((minX + maxX) / 2.0f, 512.0f, 3.0f);
  EXPECT_NEAR((minY + maxY) / 2.0f, 192.0f, 6.0f);
  // One line of 32-pixel text fits in 40 rows; a wrapped second line would not.
  EXPECT_LE(maxY - minY + 1, 40);
  EXPECT_EQ(ui.stats().drawCalls, 1) << "an image and a label share one draw";
  EXPECT_EQ(ui.stats().graphics, 2);
}

TEST_F(UIRendererTest, FilledImagesCoverTheirFillAmount) {
  struct Case {
    const char* name;
    Image::FillMethod method;
    int origin;
    float amount;
    // For the radial case a quarter turn about the centre, starting at the top, sweeps exactly one
    // quadrant, so amount and covered area agree there too.
    float fraction;            // of the rectangle covered
    std::vector<Vec2> inside;  // fractions of the rectangle that are drawn
    std::vector<Vec2> outside;
  };
  const Case cases[] = {
      {"horizontal from the left",
       Image::FillMethod::Horizontal,
       Image::kOriginLeft,
       0.5f,
       0.5f,
       {{0.25f, 0.5f}},
       {{0.75f, 0.5f}}},
      {"horizontal from the right",
       Image::FillMethod::Horizontal,
       Image::kOriginRight,
       0.5f,
       0.5f,
       {{0.75f, 0.5f}},
       {{0.25f, 0.5f}}},
      {"vertical from the bottom",
       Image::FillMethod::Vertical,
       Image::kOriginBottom,
       0.3f,
       0.3f,
       {{0.5f, 0.15f}},
       {{0.5f, 0.5f}}},
      {"a radial quarter from the top, clockwise",
       Image::FillMethod::Radial360,
       Image::kRadialTop,
       0.25f,
       0.25f,
       {{0.75f, 0.75f}},
       {{0.25f, 0.75f}, {0.75f, 0.25f}, {0.25f, 0.25f}}},
  };
  // 400 x 200 units: pixels 241.5..441.5 by 142..242.
  Image* img = image(root(), Color{0, 1, 0, 1}, Vec2(400, 200));
  img->setType(Image::Type::Filled);
  // One image serves all the cases, so a change of method, origin or amount also has to reach the
  // next frame.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    img->setFillMethod(c.method);
    img->setFillOrigin(c.origin);
    img->setFillAmount(c.amount);
    const Shot s = render();
    // Maps a fraction of the rectangle to a pixel, counted from the bottom left: (0.25, 0.5)
    // becomes 241.5 + 50 and 142 + 50, which truncates to (291, 192).
    auto px = [](Vec2 f) {
      return std::pair{static_cast<int>(241.5f + f.x * 200), static_cast<int>(142 + f.y * 100)};
    };
    for (Vec2 f : c.inside)
      EXPECT_EQ(s.at(px(f).first, px(f).second), (Rgb{0, 255, 0})) << f.x << ", " << f.y;
    for (Vec2 f : c.outside) EXPECT_EQ(s.at(px(f).first, px(f).second), kBackground) << f.x << ", " << f.y;
    // The counted region is larger than the rectangle, so ink that spills outside it also shows
    // up. The tolerance of 0.015 is 300 of the 20000 pixels, enough for the columns cut in half at
    // 241.5 and 441.5.
    EXPECT_NEAR(s.inked(230, 130, 460, 260) / (200.0f * 100.0f), c.fraction, 0.015f);
  }
}

TEST_F(UIRendererTest, CanvasGroupAlphaFadesItsWholeSubtree) {
  GameObject* panel = widget(root(), Vec2(600, 300));
  CanvasGroup* group = panel->addComponent<CanvasGroup>();
  image(panel->transform(), Color::white, Vec2(600, 300));
  label(panel->transform(), "Play", Color::black, 40, Vec2(600, 300));

  // At zero alpha the graphics are expected to be left out of the draw altogether, not drawn
  // transparently, which is why the counters must be zero as well as the ink.
  group->setAlpha(0.0f);
  const Shot hidden = render();
  EXPECT_EQ(hidden.inked(0, 0, kW, kH), 0);
  EXPECT_EQ(ui.stats().drawCalls, 0);
  EXPECT_EQ(ui.stats().graphics, 0);

  group->setAlpha(0.5f);
  const Shot faded = render();
  // Half white over the background gives 127.5, 127.5 and (255 + 64) / 2 = 159.5. The panel covers
  // 191.5..491.5 by 117..267, so (200, 120) is in its corner, well away from the label.
  EXPECT_TRUE(near(faded.at(200, 120), Rgb{128, 128, 160}, 2)) << faded.at(200, 120);
}

TEST_F(UIRendererTest, StrayControlCharactersDrawNothingExtra) {
  Text* t = label(root(), "Play", Color::white, 60, Vec2(800, 200));
  const Shot plain = render();
  ASSERT_GT(plain.inked(0, 0, kW, kH), 100);
  // The characters sit inside, after and before the word. The line is centred, so any width given
  // to one of them would shift the letters and break the byte-for-byte comparison.
  for (const char* s : {"Pl\ray", "Play\r", "\rPlay", "P\tlay"}) {
    t->setText(s);
    EXPECT_TRUE(render().rgba == plain.rgba) << "with a control character in \"" << s << "\"";
  }
  t->setText("");
  EXPECT_EQ(render().inked(0, 0, kW, kH), 0) << "empty text draws nothing";
}

TEST_F(UIRendererTest, AnOutlineRingsTheGlyphsInItsOwnColour) {
  Text* t = label(root(), "Play", Color::white, 60, Vec2(800, 200));
  const Shot plain = render();
  auto count = [](const Shot& s, auto pred) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += pred(s.at(x, y)) ? 1 : 0;
    return n;
  };
  // The background has blue 64 and its blends with white are brighter still, so neither can pass
  // for black. The zero count on the plain label confirms it before the outline is added.
  auto black = [](const Rgb& c) { return c.r < 8 && c.g < 8 && c.b < 8; };
  auto white = [](const Rgb& c) { return c.r > 247 && c.g > 247 && c.b > 247; };
  EXPECT_EQ(count(plain, black), 0);
  t->setOutline(Color::black, 2.0f);
  const Shot ringed = render();
  EXPECT_GT(count(ringed, black), 100) << "a black ring round the white letters";
  // A third is a loose floor: it fails if the ring is painted over the letters, but leaves room
  // for edge pixels that now blend with black.
  EXPECT_GT(count(ringed, white), count(plain, white) / 3) << "the letters themselves stay on top";
  EXPECT_GT(ringed.inked(0, 0, kW, kH), plain.inked(0, 0, kW, kH));
}

TEST_F(UIRendererTest, OffScreenIndicatorArrowSitsAtTheEdgePointingOut) {
  auto* ind = GameObject::create("Indicators")->addComponent<OffScreenIndicator>();
  ind->setStyleColors({Color{1, 0, 1, 1}});
  // Margin and size are screen pixels here, not canvas units: the arrow is centred at 683 - 40 =
  // 643 and spans 24 pixels to either side, from 619 to 667.
  ind->setEdgeMargin(40);
  ind->setArrowSize(48);
  // A camera on the x axis: viewport x grows with world x, y with world y, depth is z.
  ind->setProjection([](const Vec3& w) { return Vec3(0.5f + w.x / 20.0f, 0.5f + w.y / 20.0f, w.z); });
  GameObject* target = GameObject::create("hole");
  // The projection gives viewport x = 0.5 + 30 / 20 = 2.0 and y = 0.5, so the target is off to the
  // right at mid height and the arrow stays on row 192.
  target->transform()->setPosition(Vec3(30, 0, 5));  // far to the right
  ind->add(target->transform(), 0);

  const Shot s = render();
  EXPECT_EQ(ui.stats().arrows, 1);
  // The arrow is centred at (683 - 40, 192), its tip 24 pixels further right.
  EXPECT_EQ(s.at(643, 192), (Rgb{255, 0, 255}));
  EXPECT_EQ(s.at(662, 192), (Rgb{255, 0, 255}));
  EXPECT_EQ(s.at(625, 209), (Rgb{255, 0, 255})) << "the base is wide";
  EXPECT_EQ(s.at(660, 210), kBackground) << "and the tip narrow";
  EXPECT_EQ(s.inked(0, 0, 600, kH), 0) << "nothing but the arrow";

  // Now the projection gives (0.6, 0.55) with a positive depth, which is inside the view.
  target->transform()->setPosition(Vec3(2, 1, 5));  // in view: no arrow
  EXPECT_EQ(render().inked(0, 0, kW, kH), 0);
  EXPECT_EQ(ui.stats().arrows, 0);
}

TEST_F(UIRendererTest, MasksClipCarouselCellsByScissor) {
  // A 600 x 300 viewport (300 x 150 pixels) of 400-wide cells, 440 apart.
  GameObject* viewport = widget(root(), Vec2(600, 300));
  viewport->addComponent<Image>()->setColor(Color::clear);
  viewport->addComponent<RectMask>();
  auto* list = viewport->addComponent<CarouselList>();
  list->setCellSize(Vec2(400, 300));
  list->setSpacing(40);
  // The builder sets neither size nor position; the list places its cells from the cell size and
  // spacing given above.
  list->setCellBuilder([](Transform* content, int i) {
    GameObject* cell = GameObject::create("cell" + std::to_string(i), content);
    cell->addComponent<Image>()->setColor(i == 0 ? Color{0, 1, 0, 1} : Color{1, 1, 0, 1});
    return cell;
  });
  list->setItemCount(3);
  const Shot s = render();
  EXPECT_EQ(s.at(341, 192), (Rgb{0, 255, 0})) << "the selected cell in the middle";
  // The second cell starts at 341.5 + 220 - 100 = 461.5 and the viewport ends at 491.5, so a strip
  // of 30 pixels remains and 476 is near its middle. 541 would be inside the cell if it were not
  // clipped.
  EXPECT_EQ(s.at(476, 192), (Rgb{255, 255, 0})) << "the next cell where the viewport still shows it";
  EXPECT_EQ(s.at(541, 192), kBackground) << "and cut off at the viewport's edge";
  // The viewport covers 191.5..491.5 by 117..267. The bounds leave a pixel or two for partly
  // covered edges.
  EXPECT_EQ(s.inked(0, 0, 190, kH) + s.inked(494, 0, kW, kH), 0);
  EXPECT_EQ(s.inked(0, 269, kW, kH) + s.inked(0, 0, kW, 116), 0);
  EXPECT_EQ(ui.stats().drawCalls, 1) << "one mask, one scissor, one draw";

  // The very next frame must already show the list settled on cell 1. Cell 0 has then moved left
  // to 21.5..221.5, so column 200 shows the part of it inside the viewport.
  list->select(1, false);
  const Shot next = render();
  EXPECT_EQ(next.at(341, 192), (Rgb{255, 255, 0}));
  EXPECT_EQ(next.at(200, 192), (Rgb{0, 255, 0}));
}

TEST_F(UIRendererTest, ButtonStateTintsItsGraphic) {
  Image* img = image(root(), Color::white, Vec2(200, 100));
  Button* b = img->gameObject()->addComponent<Button>();
  ColorBlock colors;
  // After the release the pointer still rests on the button. A white highlight keeps that state
  // from tinting the picture, so the test can ask for pure white again.
  colors.highlighted = Color::white;
  colors.pressed = Color{0.5f, 0.5f, 0.5f, 1};
  colors.disabled = Color{0.5f, 0.0f, 0.0f, 1};
  b->setColors(colors);
  EXPECT_EQ(render().at(341, 192), (Rgb{255, 255, 255}));
  // The press is queued here and takes effect in the engine step inside the next render(), so
  // state and colour are checked on the same frame.
  SimulatedInput::press(341, 192);
  EXPECT_TRUE(near(render().at(341, 192), Rgb{128, 128, 128}, 1));
  SimulatedInput::release(341, 192);
  EXPECT_EQ(render().at(341, 192), (Rgb{255, 255, 255}));
  b->setInteractable(false);
  EXPECT_TRUE(near(render().at(341, 192), Rgb{128, 0, 0}, 1));
}

TEST_F(UIRendererTest, SliderShowsBackgroundFillAndHandle) {
  // 400 x 40 units: pixels 241.5..441.5 wide, 182..202 high.
  GameObject* g = widget(root(), Vec2(400, 40));
  g->addComponent<Image>()->setColor(Color{0.5f, 0.5f, 0.5f, 1});
  Slider* slider = g->addComponent<Slider>();
  GameObject* area = widget(g->transform(), Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(1.0f), "Fill Area");
  Image* fill = image(area->transform(), Color{0, 1, 0, 1}, Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(1.0f));
  GameObject* slide = widget(g->transform(), Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(1.0f), "Handle Area");
  Image* handle = image(slide->transform(), Color::white, Vec2(10, 60));
  slider->setFillRect(fill->rectTransform());
  slider->setHandleRect(handle->rectTransform());
  // A quarter of the 200-pixel track is 50, so the fill ends and the handle is centred at 291.5.
  // The handle is 5 pixels wide, from 289 to 294, which leaves 260 to the fill alone.
  slider->setValue(0.25f);
  const Shot s = render();
  EXPECT_EQ(s.at(260, 192), (Rgb{0, 255, 0})) << "filled up to a quarter";
  EXPECT_EQ(s.at(400, 192), (Rgb{128, 128, 128})) << "the track beyond";
  EXPECT_EQ(s.at(292, 192), (Rgb{255, 255, 255})) << "the handle at a quarter";
  // The track ends at row 202, so white at 205 can come from nothing but the handle.
  EXPECT_EQ(s.at(292, 205), (Rgb{255, 255, 255})) << "taller than the track";
  slider->setValue(1.0f);
  EXPECT_EQ(render().at(400, 192), (Rgb{0, 255, 0}));
}

TEST_F(UIRendererTest, ToggleDrawsItsCheckMarkOnlyWhileOn) {
  Image* box = image(root(), Color{0.5f, 0.5f, 0.5f, 1}, Vec2(60, 60));
  Toggle* toggle = box->gameObject()->addComponent<Toggle>();
  Image* check = image(box->transform(), Color::black, Vec2(40, 40));
  toggle->setGraphic(check);
  EXPECT_EQ(render().at(341, 192), (Rgb{128, 128, 128}));
  toggle->setIsOn(true);
  const Shot on = render();
  EXPECT_EQ(on.at(341, 192), (Rgb{0, 0, 0}));
  // The box spans 326.5..356.5 and the mark 331.5..351.5, so column 328 lies in the border between
  // them.
  EXPECT_EQ(on.at(341 - 13, 192), (Rgb{128, 128, 128})) << "the box shows around the mark";
}

class InputFieldDrawing : public UIRendererTest {
 protected:
  void SetUp() override {
    UIRendererTest::SetUp();
    // GTEST_SKIP in the base SetUp returns from that function alone. Without this check the
    // widgets would be built for a test that is not going to run.
    if (IsSkipped()) return;
    // 600 x 80 units: pixels 191.5..491.5 by 172..212; text 40 units = 20 pixels, left aligned.
    Image* bg = image(root(), Color::white, Vec2(600, 80));
    field = bg->gameObject()->addComponent<InputField>();
    text = label(bg->transform(), "", Color::black, 40, Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(1.0f));
    text->setAlignment(TextAnchor::MiddleLeft);
    field->setTextComponent(text);
    field->setText("AB");
  }
  // Pixels of the field's text band in the highlight colour blended over white.
  static int highlighted(const Shot& s) {
    int n = 0;
    for (int y = 172; y < 212; ++y)
      for (int x = 192; x < 491; ++x) n += near(s.at(x, y), Rgb{190, 219, 255}, 4) ? 1 : 0;
    return n;
  }
  InputField* field = nullptr;
  Text* text = nullptr;
};

TEST_F(InputFieldDrawing, SelectionIsHighlightedBehindTheText) {
  const Shot idle = render();
  EXPECT_EQ(highlighted(idle), 0);
  ASSERT_TRUE(field->activate());  // selects everything
  const Shot selected = render();
  // Advances are taken at 20 pixels, the size of the 40-unit text on screen. The count must then
  // exceed ten full rows of that width.
  const float width = font().glyph(U'A', 20).advance + font().glyph(U'B', 20).advance;
  EXPECT_GT(highlighted(selected), static_cast<int>(width * 10)) << "a band as wide as the text";
  EXPECT_EQ(selected.at(192 + static_cast<int>(width) + 3, 192), (Rgb{255, 255, 255})) << "and no wider";
  // Placing the caret collapses the selection, so the band has to vanish although the field keeps
  // its focus.
  field->setCaretPosition(2);
  EXPECT_EQ(highlighted(render()), 0);
}

TEST_F(InputFieldDrawing, CaretBlinksAtTheCaretPosition) {
  ASSERT_TRUE(field->activate());
  field->setCaretPosition(2);
  const Shot on = render();
  // Together with the sixtieth of a second stepped by render(), this puts the two shots a little
  // over 0.6 s apart.
  e.step(0.3f);
  e.step(0.3f);
  const Shot off = render();  // 0.6 s on: the caret's hidden half
  const int expectX =
      192 + static_cast<int>(std::lround(font().glyph(U'A', 20).advance + font().glyph(U'B', 20).advance));
  int changed = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Nothing else on screen changes between the two shots, so the differing pixels are exactly
      // the caret and no knowledge of its drawing is needed.
      if (on.at(x, y) == off.at(x, y)) continue;
      ++changed;
      EXPECT_NEAR(x, expectX, 1) << "only the caret differs";
      EXPECT_EQ(on.at(x, y), (Rgb{0, 0, 0})) << "in the text colour";
    }
  EXPECT_GE(changed, 15) << "a line-high caret";
  // Allows a caret up to two columns wide and 30 rows high.
  EXPECT_LE(changed, 2 * 30);

  // An empty focused field still shows where typing would go: at its left edge.
  field->setText("");
  // The previous shot had the caret hidden and this one comes a sixtieth of a second later, so a
  // change of text must make the caret visible at once.
  const Shot empty = render();
  int black = 0, blackNearEdge = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (empty.at(x, y) == Rgb{0, 0, 0}) {
        ++black;
        // The field's left edge is at 191.5. With no text left, black pixels anywhere else would
        // mean a misplaced caret.
        blackNearEdge += x >= 191 && x <= 193 ? 1 : 0;
      }
  EXPECT_GE(black, 15);
  EXPECT_EQ(blackNearEdge, black);
}

TEST_F(UIRendererTest, SpritesComeFromTheTextureLibraryRightSideUp) {
  // Two rows, top first: red over blue.
  auto& lib = e.system<TextureLibrary>();
  // One pixel wide and two high, four bytes a pixel. Stretched to 100 x 100 pixels around (241.5,
  // 192), the red row must land above 192 and the blue one below.
  ASSERT_TRUE(lib.add("flag", 1, 2, {255, 0, 0, 255, 0, 0, 255, 255}, false, false));
  ASSERT_TRUE(lib.add("green", 1, 1, {0, 255, 0, 255}, false, false));
  Image* flag = image(root(), Color::white, Vec2(200, 200), Vec2(-200, 0));
  flag->setSprite("flag");
  label(root(), "Hi", Color::white, 40, Vec2(200, 100));
  image(root(), Color::white, Vec2(200, 200), Vec2(200, 0))->setSprite("green");
  Image* missing = image(root(), Color{1, 1, 0, 1}, Vec2(100, 100), Vec2(0, -250));
  missing->setSprite("nope");
  const Shot s = render();
  EXPECT_EQ(s.at(241, 230), (Rgb{255, 0, 0}));
  EXPECT_EQ(s.at(241, 150), (Rgb{0, 0, 255}));
  EXPECT_EQ(s.at(441, 192), (Rgb{0, 255, 0}));
  EXPECT_EQ(s.at(341, 67), (Rgb{255, 255, 0})) << "a missing sprite draws the plain colour";
  EXPECT_TRUE(Log::contains("no sprite named 'nope'"));
  // Four graphics end up in two draws: the flag with the text, then the green sprite with the
  // plain rectangle, which needs no picture of its own.
  EXPECT_EQ(ui.stats().drawCalls, 2)
      << "the text joins the first sprite's draw; the second sprite needs its own";

  // Replacing the picture reaches the screen.
  ASSERT_TRUE(lib.add("green", 1, 1, {255, 255, 255, 255}, false, false));
  EXPECT_EQ(render().at(441, 192), (Rgb{255, 255, 255}));
}

TEST_F(UIRendererTest, WorldCanvasesAndLabelsGoThroughTheMainCamera) {
  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->addComponent<Camera>();  // at the origin, looking along +z, 60 degrees tall

  GameObject* board = GameObject::create("Board");
  board->transform()->setPosition(Vec3(-4, 0, 10));
  Canvas* world = board->addComponent<Canvas>();
  world->setRenderMode(Canvas::RenderMode::WorldSpace);
  // A world canvas is measured in world units, without the 0.5 screen scale. Centred at x = -4,
  // the board spans -5..-3 across and -1..1 in height.
  RectTransform::of(board)->setSizeDelta(Vec2(2, 2));
  image(board->transform(), Color{1, 0, 0, 1}, Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(1.0f));

  auto* name = GameObject::create("Name")->addComponent<WorldLabel>();
  name->setText("Hi");
  name->setColor(Color{0, 1, 0, 1});
  name->setSize(1.0f);
  name->transform()->setPosition(Vec3(0, -3, 10));
  // Dividing by its negative depth would still put this point in the middle of the screen, so it
  // has to be rejected for lying behind the camera.
  auto* behind = GameObject::create("Behind")->addComponent<WorldLabel>();
  behind->setText("Hidden");
  behind->transform()->setPosition(Vec3(0, 0, -10));

  const Shot s = render();
  // 10 units ahead the view is 11.55 units tall: 33.3 pixels a unit.
  const float ppu = kH / (2.0f * 10.0f * std::tan(glm::radians(30.0f)));
  EXPECT_EQ(s.at(static_cast<int>(341.5f - 4 * ppu), 192), (Rgb{255, 0, 0}));
  // Samples 3 pixels inside the top left corner: at 33.26 pixels a unit the board's left edge is
  // at 175.2 and its top at 225.3, which gives the point (178, 222).
  EXPECT_EQ(s.at(static_cast<int>(341.5f - 5 * ppu) + 3, 192 + static_cast<int>(ppu) - 3), (Rgb{255, 0, 0}));
  EXPECT_EQ(s.at(static_cast<int>(341.5f - 3 * ppu) + 3, 192), kBackground) << "the board is 2 units wide";

  // 3 units below the middle is 192 - 99.8, so the label is looked for in the 40 rows around 92.
  // At size 1 it is about 33 pixels tall.
  const int labelY = static_cast<int>(192 - 3 * ppu);
  int green = 0;
  for (int y = labelY - 20; y < labelY + 20; ++y)
    for (int x = 300; x < 383; ++x) {
      const Rgb c = s.at(x, y);
      // Green above 128 picks pixels that are more than half covered, and zero red keeps the board
      // out of the count.
      green += c.g > 128 && c.r == 0 ? 1 : 0;
    }
  EXPECT_GT(green, 40) << "the label, centred on its position";
  EXPECT_EQ(s.inked(400, 0, kW, kH) + s.inked(0, 230, kW, kH), 0) << "nothing else";
  EXPECT_EQ(ui.stats().labels, 1) << "the label behind the camera is not drawn";
}

// Distinct ideographs, so every one needs its own atlas slot.
std::string ideographs(int first, int count) {
  std::string s;
  for (int i = 0; i < count; ++i)
    s += Utf8::encode(std::u32string(1, static_cast<char32_t>(0x4E00 + first + i)));
  return s;
}

TEST_F(UIRendererTest, AGlyphAtlasEmptiedMidFrameLeavesNoStaleGlyphs) {
  // 200-pixel glyphs: a few dozen fill the atlas. The second text overflows it part way through its
  // layout, so the font starts the atlas over; the glyphs placed before that must not show.
  Text* t = label(root(), ideographs(3000, 20), Color::white, 400, Vec2(1366, 768));
  // About three 200-pixel glyphs fit in a row of 683, so 20 of them need some seven rows, far more
  // than the 384 pixels of height. Overflow keeps the rows beyond the box, so their glyphs are
  // requested as well.
  t->setVerticalOverflow(VerticalWrapMode::Overflow);
  render();
  const float fillBefore = font().atlas().fill();
  t->setText(ideographs(3100, 12));
  const Shot first = render();
  // Adding glyphs can only raise the fill, so a lower value proves that the atlas was emptied
  // during the frame just drawn. Without this the comparison below would test nothing.
  ASSERT_LT(font().atlas().fill(), fillBefore) << "the atlas was started over";
  const Shot again = render();
  EXPECT_GT(first.inked(0, 0, kW, kH), 2000);
  EXPECT_TRUE(first.rgba == again.rgba) << "the frame that overflowed the atlas shows the same glyphs";
  // Must stay ahead of the next step, which provokes this very message; the log is not cleared in
  // between.
  EXPECT_FALSE(Log::contains("does not fit in the glyph atlas"));

  t->setText(ideographs(3200, 60));  // more than the atlas holds in one frame
  render();
  EXPECT_TRUE(Log::contains("does not fit in the glyph atlas"));
}

TEST_F(UIRendererTest, TwoHundredWidgetsInOneDraw) {
  // A 20 x 10 grid of buttons, each an image with a label.
  for (int i = 0; i < 200; ++i) {
    // Column and row come from i % 20 and i / 20. The centres run from (-600, -330) to (597, 300),
    // which keeps all the buttons on the canvas, and the 63 x 70 pitch leaves gaps between them.
    const Vec2 pos(-600 + (i % 20) * 63.0f, -330 + (i / 20) * 70.0f);
    Image* bg = image(root(), Color{0.2f, 0.4f, 0.8f, 1}, Vec2(58, 60), pos);
    bg->gameObject()->addComponent<Button>();
    label(bg->transform(), "B" + std::to_string(i), Color::white, 22, Vec2(0.0f), Vec2(0.0f), Vec2(0.0f),
          Vec2(1.0f));
  }
  render();  // warms the atlas
  const int frames = 30;
  double total = 0.0;
  for (int i = 0; i < frames; ++i) {
    e.step(1.0f / 60.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The engine step stays outside the measured span, so the figure is the cost of the UI pass
    // and not of layout or scripts.
    const auto t0 = std::chrono::steady_clock::now();
    ui.draw(kW, kH);
    // GL commands run asynchronously; without waiting here the clock would stop before the GPU had
    // finished.
    glFinish();
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  const double ms = total / frames;
  std::cout << "[ui] 200 buttons (400 graphics): " << ui.stats().drawCalls << " draw call(s), "
            << ui.stats().triangles << " triangles, " << ms << " ms a frame\n";
  // The time is put in the test report but not asserted, since it depends on the machine. The
  // counters below are what can fail.
  RecordProperty("ui_frame_ms", std::to_string(ms));
  EXPECT_EQ(ui.stats().graphics, 400);
  EXPECT_EQ(ui.stats().drawCalls, 1);
  EXPECT_EQ(ui.stats().atlasUploads, 0) << "no new glyphs once warm: the atlas is not sent again";
}

}  // namespace
