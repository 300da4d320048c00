/*
 * Flips a two-state value from clicks or code through set(), which asks the group whether turning
 * off is allowed, stores and shows the state, and then tells the group and the listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

void Toggle::setIsOn(bool on) {
  set(on, true);
}
void Toggle::setIsOnWithoutNotify(bool on) {
  set(on, false);
}

void Toggle::set(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* g = group_.get();
  if (!on && g && !g->allowSwitchOff()) {
    bool anotherOn = false;
    for (Toggle* t : g->activeToggles()) anotherOn = anotherOn || t != this;
    if (!anotherOn) return;  // the group must keep one on
  }
  isOn_ = on;
  updateGraphic();
  // The group goes first, so listeners of the toggles being switched off hear of it before this
  // toggle's own.
  if (on && g) g->notifyOn(this, notify);
  if (notify) onValueChanged.invoke(isOn_);
}

void Toggle::setGraphic(Graphic* g) {
  graphic_ = Handle<Graphic>(g);
  updateGraphic();
}

void Toggle::setGroup(ToggleGroup* g) {
  // The old group must be left before the handle is overwritten, as it is reached through that
  // handle.
  if (ToggleGroup* old = group_.get()) old->remove(this);
  group_ = Handle<ToggleGroup>(g);
  if (g) {
    g->add(this);
    if (isOn_) g->notifyOn(this, true);
  }
}

void Toggle::updateGraphic() {
  if (Graphic* g = graphic_.get()) g->setEnabled(isOn_);
}

void Toggle::onPointerClick(PointerEventData&) {
  if (!isInteractable()) return;
  setIsOn(!isOn_);
}

void Toggle::awake() {
  Selectable::awake();
  updateGraphic();
}

void Toggle::onDestroy() {
  if (ToggleGroup* g = group_.get()) g->remove(this);
}

}  // namespace engine::ui
