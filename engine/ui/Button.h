#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

// A press-and-release on the same button, with no drag in between, calls onClick when the button is
// interactable.
class Button : public Selectable, public IPointerClick {
 public:
  UIEvent<> onClick;
  // The button a game controller's confirm button presses while a press could reach it (the screen's
  // main action: play, continue, close).
  bool defaultButton = false;

  void onPointerClick(PointerEventData& e) override;
  // Clicks from code (autoplay, keyboard shortcuts): the same checks and listeners as a pointer click.
  // False when the button is not interactable.
  bool click();
};

}  // namespace engine::ui
