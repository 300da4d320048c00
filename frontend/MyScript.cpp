/*
 * Connects a window to one event bus channel chosen by its mode, then hides it until an event
 * arrives. The connection is made once, at start, so the bus must exist by then; without it the
 * window is hidden and stays unsubscribed.
 */
#include "frontend/MyScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace frontend {

void MyScript::start() {
  engine::Log::info("MyScript Start method executed.");
  EventManager* bus = EventManager::instance;
  if (mode == Mode::MyScriptState && bus) {
    stateId_ = bus->onMyScriptStateEvent.add(
        [this](const std::string& key, bool state) { OnMyScriptStateEvent(key, state); });
    subscribed_ = true;
  } else if (mode == Mode::Popup) {
    engine::Log::info("Popup1");
    if (bus) {
      popupId_ = bus->onPopupEvent.add(
          [this](frontend::Method kind, const std::string& message, std::function<void()> act) {
            OnPopupEvent(kind, message, std::move(act));
          });
      subscribed_ = true;
    }
  }
  // Hiding keeps the subscription, which ends only in onDestroy, so a later event can show the
  // window again.
  gameObject()->setActive(false);
}

void MyScript::onDestroy() {
  EventManager* bus = EventManager::instance;
  if (!subscribed_ || !bus) return;
  // The mode must not change after start, because it decides which channel the stored id belongs
  // to.
  if (mode == Mode::MyScriptState) bus->onMyScriptStateEvent.remove(stateId_);
  if (mode == Mode::Popup) bus->onPopupEvent.remove(popupId_);
}

void MyScript::OnPopupEvent(frontend::Method kind, const std::string& message, std::function<void()> act) {
  if (kind != frontend::Method::Popup) return;
  gameObject()->setActive(true);
  if (engine::ui::Text* t = text.get()) t->setText(message);
  if (engine::ui::Button* b = button.get()) {
    // Without this, one press would also run the actions of earlier requests.
    b->onClick.clear();
    engine::Handle<engine::GameObject> window(gameObject());
    // The action runs first and may destroy the window, so the handle is looked up afterwards.
    b->onClick.add([act = std::move(act), window] {
      if (act) act();
      if (engine::GameObject* w = window.get()) w->setActive(false);
    });
  }
}

void MyScript::OnMyScriptStateEvent(const std::string& key, bool state) {
  if (key == myScript_Key) gameObject()->setActive(state);
}

void MyScript::OnMyEventTriggered(const std::string& eventName, int) {
  if (eventName == "ActivateObject") gameObject()->setActive(true);
}

}  // namespace frontend
