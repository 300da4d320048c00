/*
 * Turns a button's text argument into a number and passes it to the live host bridge, or logs a
 * warning when the text or the bridge is unusable.
 */
#include "services/ButtonClick.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "services/Constant.h"

namespace services {

using engine::Log;

void ButtonClick::awake() {
  registerMethod("OnClick", [this](const std::string& arg) {
    int code = 0;
    auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), code);
    // The whole text must be consumed: "12a" stops at the "a", " 7" fails at the space, and a
    // number too large for int sets ec.
    if (arg.empty() || ec != std::errc() || end != arg.data() + arg.size()) {
      Log::warning("ButtonClick.OnClick needs a whole-number state code, got \"" + arg + "\"");
      return;
    }
    OnClick(code);
  });
}

void ButtonClick::OnClick(int Num) {
  if (!Constant::instance) {
    Log::warning("ButtonClick: no host bridge (Constant) is live; state " + std::to_string(Num) +
                 " not sent");
    return;
  }
  Constant::instance->changeState(Num);
}

}  // namespace services
