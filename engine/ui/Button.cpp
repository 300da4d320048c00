/*
 * Pointer clicks and clicks from code share one path, gated by isInteractable().
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::onPointerClick(PointerEventData&) {
  click();
}

bool Button::click() {
  if (!isInteractable()) return false;
  onClick.invoke();
  return true;
}

}  // namespace engine::ui
