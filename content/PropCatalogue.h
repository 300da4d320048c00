#pragma once

#include <string>
#include <vector>

#include "content/PropShape.h"
#include "engine/math/Types.h"

namespace content {

// One drawn piece of a prop, in the prop's own units at its nominal size: `bottom` is the centre of
// the piece's bottom face, `size` its extent. Pieces are scaled with the prop, so a prop built larger
// or smaller than nominal keeps its proportions.
struct PropPart {
  PropShape shape = PropShape::Box;
  engine::Vec3 bottom{0.0f};
  engine::Vec3 size{1.0f};
  int slot = 0;          // index into PropKind::slots: which colour choice paints it
  bool windows = false;  // a facade: the window texture tiles over it by floors
};

// A kind of edible object: its nominal footprint and height, the pieces it is drawn with, the colour
// choices of its pieces, and whether it counts as a building for the bots' targeting.
struct PropKind {
  std::string name;
  engine::Vec3 size{1.0f};
  bool building = false;
  std::vector<PropPart> parts;
  std::vector<std::vector<engine::Color>> slots;
};

// The fixed list of kinds every map draws from.
class PropCatalogue {
 public:
  static const std::vector<PropKind>& kinds();
  // The kind with this name, or null.
  static const PropKind* find(const std::string& name);

  // Name of the tiling window texture that facades use (registered by the map builder).
  static constexpr const char* kWindowTexture = "city/windows";
  // Height of one storey and width of one window bay, in world units.
  static constexpr float kStorey = 0.55f;
  static constexpr float kBay = 0.6f;
};

}  // namespace content
