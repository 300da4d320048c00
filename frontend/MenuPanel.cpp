/*
 * Opens and closes a panel at once, after a wait in seconds, or by method name. The delayed forms
 * hand their own name to the timer, so a due call comes back through callByName and ends in the
 * immediate operation.
 */
#include "frontend/MenuPanel.h"

#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/Constant.h"

namespace frontend {

MenuPanel::MenuPanel() {
  registerMethod("OpenMenu", [this](const std::string& arg) { callByName(arg, true); });
  registerMethod("CloseMenu", [this](const std::string& arg) { callByName(arg, false); });
}

void MenuPanel::OpenMenu() {
  animateOpen();
  onOpen();
  gameObject()->setActive(true);
}

// The object stays active here because the animation still has to play; finishClose turns it off.
void MenuPanel::CloseMenu() {
  animateClose();
}

void MenuPanel::OpenMenu(float waitTime) {
  invoke("OpenMenu", waitTime);
}

void MenuPanel::CloseMenu(float waitTime) {
  invoke("CloseMenu", waitTime);
}

void MenuPanel::finishClose() {
  gameObject()->setActive(false);
}

void MenuPanel::reportHostState(int code) const {
  if (services::Constant* bridge = services::Constant::instance) {
    bridge->changeState(code);
    return;
  }
  engine::Log::warning(name() + ": no host bridge (Constant) is live; state " + std::to_string(code) +
                       " not sent");
}

void MenuPanel::callByName(const std::string& arg, bool open) {
  if (arg.empty()) {
    open ? OpenMenu() : CloseMenu();
    return;
  }
  float wait = 0.0f;
  auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), wait);
  // from_chars stops at the first character it cannot use, so "1.5s" yields 1.5 and only the end
  // check rejects it. "inf" and "nan" parse without error, hence isfinite.
  if (ec != std::errc() || end != arg.data() + arg.size() || !std::isfinite(wait)) {
    engine::Log::warning(name() + (open ? ".OpenMenu" : ".CloseMenu") +
                         " needs no argument or a wait time in seconds, got \"" + arg + "\"");
    return;
  }
  open ? OpenMenu(wait) : CloseMenu(wait);
}

}  // namespace frontend
