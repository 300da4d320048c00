#pragma once

#include <string>
#include <vector>

#include "content/CityMapPlan.h"
#include "engine/core/Random.h"

namespace content {

// Works a layout out into a plan: paints the streets and districts, lines the sidewalks with street
// furniture and parked cars, and fills every block with its district's buildings and props. Objects
// never overlap, keep off the carriageways (parked cars excepted), off water (boats excepted) and
// clear of the spawn points. All draws come from one generator seeded by the layout, in a fixed order.
class CityMapGenerator {
 public:
  explicit CityMapGenerator(const CityMapLayout& layout);
  CityMapPlan run();

 private:
  enum class Ground { Land, Water, Road };

  // Places one object if its footprint is free; false (nothing placed) otherwise.
  bool place(const std::string& kind, float x, float z, float yaw, engine::Vec3 size,
             Ground where = Ground::Land);
  // The kind's nominal size times a uniform jitter.
  engine::Vec3 jittered(const std::string& kind, float lo = 0.9f, float hi = 1.1f);
  bool placeJittered(const std::string& kind, float x, float z, float yaw, Ground where = Ground::Land);
  // Tries `count` random spots in r for kinds drawn by weight.
  void scatter(const GroundRect& r, const std::vector<std::pair<std::string, int>>& kinds, int count,
               bool randomYaw = true);
  void paintRect(const GroundRect& r, const engine::Color& c) { plan_.paint_.push_back({r, c, false}); }
  void paintEllipse(const GroundRect& r, const engine::Color& c) { plan_.paint_.push_back({r, c, true}); }
  engine::Color color(const std::string& name, const char* fallback) const;
  float yawRight() { return static_cast<float>(rng_.range(0, 4) * 90); }

  // Footprint of an object of this size turned by yaw, as an axis-aligned rectangle.
  static GroundRect footprint(float x, float z, float yaw, const engine::Vec3& size);
  bool isFree(const GroundRect& f, Ground where) const;
  void occupy(const GroundRect& f);
  bool onWater(const GroundRect& f, bool whole) const;

  void paintRoads();
  void lineSidewalks(const RoadLayout& road);
  void parkAlong(const RoadLayout& road);
  // Distance from t (along this road) to the nearest crossing road's centre line, and that road's
  // half width plus sidewalk.
  bool nearCrossing(const RoadLayout& road, float t, float extra) const;

  // Buildings along the inside of each edge of r, fronts facing the street.
  void edgeRow(const GroundRect& r, const std::vector<std::string>& kinds, float wMin, float wMax, float dMin,
               float dMax, float hMin, float hMax);
  void carRows(const GroundRect& r, float fill);
  void fill(const BlockLayout& b);
  void towers(const GroundRect& r);
  void offices(const GroundRect& r);
  void shops(const GroundRect& r);
  void apartments(const GroundRect& r);
  void park(const GroundRect& r);
  void plaza(const GroundRect& r);
  void parking(const GroundRect& r);
  void houses(const GroundRect& r);
  void docks(const GroundRect& r);
  void warehouses(const GroundRect& r);
  void market(const GroundRect& r);
  void school(const GroundRect& r);
  void gas(const GroundRect& r);
  void beach(const GroundRect& r);
  void water(const GroundRect& r, bool ellipse);
  void pier(const GroundRect& r);
  void zones();

  CityMapPlan plan_;
  engine::Rng rng_;
  std::vector<GroundRect> taken_;
  std::vector<std::vector<std::size_t>> cells_;  // spatial hash over taken_
  int cellsX_ = 0, cellsZ_ = 0;
  float cellSize_ = 4.0f;
  std::vector<GroundRect> roads_;
  std::vector<GroundPaint> water_;
};

}  // namespace content
