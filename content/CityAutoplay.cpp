/*
 * Acts on the run's options through the menus' singletons: start() only flags the match
 * controller, while update() runs a one-way sequence of select, play and continue. Each step has
 * its own latch, so it happens at most once in the component's life.
 */
#include "content/CityAutoplay.h"

#include "city/GameMenu.h"
#include "content/CityPlayOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "frontend/BoardMenu.h"
#include "frontend/MainMenu.h"
#include "frontend/MainScroller.h"
#include "frontend/MainTextScroller.h"

namespace content {

void CityAutoplay::start() {
  if (CityPlayOptions::current().autoplay && city::GameMenu::Instance)
    city::GameMenu::Instance->autopilotPlayer = true;
}

void CityAutoplay::update() {
  const CityPlayOptions& o = CityPlayOptions::current();
  frontend::MainMenu* menu = frontend::MainMenu::Instance;
  if (!applied_) {
    // Latched before the null checks, so a menu or selector absent on the first update is not
    // tried again.
    applied_ = true;
    if (menu && o.mode) {
      if (frontend::MainScroller* s = menu->scroller.get()) s->selectCell(*o.mode);
    }
    if (menu && o.lengthIndex) {
      if (frontend::MainTextScroller* s = menu->timeScroller.get()) s->selectCell(*o.lengthIndex);
    }
  }
  if (!o.autoplay) return;
  const float now = engine::Time::time();
  if (!pressedPlay_ && menu && menu->gameObject()->activeInHierarchy()) {
    // A negative stamp means not seen yet. With the menu first seen at 3.0 and menuSeconds 1.5,
    // play is pressed on the first frame at or after 4.5.
    if (menuShownAt_ < 0.0f) menuShownAt_ = now;
    if (now - menuShownAt_ >= o.menuSeconds) {
      pressedPlay_ = true;
      engine::Log::info("autoplay: play");
      if (engine::ui::Button* b = playButton.get())
        b->onClick.invoke();
      else
        menu->OnClickPlay();
    }
  }
  city::GameMenu* match = city::GameMenu::Instance;
  frontend::BoardMenu* board = frontend::BoardMenu::Instance;
  if (!pressedContinue_ && match && match->isGameDone && board && board->gameObject()->activeInHierarchy()) {
    if (boardShownAt_ < 0.0f) boardShownAt_ = now;
    if (now - boardShownAt_ >= o.boardSeconds) {
      pressedContinue_ = true;
      engine::Log::info("autoplay: continue");
      if (engine::ui::Button* b = continueButton.get())
        b->onClick.invoke();
      else
        board->OnClickContinue();
    }
  }
}

}  // namespace content
