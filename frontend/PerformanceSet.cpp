/*
 * Turns the player's graphics choice into a stored word and back. Saving goes through name and
 * loading through parse, so the two tables must agree: a word that only name knew would load as
 * Auto with a warning.
 */
#include "frontend/PerformanceSet.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace frontend {

// The match is exact and case-sensitive, so "Low" yields nullopt just as an unknown word does.
std::optional<engine::GraphicsMode> PerformanceSet::parse(std::string_view name) {
  if (name == "low") return engine::GraphicsMode::Low;
  if (name == "high") return engine::GraphicsMode::High;
  if (name == "auto") return engine::GraphicsMode::Auto;
  return std::nullopt;
}

std::string_view PerformanceSet::name(engine::GraphicsMode mode) {
  switch (mode) {
    case engine::GraphicsMode::Low:
      return "low";
    case engine::GraphicsMode::High:
      return "high";
    case engine::GraphicsMode::Auto:
      break;
  }
  // Auto leaves the switch to land here, and so would a value outside the enum.
  return "auto";
}

engine::GraphicsMode PerformanceSet::stored() {
  const engine::SettingsStore& store = engine::SettingsStore::current();
  // Tested apart from parse so that a profile without the key gets Auto without a warning.
  if (!store.hasKey(kKey)) return engine::GraphicsMode::Auto;
  const std::string text = store.getString(kKey);
  if (auto mode = parse(text)) return *mode;
  engine::Log::warning("PerformanceSet: the stored graphics setting \"" + text +
                       "\" is not low, high or auto; using auto");
  return engine::GraphicsMode::Auto;
}

void PerformanceSet::store(engine::GraphicsMode mode) {
  engine::SettingsStore::current().setString(kKey, name(mode));
}

}  // namespace frontend
