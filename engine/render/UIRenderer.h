#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/render/GLDynamicBuffer.h"
#include "engine/render/GLShader.h"
#include "engine/render/GLTexture.h"
#include "engine/render/UIBatcher.h"
#include "engine/render/UIGeometry.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Font;

namespace ui {
class Image;
class InputField;
class OffScreenIndicator;
class Text;
class WorldLabel;
}  // namespace ui

// Draws the widgets of engine/ui with OpenGL, as an overlay after the 3D scene. Register draw() as an
// overlay pass of the GLRenderer (or call it after anything else that draws the frame).
//
// Order, later on top: world-space canvases in canvas order, then world labels from far to near (both
// through the main camera's view-projection, without depth test, so names stay readable over the
// scene), then off-screen indicator arrows that belong to no canvas, then the overlay canvases in draw
// order, each followed by the arrows of indicators placed under it.
//
// What each graphic draws: an Image its fill polygon (the whole rectangle unless Filled) in its colour,
// times its sprite (from the TextureLibrary by name, or a GL texture id the caller owns); a Text its
// glyphs from the font's atlas, laid out at the canvas's pixel scale so it is crisp at any window
// size (a Truncate text keeps at least its first line); any other Graphic its rectangle in its colour.
// Colours are colour x tint (the selectable state) with the canvas groups' alpha. A RectMask clips by
// scissor on overlay canvases and by cutting the geometry on world-space ones. An input field's text is
// one line; the focused field gets its selection highlight under its text and a blinking caret over
// it. Sliced images draw as simple ones (sprites carry no borders). A raw texture id is sampled as GL
// stores it (first row at v = 0). A world label is its text centred on its position, lines `size`
// world units tall, turned like the camera when it faces the camera (else like its own object).
//
// Batching: one dynamic vertex buffer a frame; draws break only where a different sprite or glyph
// atlas is needed or the scissor changes (UIBatcher). stats() reports the last frame.
class UIRenderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int batches = 0;
    int triangles = 0;
    int graphics = 0;  // graphics with a visible colour, inside their masks
    int glyphs = 0;
    int arrows = 0;
    int labels = 0;
    int atlasUploads = 0;
  };

  // Half a blink: the caret shows this long, then hides this long, restarting on every caret move.
  static constexpr float kCaretBlinkSeconds = 0.53f;
  // A small glyph with ink, kept in every atlas to notice the atlas being emptied.
  static constexpr char32_t kProbeGlyph = U'#';
  static constexpr int kProbeSize = 10;

  UIRenderer();
  ~UIRenderer();
  UIRenderer(const UIRenderer&) = delete;
  UIRenderer& operator=(const UIRenderer&) = delete;

  // Needs a current OpenGL 3.3 core context; false (and a log line) without one or when the program
  // does not build. Calling it again after a success does nothing.
  bool init();
  bool ready() const { return ready_; }

  // Draws the current engine's UI into the bound framebuffer of width x height pixels. Layout happens
  // in Screen pixels; when the framebuffer has another size the UI is scaled to fill it.
  void draw(int width, int height);

  const Stats& stats() const { return stats_; }
  // The selection highlight of input fields (drawn with the field's canvas group alpha).
  const Color& selectionColor() const { return selectionColor_; }
  void setSelectionColor(const Color& c) { selectionColor_ = c; }

 private:
  struct GpuTexture {
    GLTexture texture;
    std::uint64_t version = 0;
  };
  struct FontAtlas {
    GLTexture texture;
    std::uint32_t version = 0;
  };
  // Where the geometry of one graphic goes: its local-to-world matrix, the projection of its canvas,
  // and how it is clipped.
  struct Target {
    Mat4 local{1.0f};
    Mat4 projection{1.0f};
    bool overlay = true;
    bool cpuClip = false;  // world space: cut geometry to clip (world x/y)
    ui::Rect clip;
    Vec2 snap{0.0f};  // world offset that puts text on whole pixels
    Mat4 clipFromLocal{1.0f};
    void finish();
  };
  struct Frame {
    int width = 0, height = 0;
    Vec2 screen{1.0f};
    float sx = 1.0f, sy = 1.0f;  // framebuffer pixels per Screen pixel
    Mat4 overlay{1.0f};
    bool hasCamera = false;
    Mat4 worldViewProjection{1.0f};
    Mat4 cameraProjection{1.0f};
    float cameraPixelHeight = 0.0f;
    Quat cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    ui::InputField* focused = nullptr;
  };

  bool build(Frame& f);
  void drawCanvas(Frame& f, ui::Canvas& canvas, const std::vector<ui::OffScreenIndicator*>& arrows);
  void drawItem(Frame& f, ui::Canvas& canvas, const ui::Canvas::Item& item);
  void drawImage(const Target& t, ui::Image& image, const ui::Rect& rect, const Color& color);
  void drawText(Frame& f, const Target& t, ui::Text& text, const ui::Rect& rect, const Color& color,
                float pixelScale, float alpha);
  void drawLabel(Frame& f, ui::WorldLabel& label);
  void drawArrows(ui::OffScreenIndicator& indicator, const Frame& f);
  void emit(const Target& t, UIBatcher::Mode mode, unsigned texture, const Vec2* local, const Vec2* uv,
            std::size_t n, const Color& color);
  void emitRect(const Target& t, const ui::Rect& r, const Color& color);
  void submit(const Frame& f);

  Font* fontFor(const std::string& name);
  // GL texture of a font's atlas, created on first use; uploaded in submit() when it changed.
  unsigned atlasFor(Font& font);
  // A sprite from the TextureLibrary; null (logged once per name) when it has none of that name.
  const GLTexture* sprite(const std::string& name);
  unsigned rawTexture(std::uint32_t id);
  // layoutText, noting when the font's atlas was emptied meanwhile (the frame's glyph slots are stale).
  TextLayoutResult layoutChecked(Font& font, std::string_view text, const TextStyle& style, float boxW,
                                 float boxH);
  bool caretVisible(const ui::InputField& field);

  bool ready_ = false;
  bool warnedNotReady_ = false;
  bool warnedNoFont_ = false;
  bool warnedNoCamera_ = false;
  bool warnedAtlasFull_ = false;
  bool atlasCleared_ = false;
  GLShader shader_;
  GLDynamicBuffer vertices_;
  unsigned vao_ = 0;
  GLTexture white_;
  UIBatcher batcher_;
  Stats stats_;
  Color selectionColor_{0.66f, 0.81f, 1.0f, 0.75f};

  std::unordered_map<std::string, GpuTexture> sprites_;
  std::unordered_set<std::string> missingSprites_;
  std::unordered_map<std::uint32_t, bool> rawChecked_;
  std::unordered_map<std::string, std::unique_ptr<Font>> fonts_;
  std::unordered_set<std::string> missingFonts_;
  std::unordered_map<Font*, FontAtlas> atlases_;
  std::vector<UIGeometry::Point> scratchPoints_;
  std::vector<Vec4> scratchClip_;
  std::vector<Vec2> scratchUv_;

  // Caret blink: restarts whenever the focused field, its caret or its text changes.
  const void* blinkField_ = nullptr;
  int blinkCaret_ = -1;
  int blinkAnchor_ = -1;
  std::string blinkText_;
  float blinkStart_ = 0.0f;
};

}  // namespace engine
