/*
 * Keeps a whole copy of the table at each successful commit, so deleted keys vanish without
 * reading the dirty set; a refused commit leaves the copy and count untouched.
 */
#include "engine/store/MemorySettingsStore.h"

#include "engine/core/Log.h"

namespace engine {

bool MemorySettingsStore::commit(const Changes& changes) {
  if (failSaves_) {
    Log::error("settings not saved: the in-memory store is set to fail");
    return false;
  }
  saved_ = changes.values;
  ++saveCount_;
  return true;
}

std::vector<SettingEntry> MemorySettingsStore::savedEntries() const {
  std::vector<SettingEntry> out;
  for (const auto& [key, value] : saved_)
    out.push_back({key, static_cast<SettingType>(value.index()), value});
  return out;
}

}  // namespace engine
