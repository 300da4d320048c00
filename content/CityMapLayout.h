#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Types.h"

namespace content {

// An axis-aligned rectangle of the ground, x0 <= x1 and z0 <= z1.
struct GroundRect {
  float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  float width() const { return x1 - x0; }
  float depth() const { return z1 - z0; }
  engine::Vec2 center() const { return {(x0 + x1) * 0.5f, (z0 + z1) * 0.5f}; }
  bool contains(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
  GroundRect inset(float d) const { return {x0 + d, z0 + d, x1 - d, z1 - d}; }
  bool overlaps(const GroundRect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
};

// A straight, axis-aligned street: its centre line from `a` to `b`, the carriageway width, the
// sidewalk width on each side, and how likely each curb slot holds a parked car.
struct RoadLayout {
  engine::Vec2 a{0.0f}, b{0.0f};
  float width = 6.0f;
  float sidewalk = 1.5f;
  float parked = 0.35f;
  bool horizontal() const { return a.y == b.y; }
};

// A rectangle filled by one of the district generators ("towers", "park", "docks", ...).
struct BlockLayout {
  GroundRect rect;
  std::string fill;
};

// One city map as its data file describes it (data/maps/mapN.json). Streets come from a grid of full
// length roads plus any extra road segments; the cells between grid roads become blocks whose fill is
// listed per cell or drawn from weighted choices; extra blocks (water, piers, a lake) are painted and
// filled after the grid. Everything the map holds follows from this and the seed.
struct CityMapLayout {
  std::string name;
  std::uint32_t seed = 1;
  engine::Vec2 size{100.0f, 100.0f};            // playable area, centred on the origin
  float margin = 20.0f;                         // ground beyond the playable area
  engine::Color base;                           // paving under everything
  engine::Color border;                         // the ground beyond the bounds
  std::map<std::string, engine::Color> colors;  // named ground colours: road, grass, water, ...
  std::vector<RoadLayout> roads;
  std::vector<BlockLayout> blocks;
  std::vector<engine::Vec2> spawns;

  static constexpr int kMinSpawns = 8;

  // The named colour, or the fallback when the file does not name it.
  engine::Color color(const std::string& name, const engine::Color& fallback) const;

  // Reads a layout document. A document that breaks the rules (a missing size, fewer than kMinSpawns
  // spawn points, a spawn outside the bounds, a road that is not axis-aligned, a malformed number)
  // gives nothing and says why in `error`.
  static std::optional<CityMapLayout> parse(const nlohmann::json& doc, std::string& error);
  // Reads data/maps/map<index>.json from the resource folder; failures are logged and give nothing.
  static std::optional<CityMapLayout> load(int mapIndex);
  // The resource name of a map's file.
  static std::string fileName(int mapIndex);
};

}  // namespace content
