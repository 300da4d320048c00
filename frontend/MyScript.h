#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "frontend/EventManager.h"

namespace frontend {

// A popup window driven by the event bus. In Popup mode a popup request shows it with the request's
// message, and its button runs the request's action and hides the window again (a newer request
// replaces message and action). In MyScriptState mode a state event for its key shows or hides it.
// It hides itself when it starts.
class MyScript : public engine::Component {
 public:
  Mode mode = Mode::None;
  std::string myScript_Key;
  engine::Handle<engine::ui::Button> button;
  engine::Handle<engine::ui::Text> text;  // may be absent

  void OnPopupEvent(frontend::Method kind, const std::string& message, std::function<void()> act);
  void OnMyScriptStateEvent(const std::string& key, bool state);
  // A handler for the trigger channel: "ActivateObject" shows the window.
  void OnMyEventTriggered(const std::string& eventName, int eventData);

  void start() override;
  void onDestroy() override;

 private:
  engine::ui::UIEvent<>::Id popupId_ = 0, stateId_ = 0;
  bool subscribed_ = false;
};

}  // namespace frontend
