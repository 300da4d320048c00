#pragma once

#include <array>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/UIBatcher.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Rect.h"

namespace engine {

// The arithmetic of UI drawing that needs no GL: clipping, arrows, scissors and the text measures the
// renderer adds around layoutText (line truncation, caret stops). Kept apart so it is tested directly.
class UIGeometry {
 public:
  struct Point {
    Vec3 position{0.0f};
    Vec2 uv{0.0f};
  };

  // Clips a convex polygon to a rectangle in x and y, interpolating z and the texture coordinates;
  // the result is empty when nothing is left. For masks on world-space canvases, where a scissor
  // rectangle cannot express the clip.
  static void clipToRect(std::vector<Point>& polygon, const ui::Rect& rect);

  // An arrow head: a triangle centred on `centre`, its tip `size / 2` ahead along the angle (degrees,
  // counter-clockwise from +x) and its base as wide as `size`. Tip first.
  static std::array<Vec2, 3> arrow(Vec2 centre, float angleDegrees, float size);

  // The largest rectangle of this aspect (width / height) centred in `rect`.
  static ui::Rect fitAspect(const ui::Rect& rect, float aspect);

  // A screen rectangle (pixels of Screen) as a scissor on a framebuffer `sx` x `sy` times as large,
  // edges rounded to the nearest pixel; never negative in size.
  static UIScissor scissorFor(const ui::Rect& screenRect, float sx, float sy);

  // The vertical measures layoutText uses, at one pixel size.
  struct LineMetrics {
    float ascender = 0.0f;
    float descender = 0.0f;   // negative
    float lineHeight = 0.0f;  // times the line spacing
  };
  // Where layoutText puts the first baseline for a block of `lines` lines in a box this tall.
  static float firstBaseline(TextAlign align, float boxHeight, int lines, const LineMetrics& m);
  // Drops the lines that do not fit the box's height, keeping at least the first (a label a little
  // too small for its font still shows), and places the kept lines as layoutText places a block of
  // that many lines. Returns the lines kept.
  static int truncateLines(TextLayoutResult& layout, TextAlign align, float boxHeight, const LineMetrics& m);

  // The x of every caret position of a one-line text (advances of its characters in order) placed as
  // layoutText places a line: n + 1 stops for n characters.
  static std::vector<float> caretStops(const std::vector<float>& advances, TextAlign align, float boxWidth);
};

}  // namespace engine
