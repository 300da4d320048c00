#pragma once

#include <string>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// Where text sits in its rectangle; shared with the text layout so nothing translates between them.
using TextAnchor = engine::TextAlign;
// Wrap breaks lines at the rectangle's width; Overflow lets a line run past it.
enum class HorizontalWrapMode { Wrap, Overflow };
// Truncate drops lines that do not fit the height; Overflow draws them past it.
enum class VerticalWrapMode { Truncate, Overflow };

// A label: UTF-8 text laid out in the object's rectangle. fontSize is in canvas units (the renderer
// multiplies by the canvas scale); an empty font name means the default (CJK-capable) font.
class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string t) { text_ = std::move(t); }
  int fontSize() const { return fontSize_; }
  // At least 1.
  void setFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
  const std::string& font() const { return font_; }
  void setFont(std::string name) { font_ = std::move(name); }
  TextAnchor alignment() const { return alignment_; }
  void setAlignment(TextAnchor a) { alignment_ = a; }
  HorizontalWrapMode horizontalOverflow() const { return horizontal_; }
  void setHorizontalOverflow(HorizontalWrapMode m) { horizontal_ = m; }
  VerticalWrapMode verticalOverflow() const { return vertical_; }
  void setVerticalOverflow(VerticalWrapMode m) { vertical_ = m; }
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float s) { lineSpacing_ = s; }
  // An outline round every glyph (width in canvas units; 0, the default, for none) keeps coloured
  // text readable on any background. Its colour's alpha follows the text's fading.
  const Color& outlineColor() const { return outlineColor_; }
  float outlineWidth() const { return outlineWidth_; }
  void setOutline(const Color& color, float width) {
    outlineColor_ = color;
    outlineWidth_ = width > 0.0f ? width : 0.0f;
  }

 private:
  std::string text_;
  int fontSize_ = 14;
  std::string font_;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontal_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode vertical_ = VerticalWrapMode::Truncate;
  float lineSpacing_ = 1.0f;
  Color outlineColor_ = Color::black;
  float outlineWidth_ = 0.0f;
};

}  // namespace engine::ui
