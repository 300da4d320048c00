#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace content {

// The hole colours of the city match (GameMenu.playerColorArray), in colour-cell order: the four
// colours every player has, then the seven that unlock. A colour's unlock key is its eight-digit
// upper-case RGBA form.
class CityPalette {
 public:
  static const std::vector<engine::Color>& colors();
  static const std::vector<std::string>& keys();
  static constexpr int kAlwaysUnlocked = 4;
};

}  // namespace content
