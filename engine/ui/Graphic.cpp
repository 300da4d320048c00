/*
 * Works out the colour a graphic is drawn with, and looks up its rectangle and root canvas on each
 * call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Color Graphic::drawColor() const {
  // Alpha 0.5 with tint alpha 0.8 under a group alpha of 0.5 draws at 0.2.
  const float groupAlpha = CanvasGroup::stateAt(gameObject()).alpha;
  return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a * groupAlpha};
}

RectTransform* Graphic::rectTransform() {
  return RectTransform::of(gameObject());
}

Canvas* Graphic::canvas() const {
  return Canvas::rootOf(gameObject());
}

void Graphic::awake() {
  RectTransform::of(gameObject());
}

}  // namespace engine::ui
