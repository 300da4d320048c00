/*
 * Makes sure, on awake, that the object has a RectTransform.
 */
#include "engine/ui/RectMask.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void RectMask::awake() {
  RectTransform::of(gameObject());
}

}  // namespace engine::ui
