/*
 * Turns Escape into a single step back. The checks run in a fixed order and the first that applies
 * ends the call: leave a finished match, do nothing under an active wait menu, close one open
 * panel, or open the quit prompt over the game menu.
 */
#include "frontend/TopMenu.h"

#include "engine/core/Log.h"
#include "engine/ui/Input.h"
#include "frontend/PopupMenu.h"
#include "frontend/WaitMenu.h"

namespace frontend {

using engine::GameObject;
using engine::Log;

TopMenu* TopMenu::Instance = nullptr;

namespace {

bool shown(const engine::Handle<GameObject>& panel) {
  const GameObject* g = panel.get();
  return g && g->activeInHierarchy();
}

}  // namespace

void TopMenu::awake() {
  // Start hooks need active objects; SkinMenu, for one, hides itself in its own start().
  for (auto& panel : menuObjectArr)
    if (GameObject* g = panel.get()) g->setActive(true);
  Instance = this;
}

void TopMenu::start() {
  if (GameObject* g = videoSkinsParent.get()) g->setActive(false);
}

void TopMenu::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void TopMenu::update() {
  if (engine::Input::getKey(engine::Key::Escape)) backPressed();
}

void TopMenu::backPressed() {
  // The isGameDone callback is optional; without it the board never counts as finished.
  if (shown(boardMenu) && isGameDone && isGameDone()) {
    // Leaving reloads the scene; a held key must not ask for it again while the load is under way.
    if (left_) return;
    left_ = true;
    if (leaveMatch)
      leaveMatch();
    else
      Log::warning("TopMenu: no way to leave the match is wired");
    return;
  }
  if (WaitMenu* wait = WaitMenu::Instance; wait && wait->gameObject()->activeInHierarchy()) return;
  // The list order decides which panel closes first when several are shown.
  for (auto* panel : {&settingsMenu, &skinMenu, &mapMenu, &shopMenu}) {
    if (!shown(*panel)) continue;
    if (!panel->get()->sendMessage("CloseMenu"))
      Log::warning("TopMenu: " + panel->get()->name() + " has no CloseMenu");
    return;
  }
  if (shown(gameMenu)) {
    if (PopupMenu* popup = PopupMenu::Instance)
      popup->OpenMenu();
    else
      Log::warning("TopMenu: the scene has no quit prompt to open");
  }
}

}  // namespace frontend
