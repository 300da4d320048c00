#pragma once

#include <vector>

#include "content/CityMapLayout.h"
#include "content/PropCatalogue.h"
#include "engine/math/Types.h"

namespace content {

// One edible object of a map: its kind, where its pivot (the middle of its bottom face) stands, its
// turn about the vertical axis (degrees), its size (the object's local scale) and the colour chosen for
// each of its kind's colour slots.
struct PlacedProp {
  const PropKind* kind = nullptr;
  engine::Vec3 position{0.0f};
  float yaw = 0.0f;
  engine::Vec3 size{1.0f};
  std::vector<engine::Color> colors;
};

// Something painted on the ground texture, in drawing order: a rectangle or an ellipse filling `rect`.
struct GroundPaint {
  GroundRect rect;
  engine::Color color;
  bool ellipse = false;
};

// A box in the world (centre and full size), for wake-up zones.
struct ZoneBox {
  engine::Vec3 center{0.0f};
  engine::Vec3 size{1.0f};
};

// Everything a city map holds, worked out from its layout and seed alone: the same layout always
// gives the same plan, object for object. The builder (CityMaps) turns it into scene objects.
class CityMapPlan {
 public:
  static CityMapPlan generate(const CityMapLayout& layout);

  const CityMapLayout& layout() const { return layout_; }
  const std::vector<PlacedProp>& props() const { return props_; }
  const std::vector<GroundPaint>& paint() const { return paint_; }
  const std::vector<ZoneBox>& zones() const { return zones_; }
  // The playable area; the bound markers stand on its sides.
  GroundRect bounds() const;
  // The ground slab: the bounds and the margin around them.
  GroundRect groundRect() const;

  // How far every object keeps from a spawn point, so a hole starts on open ground.
  static constexpr float kSpawnClearance = 3.0f;
  // Space left between the footprints of neighbouring objects.
  static constexpr float kGap = 0.08f;

 private:
  friend class CityMapGenerator;
  CityMapLayout layout_;
  std::vector<PlacedProp> props_;
  std::vector<GroundPaint> paint_;
  std::vector<ZoneBox> zones_;
};

}  // namespace content
