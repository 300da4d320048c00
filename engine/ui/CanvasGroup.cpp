/*
 * Clamps a group's opacity and combines the groups from an object up through its ancestors.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

void CanvasGroup::setAlpha(float a) {
  alpha_ = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
}

CanvasGroup::State CanvasGroup::stateAt(const GameObject* obj) {
  State s;
  for (const Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent()) {
    if (!t->gameObject()->hasSubtreeShapers()) continue;
    bool stop = false;
    for (CanvasGroup* g : t->gameObject()->getComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      s.alpha *= g->alpha_;
      s.interactable = s.interactable && g->interactable_;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts_;
      // Only noted here, so the other enabled groups on this object still count before the walk
      // ends: alphas 0.5 and 0.5 give 0.25.
      stop = stop || g->ignoreParentGroups_;
    }
    if (stop) break;
  }
  return s;
}

}  // namespace engine::ui
