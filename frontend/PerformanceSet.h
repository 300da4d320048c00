#pragma once

#include <optional>
#include <string_view>

#include "engine/render/GraphicsQuality.h"

namespace frontend {

// The graphics profile: which of "low" (the low-end profile), "high" (the full look) and "auto"
// (steps picked from the frame time) the player chose, kept in the settings store under "graphics".
class PerformanceSet {
 public:
  static constexpr std::string_view kKey = "graphics";

  static std::optional<engine::GraphicsMode> parse(std::string_view name);
  static std::string_view name(engine::GraphicsMode mode);

  // The stored choice; "auto" when none is stored, and when the stored text is none of the three
  // (said in the log, and the text is left as it is).
  static engine::GraphicsMode stored();
  static void store(engine::GraphicsMode mode);
};

}  // namespace frontend
