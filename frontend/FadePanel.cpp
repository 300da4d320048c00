/*
 * Shows and hides a panel by tweening the alpha of its canvas group. Closing ends in
 * finishClose(), called by the tween's completion or, without a group, directly, so both ways
 * reach the same end.
 */
#include "frontend/FadePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/tween/Tween.h"

namespace frontend {

using engine::Tween;
using engine::ui::CanvasGroup;

namespace {

void fade(CanvasGroup* g, float from, float to, std::function<void()> done) {
  // Without this, a fade still running when the panel is opened or closed again would keep writing
  // alpha alongside the new one.
  Tween::cancel(g);
  g->setAlpha(from);
  engine::Handle<CanvasGroup> h(g);
  auto tween = Tween::to(
      g, [h] { return h ? h->alpha() : 0.0f; },
      [h](float a) {
        if (h) h->setAlpha(a);
      },
      to, FadePanel::kFadeSeconds);
  if (done) tween.setOnComplete(std::move(done));
}

}  // namespace

CanvasGroup* FadePanel::group() {
  CanvasGroup* g = canvasGroup.get();
  // The flag limits the warning to one per panel, though every open and close asks for the group.
  if (!g && !warned_) {
    warned_ = true;
    engine::Log::warning(name() + ": no canvas group to fade; the panel shows and hides at once");
  }
  return g;
}

void FadePanel::hideAtStart() {
  if (CanvasGroup* g = group()) {
    Tween::cancel(g);
    g->setAlpha(0.0f);
  }
  gameObject()->setActive(false);
}

void FadePanel::animateOpen() {
  if (CanvasGroup* g = group()) fade(g, 0.0f, 1.0f, {});
}

void FadePanel::animateClose() {
  CanvasGroup* g = group();
  if (!g) {
    finishClose();
    return;
  }
  engine::Handle<FadePanel> self(this);
  fade(g, 1.0f, 0.0f, [self] {
    if (self) self->finishClose();
  });
}

void FadePanel::onOpen() {
  if (!openScreenView.empty()) engine::Analytics::shared().screenView(openScreenView);
  if (openHostState != 0) reportHostState(openHostState);
}

}  // namespace frontend
