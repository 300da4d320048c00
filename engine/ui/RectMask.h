#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

// Clips everything below it (its own graphics included) to its rectangle on screen: the renderer
// scissors to Canvas::Item::clipRect, and the pointer hits nothing outside it. Carousels use it to
// hide the cells scrolled out of view.
class RectMask : public Component {
 public:
  void awake() override;
};

}  // namespace engine::ui
