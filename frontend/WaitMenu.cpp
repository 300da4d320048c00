/*
 * Runs the timed wait before a match. Each open drops the previous wait, picks new times and
 * starts a fill whose completion calls barFull, which asks for the match and then closes the
 * panel. Without a bar, a plain delayed call keeps the same timing.
 */
#include "frontend/WaitMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tween.h"

namespace frontend {

using engine::Tween;
using engine::ui::Slider;

WaitMenu* WaitMenu::Instance = nullptr;

WaitMenu::WaitMenu() {
  scaleSeconds = kOpenSeconds;
}

void WaitMenu::awake() {
  Instance = this;
}

void WaitMenu::start() {
  rememberKeepY();
  setScaleY(0.0f);
  gameObject()->setActive(false);
}

void WaitMenu::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void WaitMenu::onOpen() {
  // The call used when there is no bar is tied to this panel, so cancelling the bar's tweens would
  // not stop it.
  fill_.cancel();
  Slider* bar = slider.get();
  if (bar) {
    Tween::cancel(bar);
    bar->setValue(0.0f);
  }
  if (engine::Platform::isEditor()) {
    fillDuration_ = kEditorDuration;
    fillDelay_ = 0.0f;
  } else {
    // Delay and fill together take from 0.5 + 2.5 = 3 s to 1.2 + 5 = 6.2 s.
    fillDuration_ = engine::Random::range(kMinDuration, kMaxDuration);
    fillDelay_ = engine::Random::range(kMinDelay, kMaxDelay);
  }
  engine::Handle<WaitMenu> self(this);
  auto done = [self] {
    if (self) self->barFull();
  };
  if (!bar) {
    engine::Log::warning("WaitMenu: no bar to fill; the wait runs without one");
    fill_ = Tween::delayedCall(this, fillDelay_ + fillDuration_, done);
    return;
  }
  // The tween's callbacks go through a handle, since the bar can be destroyed during the fill.
  engine::Handle<Slider> h(bar);
  fill_ = Tween::to(
      bar, [h] { return h ? h->value() : 0.0f; },
      [h](float v) {
        if (h) h->setValue(v);
      },
      1.0f, fillDuration_);
  fill_.setDelay(fillDelay_).setOnComplete(done);
}

void WaitMenu::barFull() {
  if (openGameMenu)
    openGameMenu(kMatchDelay);
  else
    engine::Log::warning("WaitMenu: no match controller is wired to open; the match does not start");
  CloseMenu();
}

}  // namespace frontend
