/*
 * Turns canvases, world labels and off-screen arrows into one vertex buffer per frame and draws it
 * with one shader program. init has to succeed with a GL context current before draw does
 * anything; draw then fills a Frame, lets build collect the triangles in the batcher and has
 * submit upload and draw them. Shapes of every kind pass through emit, which projects their local
 * points and, for clipped items on world canvases, cuts them on the CPU. Order of emission is
 * order on screen: world canvases, labels from far to near, arrows without a canvas, then overlay
 * canvases. Font, sprite and atlas caches outlive the frame.
 */
#include "engine/render/UIRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/GLContext.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/TextureLibrary.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/OffScreenIndicator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldLabel.h"

namespace engine {
namespace {

// Matches the C0 range, DEL and the C1 range. drawText gives these characters no advance and so no
// caret stop.
bool isControl(char32_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

// Pixel sizes of world labels move in steps, so a camera dolly does not rasterize every size between.
int quantizePixelSize(float px) {
  // A size of 30.4 uses step 2 and becomes 15 * 2 = 30; 50 uses step 4 and becomes 13 * 4 = 52.
  // drawLabel scales the result back to the exact world size, so the rounding changes sharpness,
  // not height.
  const float step = px <= 24.0f ? 1.0f : px <= 48.0f ? 2.0f : 4.0f;
  return std::clamp(static_cast<int>(std::lround(px / step) * static_cast<long>(step)), 4, 128);
}

Color times(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// The snap is a shift in screen units, so it goes between the local placement and the projection.
// Call this again after changing local, projection or snap, since emit reads the stored product
// when it does not clip on the CPU.
void UIRenderer::Target::finish() {
  clipFromLocal = projection * glm::translate(Mat4(1.0f), Vec3(snap, 0.0f)) * local;
}

UIRenderer::UIRenderer() = default;

UIRenderer::~UIRenderer() {
  // Deleting a GL object needs a current context, and vao_ is still 0 if init never got as far as
  // creating it.
  if (vao_ && GLContext::current()) glDeleteVertexArrays(1, &vao_);
}

bool UIRenderer::init() {
  if (ready_) return true;
  if (!GLContext::current()) {
    Log::error("UIRenderer: no OpenGL context is current; the UI will not be drawn");
    return false;
  }
  if (!shader_.build("ui", vertexShaderSource(ShaderProgram::UI), fragmentShaderSource(ShaderProgram::UI)))
    return false;
  // This single white texel is bound to a unit whenever a batch samples nothing there, and it
  // replaces a glyph atlas whose texture could not be created.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  if (!white_.create(1, 1, GLTextureFormat::RGBA8, white, {false, false, false})) return false;
  glGenVertexArrays(1, &vao_);
  // Set last, so a failed init can be tried again while a call after success returns at the top.
  ready_ = true;
  GLContext::checkErrors("UIRenderer::init");
  return true;
}

void UIRenderer::draw(int width, int height) {
  stats_ = {};
  if (!ready_ || !GLContext::current()) {
    if (!warnedNotReady_) Log::warning("UIRenderer: draw() before a successful init(); nothing is drawn");
    warnedNotReady_ = true;
    return;
  }
  if (width <= 0 || height <= 0 || !Engine::exists()) return;
  if (ui::EventSystem* es = ui::EventSystem::find()) es->refreshOverlays();

  Frame f;
  f.width = width;
  f.height = height;
  // At least 1 in each direction, because the scales and the overlay matrix divide by it.
  f.screen = glm::max(Screen::size(), Vec2(1.0f));
  f.sx = static_cast<float>(width) / f.screen.x;
  f.sy = static_cast<float>(height) / f.screen.y;
  f.overlay = Mat4(1.0f);
  // Maps Screen pixels to clip space: on a screen 800 wide, x = 600 becomes 600 * 2 / 800 - 1 =
  // 0.5.
  f.overlay[0][0] = 2.0f / f.screen.x;
  f.overlay[1][1] = 2.0f / f.screen.y;
  f.overlay[2][2] = 0.0f;  // overlay depth is irrelevant: no depth test, draw order decides
  f.overlay[3][0] = -1.0f;
  f.overlay[3][1] = -1.0f;

  Camera* cam = Camera::main();
  if (!cam) {
    const std::vector<Camera*> all = Camera::allCameras();
    if (!all.empty()) cam = all.front();
  }
  if (cam) {
    // The camera's projection fills its own rectangle; world UI is drawn over the whole target, so
    // clip space is squeezed into that rectangle.
    const ViewportRect r = cam->rect();
    // For a rectangle with x 0.5 and width 0.5 the scale is 0.5 and the offset 2 * 0.5 + 0.5 - 1 =
    // 0.5, so -1..1 lands on 0..1, the right half. The offset sits in the last column and is
    // multiplied by w, so it survives the perspective divide.
    Mat4 toRect(1.0f);
    toRect[0][0] = r.width;
    toRect[1][1] = r.height;
    toRect[3][0] = 2.0f * r.x + r.width - 1.0f;
    toRect[3][1] = 2.0f * r.y + r.height - 1.0f;
    f.hasCamera = true;
    f.cameraProjection = cam->projectionMatrix();
    f.worldViewProjection = toRect * cam->viewProjectionMatrix();
    f.cameraPixelHeight = r.height * static_cast<float>(height);
    f.cameraRotation = cam->transform()->rotation();
  }

  // Text layout can fill a glyph atlas so that the font clears it; quads laid out before that point
  // at stale slots, so the frame is built once more on the refilled atlas.
  if (!build(f) && !build(f) && !warnedAtlasFull_) {
    // Reached only when the second build emptied an atlas as well. There is no third try, and the
    // frame is submitted as it stands.
    Log::warning("UIRenderer: this frame's text does not fit in the glyph atlas; some glyphs are wrong");
    warnedAtlasFull_ = true;
  }
  submit(f);
}

bool UIRenderer::build(Frame& f) {
  batcher_.clear();
  // A second build starts from zero so nothing is counted twice, but the uploads atlasFor made in
  // the first one did happen and stay counted.
  const int uploads = stats_.atlasUploads;
  stats_ = {};
  stats_.atlasUploads = uploads;
  atlasCleared_ = false;
  Engine& engine = Engine::current();
  ui::EventSystem* es = ui::EventSystem::find();
  f.focused = es ? es->focusedField() : nullptr;
  // Forgetting the field makes the blink restart with a visible caret when the same field gets the
  // focus again.
  if (!f.focused) blinkField_ = nullptr;

  const std::vector<ui::Canvas*> canvases = es ? es->canvasesInDrawOrder() : std::vector<ui::Canvas*>{};
  std::vector<ui::OffScreenIndicator*> loose;
  // Arrows under an overlay canvas wait here until that canvas has drawn its items, so they lie on
  // top of them but below later canvases. Those with no canvas at all go to `loose`.
  std::unordered_map<ui::Canvas*, std::vector<ui::OffScreenIndicator*>> arrowsOf;
  for (ui::OffScreenIndicator* ind : engine.findObjectsOfType<ui::OffScreenIndicator>()) {
    if (!ind->isActiveAndEnabled() || ind->isDestroyRequested()) continue;
    ui::Canvas* root = ui::Canvas::rootOf(ind->gameObject());
    if (!root)
      loose.push_back(ind);
    else if (std::find(canvases.begin(), canvases.end(), root) != canvases.end() &&
             root->renderMode() == ui::Canvas::RenderMode::ScreenSpaceOverlay)
      arrowsOf[root].push_back(ind);
    // Under a canvas that does not draw: hidden with it.
  }

  // Set even when there is no camera, so that the warning below appears only if something would
  // have been drawn.
  bool worldContent = false;
  for (ui::Canvas* c : canvases) {
    if (c->renderMode() != ui::Canvas::RenderMode::WorldSpace) continue;
    worldContent = true;
    if (f.hasCamera) drawCanvas(f, *c, {});
  }

  struct Label {
    ui::WorldLabel* label;
    float depth;
  };
  std::vector<Label> labels;
  for (ui::WorldLabel* l : engine.findObjectsOfType<ui::WorldLabel>()) {
    if (!l->isActiveAndEnabled() || l->isDestroyRequested() || l->text().empty()) continue;
    worldContent = true;
    if (!f.hasCamera) continue;
    const Vec4 c = f.worldViewProjection * Vec4(l->position(), 1.0f);
    labels.push_back({l, c.w});
  }
  if (worldContent && !f.hasCamera && !warnedNoCamera_) {
    Log::warning("UIRenderer: world-space UI needs a camera; none is active, so it is not drawn");
    warnedNoCamera_ = true;
  }
  // There is no depth test, so blending needs the farthest label first. Under a perspective
  // projection w grows with the distance from the camera; under an orthographic one it is equal
  // for all labels, and the stable sort keeps the order in which they were found.
  std::stable_sort(labels.begin(), labels.end(),
                   [](const Label& a, const Label& b) { return a.depth > b.depth; });
  batcher_.setScissor({});
  for (const Label& l : labels) drawLabel(f, *l.label);

  for (ui::OffScreenIndicator* ind : loose) drawArrows(*ind, f);

  for (ui::Canvas* c : canvases) {
    if (c->renderMode() != ui::Canvas::RenderMode::ScreenSpaceOverlay) continue;
    auto it = arrowsOf.find(c);
    drawCanvas(f, *c, it == arrowsOf.end() ? std::vector<ui::OffScreenIndicator*>{} : it->second);
  }
  return !atlasCleared_;
}

void UIRenderer::drawCanvas(Frame& f, ui::Canvas& canvas,
                            const std::vector<ui::OffScreenIndicator*>& arrows) {
  for (const ui::Canvas::Item& item : canvas.drawList()) drawItem(f, canvas, item);
  batcher_.setScissor({});
  for (ui::OffScreenIndicator* ind : arrows) drawArrows(*ind, f);
}

// Invisible and fully clipped items return before the graphics counter. Alpha is the product of
// the graphic's colour, its tint and the item's own alpha, so a zero in one of them is enough to
// skip it.
void UIRenderer::drawItem(Frame& f, ui::Canvas& canvas, const ui::Canvas::Item& item) {
  ui::Graphic* g = item.graphic;
  if (item.alpha <= 0.0f) return;
  Color color = times(g->color(), g->tint());
  color.a *= item.alpha;
  if (color.a <= 0.0f) return;
  ui::RectTransform* rt = g->rectTransform();
  rt->updateLayout();
  const ui::Rect rect = rt->rect();

  Target t;
  t.local = g->transform()->localToWorldMatrix();
  t.overlay = canvas.renderMode() == ui::Canvas::RenderMode::ScreenSpaceOverlay;
  if (t.overlay) {
    t.projection = f.overlay;
    // Stays disabled for an unclipped item, and passing it on also removes the clip the previous
    // item left in the batcher.
    UIScissor s;
    if (item.clipped) {
      s = UIGeometry::scissorFor(item.clipRect, f.sx, f.sy);
      if (s.width <= 0 || s.height <= 0) return;
    }
    batcher_.setScissor(s);
  } else {
    t.projection = f.worldViewProjection;
    // emit applies this clip after the local matrix and before the projection, so the rectangle is
    // compared with world x and y.
    t.cpuClip = item.clipped;
    t.clip = item.clipRect;
    if (item.clipped && (item.clipRect.width <= 0.0f || item.clipRect.height <= 0.0f)) return;
    batcher_.setScissor({});
  }
  t.finish();

  ++stats_.graphics;
  if (auto* text = dynamic_cast<ui::Text*>(g)) {
    // Layout pixels per local unit. With a canvas factor of 1.5 and a framebuffer twice as large
    // as the screen this is 3, so a font size of 20 is rasterized at 60 pixels. A world canvas
    // lays text out at one pixel per unit.
    const float scale = t.overlay ? canvas.scaleFactor() * f.sy : 1.0f;
    drawText(f, t, *text, rect, color, scale, item.alpha);
  } else if (auto* image = dynamic_cast<ui::Image*>(g)) {
    drawImage(t, *image, rect, color);
  } else {
    emitRect(t, rect, color);
  }
}

// A texture id takes precedence over a sprite name, and if neither yields a texture the shape is
// filled with its plain colour. The aspect is only preserved for a named sprite, whose size is
// known here.
void UIRenderer::drawImage(const Target& t, ui::Image& image, const ui::Rect& rect, const Color& color) {
  const std::vector<Vec2> poly = image.fillPolygon();
  if (poly.size() < 3) return;
  UIBatcher::Mode mode = UIBatcher::Solid;
  unsigned texture = 0;
  ui::Rect r = rect;
  if (image.textureId() != 0) {
    texture = rawTexture(image.textureId());
  } else if (!image.sprite().empty()) {
    if (const GLTexture* s = sprite(image.sprite())) {
      texture = s->id();
      if (image.preserveAspect() && s->height() > 0)
        r = UIGeometry::fitAspect(r, static_cast<float>(s->width()) / static_cast<float>(s->height()));
    }
  }
  if (texture != 0) mode = UIBatcher::Sprite;
  std::vector<Vec2> local(poly.size());
  // The polygon's points serve as positions and as texture coordinates, so a partial fill crops
  // the picture instead of squeezing it: x = 0.5 in a rectangle at 10 with width 200 lands at 110
  // and samples u = 0.5.
  for (std::size_t i = 0; i < poly.size(); ++i) local[i] = r.min() + poly[i] * r.size();
  emit(t, mode, texture, local.data(), poly.data(), poly.size(), color);
}

// `k` is layout pixels per local unit: layout, metrics and caret stops are in pixels, and
// everything emitted is divided by k again. `color` already contains `alpha`, which is passed
// separately for the selection and outline colours. Emission order puts the selection at the
// bottom, then outline, glyphs and caret.
void UIRenderer::drawText(Frame& f, const Target& t, ui::Text& text, const ui::Rect& rect, const Color& color,
                          float k, float alpha) {
  // The field showing this text, if any: the nearest one above whose text component it is.
  ui::InputField* field = nullptr;
  for (Transform* p = text.transform(); p && !field; p = p->parent())
    if (auto* candidate = p->gameObject()->getComponent<ui::InputField>())
      if (candidate->textComponent() == &text) field = candidate;
  const bool editing = field && field == f.focused && field->isActiveAndEnabled();
  const std::string& s = text.text();
  // An empty text still goes on while it is being edited, because its caret has to show. The
  // negated comparison also turns away a NaN scale.
  if ((s.empty() && !editing) || !(k > 0.0f)) return;
  Font* font = fontFor(text.font());
  if (!font) return;

  TextStyle style;
  style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize()) * k)));
  style.align = text.alignment();
  // A field's text is one line, focused or not; its caret stops are measured along that line.
  style.wrap = text.horizontalOverflow() == ui::HorizontalWrapMode::Wrap && !field;
  style.lineSpacing = text.lineSpacing();
  const float boxW = rect.width * k, boxH = rect.height * k;

  Target tt = t;
  // Both cross terms are zero only if the box's sides run along the screen axes; a tilted box
  // would gain nothing from a snapped corner.
  if (t.overlay && t.local[0][1] == 0.0f && t.local[1][0] == 0.0f) {
    // Glyph quads are whole pixels inside the box; snapping the box corner keeps them on the pixel grid.
    const Vec4 o = t.local * Vec4(rect.min(), 0.0f, 1.0f);
    // The shift is found in framebuffer pixels and converted back to screen units: o.x = 10.3 at
    // scale 2 is pixel 20.6, rounds to 21 and gives a snap of 0.2.
    tt.snap =
        Vec2((std::round(o.x * f.sx) - o.x * f.sx) / f.sx, (std::round(o.y * f.sy) - o.y * f.sy) / f.sy);
    tt.finish();
  }

  TextLayoutResult layout;
  if (!s.empty()) layout = layoutChecked(*font, s, style, boxW, boxH);
  const int px = style.pixelSize;
  const UIGeometry::LineMetrics m{font->ascender(px), font->descender(px),
                                  font->lineHeight(px) * style.lineSpacing};
  if (text.verticalOverflow() == ui::VerticalWrapMode::Truncate)
    UIGeometry::truncateLines(layout, style.align, boxH, m);

  // Turns a rectangle in layout pixels from the box's bottom left corner into local units: with k
  // = 2, pixel 10 lies 5 units from rect.x.
  auto boxRect = [&](float x0, float y0, float x1, float y1) {
    return ui::Rect{rect.x + x0 / k, rect.y + y0 / k, (x1 - x0) / k, (y1 - y0) / k};
  };
  std::vector<float> stops;
  float lineBottom = 0.0f, lineTop = 0.0f;
  if (editing) {
    std::vector<float> advances;
    for (char32_t c : Utf8::decode(s))
      if (!isControl(c) && c != U'\n') advances.push_back(font->glyph(c, px).advance);
    stops = UIGeometry::caretStops(advances, style.align, boxW);
    const float base = UIGeometry::firstBaseline(style.align, boxH, 1, m);
    lineBottom = base + m.descender;
    lineTop = base + m.ascender;
    // caretStops returns one stop more than there are advances, so n is 0 for an empty text and
    // the clamps below have a valid range. They also catch field positions beyond the last stop.
    const int n = static_cast<int>(stops.size()) - 1;
    if (field->hasSelection()) {
      const float a = stops[static_cast<std::size_t>(std::clamp(field->selectionStart(), 0, n))];
      const float b = stops[static_cast<std::size_t>(std::clamp(field->selectionEnd(), 0, n))];
      Color sel = selectionColor_;
      sel.a *= alpha;
      emitRect(tt, boxRect(a, lineBottom, b, lineTop), sel);
    }
  }

  if (!layout.quads.empty()) {
    // Asked for after the layout, so a texture created now already holds the glyphs just
    // rasterized. Glyphs added later in the frame arrive with the update in submit.
    const unsigned atlas = atlasFor(*font);
    const float inv = 1.0f / static_cast<float>(font->atlas().size());
    auto glyphs = [&](Vec2 shift, const Color& c) {
      for (const GlyphQuad& q : layout.quads) {
        const Vec2 local[4] = {{rect.x + q.x0 / k + shift.x, rect.y + q.y0 / k + shift.y},
                               {rect.x + q.x0 / k + shift.x, rect.y + q.y1 / k + shift.y},
                               {rect.x + q.x1 / k + shift.x, rect.y + q.y1 / k + shift.y},
                               {rect.x + q.x1 / k + shift.x, rect.y + q.y0 / k + shift.y}};
        // Atlas rows run top to bottom as uploaded: the glyph's top is its first row.
        const float u0 = static_cast<float>(q.atlasX) * inv,
                    u1 = static_cast<float>(q.atlasX + q.atlasW) * inv;
        const float vt = static_cast<float>(q.atlasY) * inv,
                    vb = static_cast<float>(q.atlasY + q.atlasH) * inv;
        // Same corner order as `local`: bottom left, top left, top right, bottom right. The bottom
        // corners take vb, the larger row.
        const Vec2 uv[4] = {{u0, vb}, {u0, vt}, {u1, vt}, {u1, vb}};
        emit(tt, UIBatcher::Glyph, atlas, local, uv, 4, c);
      }
    };
    if (const float w = text.outlineWidth(); w > 0.0f) {
      // Eight shifted copies underneath make the outline; whole pixels keep it crisp.
      const float step = std::max(1.0f, std::round(w * k)) / k;
      Color oc = text.outlineColor();
      oc.a *= alpha * text.tint().a;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (dx != 0 || dy != 0) glyphs(Vec2(static_cast<float>(dx), static_cast<float>(dy)) * step, oc);
    }
    glyphs(Vec2(0.0f), color);
    stats_.glyphs += static_cast<int>(layout.quads.size());
  }

  if (editing && !field->hasSelection() && caretVisible(*field)) {
    const int n = static_cast<int>(stops.size()) - 1;
    const float x = stops[static_cast<std::size_t>(std::clamp(field->caretPosition(), 0, n))];
    // In layout pixels, and never thinner than one, so the caret does not vanish at small scales.
    const float w = std::max(1.0f, std::round(k));
    emitRect(tt, boxRect(x, lineBottom, x + w, lineTop), color);
  }
}

void UIRenderer::drawLabel(Frame& f, ui::WorldLabel& label) {
  const Color& color = label.color();
  if (color.a <= 0.0f || !(label.size() > 0.0f)) return;
  Font* font = fontFor("");
  if (!font) return;
  const Vec3 pos = label.position();
  const Vec4 c = f.worldViewProjection * Vec4(pos, 1.0f);
  if (c.w <= 1e-4f) return;  // behind the camera
  // Framebuffer pixels per world unit at the label's depth, from the projection's vertical scale.
  const float ppu = std::fabs(f.cameraProjection[1][1]) * 0.5f * f.cameraPixelHeight / c.w;
  // Line height per pixel of font size, measured once at 64. A label of size 0.5 at 60 pixels per
  // unit needs a 30 pixel line, and with a ratio of 1.25 that is font size 24.
  const float perPixel = font->lineHeight(64) / 64.0f;
  if (!(ppu > 0.0f) || !(perPixel > 0.0f)) return;
  TextStyle style;
  style.pixelSize = quantizePixelSize(label.size() * ppu / perPixel);
  style.align = TextAlign::MiddleCenter;
  style.wrap = false;
  // A box of no size with middle-centre alignment places the text around the origin, so the label
  // sits centred on its position and turns about it.
  const TextLayoutResult layout = layoutChecked(*font, label.text(), style, 0.0f, 0.0f);
  // Uses the line height of the size really rasterized, so one line is exactly label.size() units
  // high whatever the quantizing did.
  const float worldPerPixel = label.size() / font->lineHeight(style.pixelSize);
  if (layout.quads.empty()) return;

  Target t;
  t.overlay = false;
  const Quat rot = label.faceCamera() ? f.cameraRotation : label.rotation();
  // Applied from right to left: pixels are scaled to world units, turned, then moved to the
  // label's position.
  t.local =
      glm::translate(Mat4(1.0f), pos) * glm::mat4_cast(rot) * glm::scale(Mat4(1.0f), Vec3(worldPerPixel));
  t.projection = f.worldViewProjection;
  t.finish();
  const unsigned atlas = atlasFor(*font);
  const float inv = 1.0f / static_cast<float>(font->atlas().size());
  for (const GlyphQuad& q : layout.quads) {
    const Vec2 local[4] = {{q.x0, q.y0}, {q.x0, q.y1}, {q.x1, q.y1}, {q.x1, q.y0}};
    const float u0 = static_cast<float>(q.atlasX) * inv, u1 = static_cast<float>(q.atlasX + q.atlasW) * inv;
    const float vt = static_cast<float>(q.atlasY) * inv, vb = static_cast<float>(q.atlasY + q.atlasH) * inv;
    const Vec2 uv[4] = {{u0, vb}, {u0, vt}, {u1, vt}, {u1, vb}};
    emit(t, UIBatcher::Glyph, atlas, local, uv, 4, color);
  }
  stats_.glyphs += static_cast<int>(layout.quads.size());
  ++stats_.labels;
}

void UIRenderer::drawArrows(ui::OffScreenIndicator& indicator, const Frame& f) {
  const float alpha = ui::CanvasGroup::stateAt(indicator.gameObject()).alpha;
  if (alpha <= 0.0f || !(indicator.arrowSize() > 0.0f)) return;
  Target t;
  t.projection = f.overlay;  // indicator positions are Screen pixels
  t.finish();
  // Arrows belong near the screen's edge and must not inherit the clip of an item drawn before
  // them.
  batcher_.setScissor({});
  for (const ui::OffScreenIndicator::Indicator& ind : indicator.indicators()) {
    if (!ind.visible || ind.onScreen) continue;
    const std::array<Vec2, 3> tri = UIGeometry::arrow(ind.position, ind.angle, indicator.arrowSize());
    const Vec2 uv[3] = {};
    Color c = ind.color;
    c.a *= alpha;
    emit(t, UIBatcher::Solid, 0, tri.data(), uv, 3, c);
    ++stats_.arrows;
  }
}

void UIRenderer::emitRect(const Target& t, const ui::Rect& r, const Color& color) {
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  const Vec2 local[4] = {
      {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  const Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  emit(t, UIBatcher::Solid, 0, local, uv, 4, color);
}

// The scratch vectors are members so their capacity is reused from call to call; their contents
// are only meaningful inside one call.
void UIRenderer::emit(const Target& t, UIBatcher::Mode mode, unsigned texture, const Vec2* local,
                      const Vec2* uv, std::size_t n, const Color& color) {
  scratchClip_.clear();
  if (!t.cpuClip) {
    for (std::size_t i = 0; i < n; ++i) scratchClip_.push_back(t.clipFromLocal * Vec4(local[i], 0.0f, 1.0f));
    batcher_.addFan(mode, texture, scratchClip_.data(), uv, n, color);
    return;
  }
  // Clipping needs the points before projection, so this path uses local and projection separately
  // and leaves out the snap. Nothing is lost, as drawText snaps overlay targets only and drawItem
  // sets cpuClip for world canvases only.
  scratchPoints_.clear();
  for (std::size_t i = 0; i < n; ++i)
    scratchPoints_.push_back({Vec3(t.local * Vec4(local[i], 0.0f, 1.0f)), uv[i]});
  UIGeometry::clipToRect(scratchPoints_, t.clip);
  if (scratchPoints_.empty()) return;
  scratchUv_.clear();
  for (const UIGeometry::Point& p : scratchPoints_) {
    scratchClip_.push_back(t.projection * Vec4(p.position, 1.0f));
    scratchUv_.push_back(p.uv);
  }
  // The count comes from the clipped polygon, not from n: each of the four edges can add a corner,
  // so a quad may come back with up to eight points, or with three.
  batcher_.addFan(mode, texture, scratchClip_.data(), scratchUv_.data(), scratchClip_.size(), color);
}

bool UIRenderer::caretVisible(const ui::InputField& field) {
  const float now = Time::unscaledTime();
  // A different field, caret, anchor or text restarts the period, so the caret stays solid while
  // the user types or moves it.
  if (&field != blinkField_ || field.caretPosition() != blinkCaret_ ||
      field.selectionAnchor() != blinkAnchor_ || field.text() != blinkText_) {
    blinkField_ = &field;
    blinkCaret_ = field.caretPosition();
    blinkAnchor_ = field.selectionAnchor();
    blinkText_ = field.text();
    blinkStart_ = now;
  }
  // The first half of each period is visible. If the half period were 0.5 seconds, 1.2 seconds
  // after the restart would leave 0.2 and show the caret, and 1.7 would leave 0.7 and hide it.
  return std::fmod(now - blinkStart_, 2.0f * kCaretBlinkSeconds) < kCaretBlinkSeconds;
}

// The result can be null when there is no default font either, so callers have to check it.
Font* UIRenderer::fontFor(const std::string& name) {
  if (name.empty()) {
    Font* f = Font::shared();
    if (!f && !warnedNoFont_) {
      Log::warning("UIRenderer: no font is available; text is not drawn");
      warnedNoFont_ = true;
    }
    return f;
  }
  auto it = fonts_.find(name);
  if (it == fonts_.end()) {
    int face = 0;
    const std::filesystem::path path = Font::findFile(name, &face);
    std::unique_ptr<Font> font;
    if (!path.empty()) {
      font = std::make_unique<Font>(path, face);
      if (!font->ok()) font.reset();
    }
    if (!font) Log::warning("UIRenderer: no font matches '" + name + "'; using the default font");
    // A failed search is stored as a null entry, so the file lookup and the warning happen once
    // per name; later calls go straight to the default font.
    it = fonts_.emplace(name, std::move(font)).first;
  }
  return it->second ? it->second.get() : fontFor("");
}

// Creates the texture on first use and returns its id, which later updates keep, so quads may be
// batched before the pixels are final. The map is keyed by the font's address and submit reads
// through it, so a font has to live as long as its entry.
unsigned UIRenderer::atlasFor(Font& font) {
  FontAtlas& a = atlases_[&font];
  if (!a.texture.valid()) {
    const GlyphAtlas& g = font.atlas();
    a.texture.create(g.size(), g.size(), GLTextureFormat::R8, g.pixels().data(), {true, false, false});
    a.version = g.version();
    ++stats_.atlasUploads;
  }
  return a.texture.valid() ? a.texture.id() : white_.id();
}

TextLayoutResult UIRenderer::layoutChecked(Font& font, std::string_view text, const TextStyle& style,
                                           float boxW, float boxH) {
  // A font empties its atlas (and forgets its glyphs) when a glyph no longer fits. A probe glyph kept
  // in the atlas tells whether that happened: it is cached before the layout, so rasterizing it again
  // afterwards (a version bump) means the cache was emptied in between. Caching it can itself empty a
  // full atlas, which shows as the fill dropping (one glyph in a fresh atlas is less than a full one).
  GlyphAtlas& atlas = font.atlas();
  const float fill = atlas.fill();
  font.glyph(kProbeGlyph, kProbeSize);
  if (atlas.fill() < fill) atlasCleared_ = true;
  TextLayoutResult layout = layoutText(font, text, style, boxW, boxH);
  // Read after the layout, because glyphs newly rasterized by the layout itself raise the version
  // too and do not mean the atlas was emptied.
  const std::uint32_t version = atlas.version();
  font.glyph(kProbeGlyph, kProbeSize);
  // The flag is only ever raised here; build lowers it at its start and reports it at its end, so
  // one clearing anywhere in the frame is enough.
  if (atlas.version() != version) atlasCleared_ = true;
  return layout;
}

const GLTexture* UIRenderer::sprite(const std::string& name) {
  const TextureLibrary* lib = Engine::current().findSystem<TextureLibrary>();
  const TextureImage* img = lib ? lib->find(name) : nullptr;
  if (!img) {
    // Remembers the name for the warning only. The library is asked again on each call, so a
    // picture added later is picked up.
    if (missingSprites_.insert(name).second)
      Log::warning("UIRenderer: no sprite named '" + name + "' in the texture library; drawing its colour");
    return nullptr;
  }
  GpuTexture& gpu = sprites_[name];
  // A new version in the library uploads the picture again, with its current size and filtering.
  if (!gpu.texture.valid() || gpu.version != img->version) {
    // Pictures list rows top first; uv (0, 0) is the bottom left, so the rows go in reversed.
    std::vector<std::uint8_t> flipped(img->rgba.size());
    // Bytes per row at four channels. In a picture of height 3, row 0 is copied to row 2 and row 1
    // stays in place.
    const std::size_t row = static_cast<std::size_t>(img->width) * 4;
    for (int y = 0; y < img->height; ++y)
      std::copy_n(
          img->rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row), row,
          flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(img->height - 1 - y) * row));
    gpu.texture.create(img->width, img->height, GLTextureFormat::RGBA8, flipped.data(),
                       {img->smooth, img->repeat, false});
    gpu.version = img->version;
  }
  return gpu.texture.valid() ? &gpu.texture : nullptr;
}

// The id is checked on each call, so one that becomes valid later is used; rawChecked_ only limits
// the warning to once per id. GL does not count a generated name as a texture until it has been
// bound.
unsigned UIRenderer::rawTexture(std::uint32_t id) {
  if (glIsTexture(id) == GL_TRUE) return id;
  auto [it, first] = rawChecked_.emplace(id, false);
  if (first)
    Log::warning("UIRenderer: texture id " + std::to_string(id) + " is not a texture; drawing its colour");
  return 0;
}

// Atlases are refreshed before any draw call, since the batches sample glyphs that were rasterized
// while building. One upload then covers all glyphs of the frame.
void UIRenderer::submit(const Frame& f) {
  for (auto& [font, atlas] : atlases_) {
    const GlyphAtlas& g = font->atlas();
    if (atlas.texture.valid() && atlas.version != g.version()) {
      atlas.texture.update(0, 0, g.size(), g.size(), g.pixels().data());
      atlas.version = g.version();
      ++stats_.atlasUploads;
    }
  }
  const std::vector<UIVertex>& verts = batcher_.vertices();
  stats_.triangles = static_cast<int>(batcher_.triangles());
  stats_.batches = static_cast<int>(batcher_.batches().size());
  if (verts.empty()) return;

  // Bound first because the vertex array records the attribute setup below. Each pointer call
  // takes the buffer bound at that moment, so the upload has to leave its buffer bound.
  glBindVertexArray(vao_);
  vertices_.upload(verts.data(), verts.size() * sizeof(UIVertex));
  const auto stride = static_cast<GLsizei>(sizeof(UIVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UIVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, uv)));
  glEnableVertexAttribArray(2);
  // Normalized, so a byte of 255 reaches the shader as 1.0. The four attribute numbers have to
  // match the vertex shader's inputs.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(UIVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, mode)));

  glViewport(0, 0, f.width, f.height);
  // Depth test, depth writes, culling and blending keep these values after the pass, so code that
  // draws next sets its own. While the depth mask is off, even clearing the depth buffer has no
  // effect.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75,
  // where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  shader_.use();
  shader_.set("uSprite", 0);
  shader_.set("uAtlas", 1);

  // Start values that differ from the ids in use, so the first batch binds both units; after that
  // a texture is bound only when it changes.
  unsigned boundSprite = ~0u, boundAtlas = ~0u;
  bool scissorOn = false;
  // Brings GL in line with scissorOn, which the loop relies on to skip needless switches.
  glDisable(GL_SCISSOR_TEST);
  for (const UIBatcher::Batch& b : batcher_.batches()) {
    if (b.count == 0) continue;
    if (b.scissor.enabled) {
      if (!scissorOn) glEnable(GL_SCISSOR_TEST);
      scissorOn = true;
      glScissor(b.scissor.x, b.scissor.y, b.scissor.width, b.scissor.height);
    } else if (scissorOn) {
      glDisable(GL_SCISSOR_TEST);
      scissorOn = false;
    }
    // The program samples both units whatever the mode, so a unit the batch does not use gets the
    // white texel.
    const unsigned sprite = b.sprite ? b.sprite : white_.id();
    const unsigned atlas = b.atlas ? b.atlas : white_.id();
    if (sprite != boundSprite) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, sprite);
      boundSprite = sprite;
    }
    if (atlas != boundAtlas) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, atlas);
      boundAtlas = atlas;
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    ++stats_.drawCalls;
  }
  glDisable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  glUseProgram(0);
  GLContext::checkErrors("the UI pass");
}

}  // namespace engine
