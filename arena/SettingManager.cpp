/*
 * Moves the sound and vibration settings between the profile and two toggles. Enabling copies the
 * profile into the fields, toggles and music player; disabling writes the toggles back and applies
 * the sound setting again. The loaded_ flag joins the two halves: nothing is stored unless the
 * preceding enable found a profile.
 */
#include "arena/SettingManager.h"

#include <string>

#include "arena/MusicManager.h"
#include "arena/ProfileManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "frontend/LoadingManager.h"

namespace arena {

SettingManager::SettingManager() {
  registerMethod("BackHome", [this]() { BackHome(); });
  // The argument arrives as text: "true", "True" and "1" count as true, any other string, such as
  // "TRUE", as false.
  registerMethod("MusicOpenOrClose",
                 [this](const std::string& a) { MusicOpenOrClose(a == "true" || a == "True" || a == "1"); });
}

void SettingManager::MusicOpenOrClose(bool OpenOrClose) {
  if (MusicManager* m = MusicManager::instance)
    m->Mute(OpenOrClose);
  else
    engine::Log::warning("SettingManager: no music player; the sound switch has no effect");
}

void SettingManager::BackHome() {
  if (frontend::LoadingManager* loader = frontend::LoadingManager::instance) {
    loader->Load("Main");
  } else {
    engine::Log::warning("SettingManager: no scene loader; \"Main\" is loaded directly");
    engine::Engine::current().scenes().loadScene("Main");
  }
}

// Dereferences the profile unchecked, so callers must test ProfileManager::instance first.
void SettingManager::copyFromProfile() {
  const ProfileManager* p = ProfileManager::instance;
  music = p->music;
  vibrate = p->vibrate;
}

void SettingManager::onEnable() {
  if (!ProfileManager::instance) {
    engine::Log::warning("SettingManager: no arena profile is loaded; the switches are not set");
    loaded_ = false;
    return;
  }
  copyFromProfile();
  if (engine::ui::Toggle* t = musicToggle.get()) t->setIsOn(music);
  if (engine::ui::Toggle* t = vibrateToggle.get()) t->setIsOn(vibrate);
  MusicOpenOrClose(music);
  loaded_ = true;
}

void SettingManager::onDisable() {
  // Switches that never showed the profile (the panel hidden while the scene is built, or a
  // teardown after the profile is gone) must not overwrite it.
  if (!loaded_) return;
  // Cleared before the profile check, so a second disable without an enable in between stores
  // nothing.
  loaded_ = false;
  ProfileManager* p = ProfileManager::instance;
  if (!p) return;
  if (engine::ui::Toggle* t = musicToggle.get()) p->SetIntProfile("music", t->isOn() ? 1 : 0);
  if (engine::ui::Toggle* t = vibrateToggle.get()) p->SetIntProfile("vibrate", t->isOn() ? 1 : 0);
  // Reads from the profile, not the toggles, so a missing toggle still leaves its field with the
  // profile's value.
  copyFromProfile();
  MusicOpenOrClose(music);
}

}  // namespace arena
