#pragma once

#include <string>
#include <vector>

namespace frontend {

// An unlock entry of the settings store: the colour or map under `id` is unlocked while the store
// holds 1 there (a missing key reads 0).
struct UnlockRegister {
  std::string id;
  bool have() const;
  void setHave(bool on) const;
};
using MapRegister = UnlockRegister;
using SkinRegister = UnlockRegister;

// The random-unlock reward of the colour and map panels, once its video is watched: one entry drawn
// uniformly from `locked`. An entry already unlocked (on its own cell since the list was made) logs
// `alreadyMessage` and changes nothing, staying in the list; otherwise it is unlocked and leaves the
// list. Returns the drawn index, -1 for an empty list.
int drawRandomUnlock(std::vector<UnlockRegister>& locked, const char* alreadyMessage);
// The entries of `ids` not unlocked yet, in order.
std::vector<UnlockRegister> stillLocked(const std::vector<std::string>& ids);

}  // namespace frontend
