#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {

class Toggle;

// Keeps at most one of its toggles on (radio buttons). With allowSwitchOff, the one on may be turned
// off, leaving none on.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void setAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
  bool anyTogglesOn() const;
  std::vector<Toggle*> activeToggles() const;
  std::vector<Toggle*> toggles() const;
  // Turns every toggle off, whatever allowSwitchOff says (listeners are told).
  void setAllTogglesOff();

 private:
  friend class Toggle;
  void add(Toggle* t);
  void remove(Toggle* t);
  // t was turned on: the others go off, telling their listeners when notify is set.
  void notifyOn(Toggle* t, bool notify);

  bool allowSwitchOff_ = false;
  std::vector<Handle<Toggle>> toggles_;
};

}  // namespace engine::ui
