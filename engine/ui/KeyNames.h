#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Key.h"

namespace engine {

// Keys by the names the platform layer gives them ("Escape", "Return", "Left", "A", "F5", "Space",
// "Left Shift", "Keypad Enter"), as input scripts write them. Names compare without regard to case.
class KeyNames {
 public:
  static std::optional<Key> find(std::string_view name);
  // The name of a key; "" for Key::Unknown.
  static std::string name(Key key);
};

}  // namespace engine
