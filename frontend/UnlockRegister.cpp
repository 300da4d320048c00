/*
 * Keeps no unlock state of its own: an entry is only a key, and each question goes to the saved
 * value. The draw gets a list made earlier, so it asks again before unlocking.
 */
#include "frontend/UnlockRegister.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/SettingsStore.h"
#include "frontend/SavedProgress.h"

namespace frontend {

bool UnlockRegister::have() const {
  return SavedProgress::readInt(id) == 1;
}

void UnlockRegister::setHave(bool on) const {
  engine::SettingsStore::current().setInt(id, on ? 1 : 0);
}

int drawRandomUnlock(std::vector<UnlockRegister>& locked, const char* alreadyMessage) {
  if (locked.empty()) return -1;
  const int i = engine::Random::range(0, static_cast<int>(locked.size()));
  const UnlockRegister& entry = locked[static_cast<std::size_t>(i)];
  if (entry.have()) {
    engine::Log::info(alreadyMessage);
    return i;
  }
  // Must come before the erase: `entry` refers to an element of `locked`, which erasing shifts or
  // ends.
  entry.setHave(true);
  locked.erase(locked.begin() + i);
  return i;
}

std::vector<UnlockRegister> stillLocked(const std::vector<std::string>& ids) {
  std::vector<UnlockRegister> out;
  for (const std::string& id : ids) {
    UnlockRegister r{id};
    if (!r.have()) out.push_back(std::move(r));
  }
  return out;
}

}  // namespace frontend
