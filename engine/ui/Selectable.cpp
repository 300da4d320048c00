/*
 * Turns a widget's hover and press state into a tint. Pointer events and setters change the state,
 * then call applyTransition(), which asks visualState() which colour applies and writes it to the
 * target graphic. Hover is a count of pointers, while the press belongs to a single pointer.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

void Selectable::setInteractable(bool on) {
  interactable_ = on;
  applyTransition();
}

bool Selectable::isInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::stateAt(gameObject()).interactable;
}

void Selectable::setTargetGraphic(Graphic* g) {
  // The graphic being let go would otherwise keep its last tint.
  if (Graphic* old = target_.get(); old && old != g) old->setTint(Color::white);
  target_ = Handle<Graphic>(g);
  applyTransition();
}

void Selectable::setTransition(Transition t) {
  transition_ = t;
  // applyTransition() does nothing for None, so the tint is reset here.
  if (t == Transition::None) {
    if (Graphic* g = target_.get()) g->setTint(Color::white);
  }
  applyTransition();
}

void Selectable::setColors(const ColorBlock& c) {
  colors_ = c;
  applyTransition();
}

SelectionState Selectable::visualState() const {
  if (!isInteractable()) return SelectionState::Disabled;
  // A press held outside the widget doesn't show as pressed.
  if (isPointerDown() && isPointerInside()) return SelectionState::Pressed;
  if (isPointerInside()) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::applyTransition() {
  if (transition_ != Transition::ColorTint) return;
  Graphic* g = target_.get();
  if (!g) return;
  Color c = colors_.normal;
  switch (visualState()) {
    case SelectionState::Normal:
      break;
    case SelectionState::Highlighted:
      c = colors_.highlighted;
      break;
    case SelectionState::Pressed:
      c = colors_.pressed;
      break;
    case SelectionState::Disabled:
      c = colors_.disabled;
      break;
  }
  // The multiplier scales alpha too: at 2, a disabled alpha of 0.5 becomes 1.
  const float m = colors_.colorMultiplier;
  g->setTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::onPointerDown(PointerEventData& e) {
  // The first pointer keeps the press; a second finger can't take it over, and its release doesn't
  // end it.
  if (!isInteractable() || pressPointer_) return;
  pressPointer_ = e.pointerId;
  applyTransition();
}

void Selectable::onPointerUp(PointerEventData& e) {
  if (pressPointer_ && *pressPointer_ == e.pointerId) pressPointer_.reset();
  applyTransition();
}

void Selectable::onPointerEnter(PointerEventData&) {
  ++inside_;
  applyTransition();
}

void Selectable::onPointerExit(PointerEventData&) {
  // Stops at zero, since onDisable() may have cleared the count before an exit arrives.
  if (inside_ > 0) --inside_;
  applyTransition();
}

void Selectable::awake() {
  if (!target_) target_ = Handle<Graphic>(gameObject()->getComponent<Graphic>());
}

void Selectable::lateUpdate() {
  // Canvas groups above can change without telling anyone; the tint follows once a frame. The tint
  // is only drawn: without drawn views it follows the changes that come through this widget.
  if (EventSystem::viewsDrawn()) applyTransition();
}

void Selectable::onDisable() {
  inside_ = 0;
  pressPointer_.reset();
  applyTransition();
}

}  // namespace engine::ui
