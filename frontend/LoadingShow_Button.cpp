/*
 * Passes a button's call on to the running curtain. Buttons find the method by its registered
 * string, so that spelling has to stay as it is.
 */
#include "frontend/LoadingShow_Button.h"

#include "engine/core/Log.h"
#include "frontend/LoadingShow.h"

namespace frontend {

LoadingShow_Button::LoadingShow_Button() {
  registerMethod("OpenLoding", [this] { OpenLoding(); });
}

void LoadingShow_Button::OpenLoding() {
  if (LoadingShow* curtain = LoadingShow::Instance()) {
    curtain->ActivateAndHideWithProgress();
    return;
  }
  engine::Log::error("LoadingShow_Button: no loading curtain is running");
}

}  // namespace frontend
