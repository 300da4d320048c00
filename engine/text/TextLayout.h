#pragma once

#include <string_view>
#include <vector>

namespace engine {

class Font;

enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct TextStyle {
  int pixelSize = 24;
  TextAlign align = TextAlign::MiddleCenter;
  bool wrap = true;          // break lines at the box width (between words, or anywhere in CJK text)
  float lineSpacing = 1.0f;  // multiple of the font's line height
};

// One glyph to draw: a quad in box coordinates (origin at the box's bottom left, y up) and its
// atlas rectangle in pixels.
struct GlyphQuad {
  float x0, y0, x1, y1;
  int atlasX, atlasY, atlasW, atlasH;
};

struct TextLayoutResult {
  std::vector<GlyphQuad> quads;
  float width = 0.0f;   // widest line
  float height = 0.0f;  // all lines
  int lines = 0;
};

// Lays text out in a box of the given size. Line feeds break lines; other control characters (a
// stray carriage return, tabs as the game never meant them) are not drawn.
TextLayoutResult layoutText(Font& font, std::string_view utf8, const TextStyle& style, float boxWidth,
                            float boxHeight);

}  // namespace engine
