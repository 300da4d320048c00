#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine::ui {

class Canvas;
class RectTransform;

// Something a canvas draws: a colour over the object's rectangle. With raycastTarget the graphic takes
// the pointer (and blocks what lies beneath it), even when fully transparent.
class Graphic : public Component {
 public:
  const Color& color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }

  // The tint a selectable's state puts on its target graphic (white when none).
  const Color& tint() const { return tint_; }
  void setTint(const Color& c) { tint_ = c; }

  // The colour to draw: colour times tint, alpha times the canvas groups above.
  Color drawColor() const;

  RectTransform* rectTransform();
  // The canvas this graphic draws on (the outermost one above it); null when under none.
  Canvas* canvas() const;

  void awake() override;

 private:
  Color color_ = Color::white;
  Color tint_ = Color::white;
  bool raycastTarget_ = true;
};

}  // namespace engine::ui
