#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UIEvent.h"

namespace frontend {

// Kinds of popup requests.
enum class Method : int { Popup = 0 };
// What a popup window listens to.
enum class Mode : int { None = 0, Popup = 1, MyScriptState = 2 };

// The application's event bus: three channels that scene objects raise and listen to. One per run: the
// first copy survives scene loads and becomes `instance`; later copies destroy themselves.
class EventManager : public engine::Component {
 public:
  static EventManager* instance;

  engine::ui::UIEvent<const std::string&, int> onTriggerEvent;
  engine::ui::UIEvent<frontend::Method, const std::string&, std::function<void()>> onPopupEvent;
  engine::ui::UIEvent<const std::string&, bool> onMyScriptStateEvent;

  void TriggerEvent(const std::string& eventName, int eventData);
  void OnPopupEvent(frontend::Method eventName, const std::string& Message, std::function<void()> act);
  void OnMyScriptStateEvent(const std::string& key, bool myScriptState);

  void awake() override;
  void onDestroy() override;
};

}  // namespace frontend
