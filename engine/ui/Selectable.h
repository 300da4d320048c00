#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

class Graphic;

// How a selectable looks right now; the renderer may read it for sprite swaps, and the colour tint
// transition applies it to the target graphic.
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
  Color normal{1.0f, 1.0f, 1.0f, 1.0f};
  Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
};

// Base of the widgets a player operates (button, slider, toggle, input field). It tracks hover and
// press from the pointer and tints its target graphic by state (the graphic on the same object unless
// set). It is interactable only when its own flag and every canvas group above allow it; an inert
// selectable still takes the pointer, so a press on it does not fall through to what lies beneath.
class Selectable : public Component,
                   public IPointerDown,
                   public IPointerUp,
                   public IPointerEnter,
                   public IPointerExit {
 public:
  enum class Transition { None, ColorTint };

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  // The own flag, the canvas groups above, and the component being active and enabled.
  bool isInteractable() const;

  Graphic* targetGraphic() const { return target_.get(); }
  void setTargetGraphic(Graphic* g);
  Transition transition() const { return transition_; }
  void setTransition(Transition t);
  const ColorBlock& colors() const { return colors_; }
  void setColors(const ColorBlock& c);

  SelectionState visualState() const;
  bool isPointerInside() const { return inside_ > 0; }
  bool isPointerDown() const { return pressPointer_.has_value(); }

  void onPointerDown(PointerEventData& e) override;
  void onPointerUp(PointerEventData& e) override;
  void onPointerEnter(PointerEventData& e) override;
  void onPointerExit(PointerEventData& e) override;

  void awake() override;
  void lateUpdate() override;
  void onDisable() override;

 protected:
  // Puts the state's colour on the target graphic.
  void applyTransition();

 private:
  bool interactable_ = true;
  Handle<Graphic> target_;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  int inside_ = 0;  // pointers over it (several fingers may be)
  std::optional<int> pressPointer_;
};

}  // namespace engine::ui
