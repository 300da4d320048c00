#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Graphic;
class ToggleGroup;

// An on/off switch. A click flips it (when interactable); its check graphic is enabled exactly while
// it is on. In a group, turning one on turns the others off, and the last one on cannot be turned off
// unless the group allows it.
class Toggle : public Selectable, public IPointerClick {
 public:
  UIEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  Graphic* graphic() const { return graphic_.get(); }
  void setGraphic(Graphic* g);
  ToggleGroup* group() const { return group_.get(); }
  // Joins a group (or leaves with null). Joining while on turns the group's others off.
  void setGroup(ToggleGroup* g);

  void onPointerClick(PointerEventData& e) override;
  void awake() override;
  void onDestroy() override;

 private:
  friend class ToggleGroup;
  void set(bool on, bool notify);
  void updateGraphic();

  bool isOn_ = false;
  Handle<Graphic> graphic_;
  Handle<ToggleGroup> group_;
};

}  // namespace engine::ui
