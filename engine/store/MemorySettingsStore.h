#pragma once

#include <cstddef>
#include <vector>

#include "engine/store/SettingsStore.h"

namespace engine {

// A store that keeps its "durable" copy in memory: for tests, which can read what the last save made
// durable and make saves fail to exercise the callers' error paths.
class MemorySettingsStore : public SettingsStore {
 public:
  // What the last successful save left behind, ordered by key.
  std::vector<SettingEntry> savedEntries() const;
  std::size_t saveCount() const { return saveCount_; }
  // While on, save() writes nothing and returns false, as on a full disk.
  void setFailSaves(bool fail) { failSaves_ = fail; }

 protected:
  bool commit(const Changes& changes) override;

 private:
  Table saved_;
  std::size_t saveCount_ = 0;
  bool failSaves_ = false;
};

}  // namespace engine
