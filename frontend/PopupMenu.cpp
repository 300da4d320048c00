/*
 * Sets the host state in the constructor, publishes the instance in awake and hides the panel in
 * start.
 */
#include "frontend/PopupMenu.h"

#include "services/HostState.h"

namespace frontend {

PopupMenu* PopupMenu::Instance = nullptr;

PopupMenu::PopupMenu() {
  openHostState = services::HostState::CityQuitPrompt;
}

void PopupMenu::awake() {
  Instance = this;
}

void PopupMenu::start() {
  hideAtStart();
}

void PopupMenu::onDestroy() {
  // A newer instance's pointer survives an older one's destruction.
  if (Instance == this) Instance = nullptr;
}

}  // namespace frontend
