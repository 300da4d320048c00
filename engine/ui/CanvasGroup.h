#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

// Fades and locks a subtree: its alpha multiplies into every graphic below it (groups nest by
// product); interactable = false makes every selectable below it inert (they still block the pointer);
// blocksRaycasts = false lets the pointer pass through the whole subtree to whatever lies beneath.
// A group with ignoreParentGroups starts afresh instead of combining with the groups above it.
// A disabled group has no effect.
class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  // Clamped to [0, 1].
  void setAlpha(float a);
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void setIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

  // What the groups on an object and above it impose on it.
  struct State {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static State stateAt(const GameObject* obj);

  bool shapesSubtree() const override { return true; }

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine::ui
