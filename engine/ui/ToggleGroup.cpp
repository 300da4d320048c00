/*
 * Holds its members by handle and switches the others off when one goes on; Toggle joins, leaves
 * and reports through the private methods.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine::ui {

void ToggleGroup::add(Toggle* t) {
  for (const auto& h : toggles_)
    if (h.get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::remove(Toggle* t) {
  // Handles whose toggle is gone are swept out along with t.
  std::erase_if(toggles_, [t](const Handle<Toggle>& h) { return !h || h.get() == t; });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (const auto& h : toggles_)
    if (Toggle* t = h.get()) out.push_back(t);
  return out;
}

bool ToggleGroup::anyTogglesOn() const {
  return !activeToggles().empty();
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::setAllTogglesOff() {
  const bool keep = allowSwitchOff_;
  // Toggle::set refuses to turn the last one off while this is false, so it is raised for the loop
  // and restored afterwards.
  allowSwitchOff_ = true;
  for (Toggle* t : toggles()) t->setIsOn(false);
  allowSwitchOff_ = keep;
}

void ToggleGroup::notifyOn(Toggle* on, bool notify) {
  // toggles() returns a copy, so a listener may join or leave the group without disturbing this
  // loop.
  for (Toggle* t : toggles())
    if (t != on && t->isOn()) {
      // Forced off: the one just turned on keeps the group non-empty.
      t->isOn_ = false;
      t->updateGraphic();
      if (notify) t->onValueChanged.invoke(false);
    }
}

}  // namespace engine::ui
