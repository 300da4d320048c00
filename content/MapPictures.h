#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

class CityMapPlan;

// The map panel's pictures: a top-down plan of each city map drawn from the map itself (its ground
// paint, then every object's footprint turned as it stands, taller objects darker at the edge), so
// the picture shows that map's streets, parks and blocks. Registered under "map0" ... "map3", the
// map unlock keys; a map whose plan cannot be made gets a plain picture with its bounds.
class MapPictures {
 public:
  static constexpr int width = 280;
  static constexpr int height = 210;
  // RGBA rows top to bottom; north (+z) up.
  static std::vector<std::uint8_t> draw(const CityMapPlan& plan, int width, int height);
  // Registers the four pictures and returns their names in map order.
  static std::vector<std::string> registerAll();
  // The maps' display names, in map order.
  static std::vector<std::string> names();
};

}  // namespace content
