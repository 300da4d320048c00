/*
 * Turns UTF-8 text into positioned glyph quads in two passes. The first decodes the text and
 * splits it into lines, measuring with the font's advances; the second aligns the block in the box
 * and walks each line with a pen. Both passes use the same pixel size, so the measured widths
 * match the drawn ones.
 */
#include "engine/text/TextLayout.h"

#include <cmath>

#include "engine/text/Font.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

bool isControl(char32_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}
bool isSpace(char32_t c) {
  return c == U' ' || c == 0x3000;
}
// Ideographs and kana may break anywhere; Latin words break at spaces.
bool breaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

struct Line {
  std::vector<char32_t> chars;
  float width = 0.0f;
};

}  // namespace

TextLayoutResult layoutText(Font& font, std::string_view utf8, const TextStyle& style, float boxW,
                            float boxH) {
  TextLayoutResult out;
  if (!font.ok()) return out;
  const int px = std::max(1, style.pixelSize);
  // Starting with one line gives empty text the height of a single line.
  std::vector<Line> lines(1);
  auto advance = [&](char32_t c) { return font.glyph(c, px).advance; };

  for (char32_t c : Utf8::decode(utf8)) {
    if (c == U'\n') {
      lines.emplace_back();
      continue;
    }
    if (isControl(c)) continue;
    Line& line = lines.back();
    float a = advance(c);
    // A space may overhang the edge instead of wrapping, and an empty line accepts a character
    // wider than the box, so every line makes progress.
    if (style.wrap && boxW > 0 && line.width + a > boxW && !line.chars.empty() && !isSpace(c)) {
      // Break at the last space or breakable character of this line, else before this character.
      std::size_t cut = line.chars.size();
      if (!breaksAnywhere(c)) {
        for (std::size_t i = line.chars.size(); i-- > 0;) {
          if (isSpace(line.chars[i])) {
            cut = i + 1;
            break;
          }
          if (breaksAnywhere(line.chars[i])) {
            cut = i + 1;
            break;
          }
        }
      }
      Line next;
      // When "l" overflows "hello wor", cut is 6: "wor" moves down, the trailing space is trimmed
      // to leave "hello", and "l" then joins "wor".
      next.chars.assign(line.chars.begin() + static_cast<long>(cut), line.chars.end());
      line.chars.resize(cut);
      while (!line.chars.empty() && isSpace(line.chars.back())) line.chars.pop_back();
      line.width = 0;
      for (char32_t k : line.chars) line.width += advance(k);
      for (char32_t k : next.chars) next.width += advance(k);
      lines.push_back(std::move(next));
    }
    // Adding a line may have reallocated the vector, so this goes through back() and not the
    // earlier reference.
    lines.back().chars.push_back(c);
    lines.back().width += a;
  }

  const float lineH = font.lineHeight(px) * style.lineSpacing;
  const float ascender = font.ascender(px);
  const float descender = font.descender(px);
  out.lines = static_cast<int>(lines.size());
  // The descender is negative, so subtracting it adds depth. Two lines with line height 30,
  // ascender 22 and descender -6 give 30 + 28 = 58.
  out.height = lineH * static_cast<float>(lines.size() - 1) + (ascender - descender);
  for (const Line& l : lines) out.width = std::max(out.width, l.width);

  // Relies on TextAlign listing three columns per row: MiddleRight is 5, so column 2 and row 1.
  const int col = static_cast<int>(style.align) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(style.align) / 3;  // 0 upper, 1 middle, 2 lower
  // With y pointing up, this is the block's top edge: height 58 centred in a box of 100 starts at
  // 79.
  float top = row == 0 ? boxH : row == 1 ? (boxH + out.height) / 2 : out.height;
  float baseline = std::round(top - ascender);
  for (const Line& l : lines) {
    float x = col == 0 ? 0.0f : col == 1 ? (boxW - l.width) / 2 : boxW - l.width;
    x = std::round(x);
    for (char32_t c : l.chars) {
      const Font::Glyph& g = font.glyph(c, px);
      if (g.slot.w > 0 && g.slot.h > 0) {
        const float x0 = x + static_cast<float>(g.left), y1 = baseline + static_cast<float>(g.top);
        const float w = static_cast<float>(g.slot.w), h = static_cast<float>(g.slot.h);
        out.quads.push_back({x0, y1 - h, x0 + w, y1, g.slot.x, g.slot.y, g.slot.w, g.slot.h});
      }
      x += g.advance;
    }
    baseline -= std::round(lineH);
  }
  return out;
}

}  // namespace engine
