/*
 * Raises the application's events: each of the three methods passes its arguments on, unchanged,
 * to the channel that carries that kind of event. Objects reach the bus through `instance`, which
 * awake() sets and onDestroy() clears.
 */
#include "frontend/EventManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace frontend {

EventManager* EventManager::instance = nullptr;

void EventManager::awake() {
  if (instance && instance != this) {
    engine::Engine::current().destroy(gameObject());
    return;
  }
  instance = this;
  engine::Engine::current().dontDestroyOnLoad(gameObject());
}

void EventManager::onDestroy() {
  // A later copy that destroys itself also comes through here; the check leaves the surviving bus
  // registered.
  if (instance == this) instance = nullptr;
}

void EventManager::TriggerEvent(const std::string& eventName, int eventData) {
  onTriggerEvent.invoke(eventName, eventData);
}

void EventManager::OnPopupEvent(frontend::Method eventName, const std::string& Message,
                                std::function<void()> act) {
  onPopupEvent.invoke(eventName, Message, std::move(act));
}

void EventManager::OnMyScriptStateEvent(const std::string& key, bool myScriptState) {
  onMyScriptStateEvent.invoke(key, myScriptState);
}

}  // namespace frontend
