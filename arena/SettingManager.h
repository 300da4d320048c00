#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Toggle.h"

namespace arena {

// The settings panel: sound and vibration switches mirrored from the profile when the panel shows and
// stored when it hides, and the way back home. Sits on the settings panel itself.
class SettingManager : public engine::Component {
 public:
  bool music = true;
  bool vibrate = true;
  engine::Handle<engine::ui::Toggle> musicToggle;
  engine::Handle<engine::ui::Toggle> vibrateToggle;

  SettingManager();

  void MusicOpenOrClose(bool OpenOrClose);
  void BackHome();

  void onEnable() override;
  void onDisable() override;

 private:
  void copyFromProfile();
  bool loaded_ = false;  // the switches show the profile: only then are they worth storing
};

}  // namespace arena
