/*
 * Copies the colours of the two team pictures onto the slider's fill and its own image in each
 * late update, so a changed colour shows without any notification.
 */
#include "content/TeamBarTint.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace content {

void TeamBarTint::lateUpdate() {
  // The colours are only drawn.
  if (!engine::ui::EventSystem::viewsDrawn()) return;
  engine::ui::Slider* s = slider.get();
  if (!s) return;
  // Each handle is tested on its own, so one missing picture still lets the other side be painted.
  if (engine::ui::Image* a = team1.get())
    if (engine::ui::RectTransform* fill = s->fillRect())
      if (auto* img = fill->gameObject()->getComponent<engine::ui::Image>()) img->setColor(a->color());
  if (engine::ui::Image* b = team2.get())
    if (auto* img = s->gameObject()->getComponent<engine::ui::Image>()) img->setColor(b->color());
}

}  // namespace content
