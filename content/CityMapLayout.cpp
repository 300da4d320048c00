/*
 * Turns a city map's JSON into a checked CityMapLayout. The load step finds and reads the file,
 * then hands the document to parse, which reads the seed and size first, expands the street grid,
 * appends the listed roads and blocks, and finally checks everything against the ground. The small
 * readers above parse throw on bad input; parse catches that and returns nothing plus a message,
 * which load logs with the path.
 */
#include "content/CityMapLayout.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/DataFolders.h"

namespace content {
namespace {

using nlohmann::json;

// Thrown by the readers below and caught in parse, where `what` becomes the caller's error text.
struct ParseError {
  std::string what;
};

// Map coordinates and sizes are small: anything beyond this is a typo, and would not fit in a float.
constexpr double kFarthest = 100000.0;

// Checks the range as a double, before narrowing. The negated test also rejects NaN, which a plain
// "outside the range" test would let through. Callers check that v is a number first, so their own
// message is the one reported.
float toFloat(const json& v, const std::string& what) {
  const double d = v.get<double>();
  if (!(d >= -kFarthest && d <= kFarthest)) throw ParseError{what + " is out of range"};
  return static_cast<float>(d);
}

// Only an absent key gives the fallback; a key that is present but null or a string is an error.
float number(const json& j, const char* key, float fallback) {
  if (!j.contains(key)) return fallback;
  const json& v = j.at(key);
  if (!v.is_number()) throw ParseError{std::string("\"") + key + "\" must be a number"};
  return toFloat(v, std::string("\"") + key + "\"");
}

// The second number is a z coordinate but lands in the Vec2's y, so `.y` means z for road ends,
// spawns and the map size.
engine::Vec2 pair(const json& v, const std::string& what) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    throw ParseError{what + " must be a pair of numbers [x, z]"};
  return {toFloat(v[0], what), toFloat(v[1], what)};
}

// Corners may come in either order: [10, 0, -5, 20] becomes x -5 to 10, z 0 to 20. The swaps keep
// x0 <= x1 and z0 <= z1, which GroundRect's tests rely on.
GroundRect rect(const json& v, const std::string& what) {
  if (!v.is_array() || v.size() != 4) throw ParseError{what + " must be [x0, z0, x1, z1]"};
  for (const json& n : v)
    if (!n.is_number()) throw ParseError{what + " must be [x0, z0, x1, z1]"};
  GroundRect r{toFloat(v[0], what), toFloat(v[1], what), toFloat(v[2], what), toFloat(v[3], what)};
  if (r.x1 < r.x0) std::swap(r.x0, r.x1);
  if (r.z1 < r.z0) std::swap(r.z0, r.z1);
  return r;
}

engine::Color colour(const json& v, const std::string& what) {
  if (!v.is_string()) throw ParseError{what + " must be a colour \"#RRGGBB\""};
  auto c = engine::Color::fromHex(v.get<std::string>());
  if (!c) throw ParseError{what + " is not a colour: \"" + v.get<std::string>() + "\""};
  return *c;
}

// The three numbers are defaults for keys the road leaves out. A missing "a" or "b" makes at()
// throw a json exception, which parse also catches.
RoadLayout road(const json& j, float width, float sidewalk, float parked) {
  RoadLayout r;
  r.a = pair(j.at("a"), "road \"a\"");
  r.b = pair(j.at("b"), "road \"b\"");
  r.width = number(j, "width", width);
  r.sidewalk = number(j, "sidewalk", sidewalk);
  r.parked = number(j, "parked", parked);
  if (r.a.x != r.b.x && r.a.y != r.b.y) throw ParseError{"roads must run along x or along z"};
  // One coordinate is equal at both ends by now, so this swap puts the other in ascending order.
  // The ground check in parse needs that, as it reads a and b as the low and high corners.
  if (r.a.x > r.b.x || r.a.y > r.b.y) std::swap(r.a, r.b);
  if (!(r.width > 0.0f) || r.sidewalk < 0.0f) throw ParseError{"a road needs a width above 0"};
  return r;
}

// The grid: full roads at the listed x and z positions across its extent; every cell between them
// becomes a block, inset from the roads by half their width and the sidewalk.
void expandGrid(const json& g, CityMapLayout& m) {
  GroundRect extent{-m.size.x * 0.5f, -m.size.y * 0.5f, m.size.x * 0.5f, m.size.y * 0.5f};
  if (g.contains("extent")) extent = rect(g.at("extent"), "grid \"extent\"");
  const float width = number(g, "width", 6.0f);
  const float sidewalk = number(g, "sidewalk", 1.5f);
  const float parked = number(g, "parked", 0.35f);
  auto list = [&](const char* key) {
    std::vector<float> out;
    if (!g.contains(key)) return out;
    if (!g.at(key).is_array())
      throw ParseError{std::string("grid \"") + key + "\" must be a list of numbers"};
    for (const json& v : g.at(key)) {
      if (!v.is_number()) throw ParseError{std::string("grid \"") + key + "\" must be a list of numbers"};
      out.push_back(toFloat(v, std::string("grid \"") + key + "\""));
    }
    // The spans below are cut between neighbours, so positions must ascend; cell numbers then also
    // count from the lowest x and z.
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<float> xs = list("x"), zs = list("z");
  for (float x : xs) m.roads.push_back(RoadLayout{{x, extent.z0}, {x, extent.z1}, width, sidewalk, parked});
  for (float z : zs) m.roads.push_back(RoadLayout{{extent.x0, z}, {extent.x1, z}, width, sidewalk, parked});

  std::vector<std::pair<std::string, int>> weighted;
  int total = 0;
  if (g.contains("fills")) {
    for (auto it = g.at("fills").begin(); it != g.at("fills").end(); ++it) {
      // Compared as 64-bit values before narrowing to int. The cap keeps the running total within
      // an int for up to 2147 fills of full weight.
      if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > 1000000)
        throw ParseError{"grid \"fills\" weights must be whole numbers from 0 to 1000000"};
      weighted.emplace_back(it.key(), it->get<int>());
      total += it->get<int>();
    }
  }
  const float edgeInset = 1.0f;
  const float roadInset = width * 0.5f + sidewalk;
  // Cuts lo..hi at each road, so n roads give n + 1 spans. With a road at 0, an extent of -50 to
  // 50 and an inset of 3 + 1.5, the spans are -49 to -4.5 and 4.5 to 49; the outer ends take only
  // the edge inset.
  auto bounds = [&](const std::vector<float>& roads, float lo, float hi) {
    std::vector<std::pair<float, float>> spans;
    std::vector<float> cuts{lo};
    cuts.insert(cuts.end(), roads.begin(), roads.end());
    cuts.push_back(hi);
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
      float a = cuts[i] + (i == 0 ? edgeInset : roadInset);
      float b = cuts[i + 1] - (i + 2 == cuts.size() ? edgeInset : roadInset);
      spans.emplace_back(a, b);
    }
    return spans;
  };
  const auto xSpans = bounds(xs, extent.x0, extent.x1);
  const auto zSpans = bounds(zs, extent.z0, extent.z1);
  // Only cells without an entry in "cells" draw from this generator, so naming one cell's fill
  // shifts the draws of the cells after it.
  engine::Rng rng(m.seed * 7919u + 17u);
  const json cells = g.value("cells", json::object());
  for (std::size_t j = 0; j < zSpans.size(); ++j) {
    for (std::size_t i = 0; i < xSpans.size(); ++i) {
      GroundRect r{xSpans[i].first, zSpans[j].first, xSpans[i].second, zSpans[j].second};
      // Roads closer together than their insets give a negative width, which is dropped here too.
      // Skipped cells still use up their index, so the keys of the others do not move.
      if (r.width() < 2.0f || r.depth() < 2.0f) continue;
      const std::string key = std::to_string(i) + "," + std::to_string(j);
      std::string fill;
      if (cells.contains(key)) {
        if (!cells.at(key).is_string()) throw ParseError{"grid cell \"" + key + "\" must name a fill"};
        fill = cells.at(key).get<std::string>();
      } else if (total > 0) {
        int pick = rng.range(0, total);
        // Walks the weights, taking each off the pick. With weights 3 and 1, a pick of 2 takes the
        // first; a pick of 3 fails 3 < 3, becomes 0 and takes the second. A weight of 0 is never
        // chosen.
        for (const auto& [name, weight] : weighted) {
          if (pick < weight) {
            fill = name;
            break;
          }
          pick -= weight;
        }
      }
      if (!fill.empty() && fill != "none") m.blocks.push_back(BlockLayout{r, fill});
    }
  }
}

}  // namespace

engine::Color CityMapLayout::color(const std::string& key, const engine::Color& fallback) const {
  auto it = colors.find(key);
  return it == colors.end() ? fallback : it->second;
}

std::optional<CityMapLayout> CityMapLayout::parse(const json& doc, std::string& error) {
  try {
    if (!doc.is_object()) throw ParseError{"the map document must be an object"};
    CityMapLayout m;
    m.name = doc.value("name", std::string("city"));
    if (doc.contains("seed")) {
      // Parsed JSON holds a non-negative whole number as unsigned. A document built in code must
      // do the same: a plain int 5 is stored as signed and is refused here.
      if (!doc.at("seed").is_number_unsigned()) throw ParseError{"\"seed\" must be a whole number"};
      m.seed = doc.at("seed").get<std::uint32_t>();
    }
    if (!doc.contains("size")) throw ParseError{"\"size\" is missing"};
    m.size = pair(doc.at("size"), "\"size\"");
    if (!(m.size.x >= 20.0f && m.size.y >= 20.0f && m.size.x <= 2000.0f && m.size.y <= 2000.0f))
      throw ParseError{"\"size\" must be between 20 and 2000 on each side"};
    // An extreme margin is clamped rather than refused: -5 becomes 0.
    m.margin = std::clamp(number(doc, "margin", 20.0f), 0.0f, 500.0f);
    m.base = colour(doc.value("base", json("#CFC9BD")), "\"base\"");
    m.border = colour(doc.value("border", json("#7FB85A")), "\"border\"");
    if (doc.contains("colors")) {
      if (!doc.at("colors").is_object()) throw ParseError{"\"colors\" must map names to colours"};
      for (auto it = doc.at("colors").begin(); it != doc.at("colors").end(); ++it)
        m.colors[it.key()] = colour(*it, "colour \"" + it.key() + "\"");
    }
    // Needs the seed and size set above: the size is the default extent and the seed drives the
    // fill draws.
    if (doc.contains("grid")) expandGrid(doc.at("grid"), m);
    for (const json& r : doc.value("roads", json::array())) m.roads.push_back(road(r, 6.0f, 1.5f, 0.35f));
    for (const json& b : doc.value("blocks", json::array())) {
      if (!b.is_object() || !b.contains("rect") || !b.contains("fill") || !b.at("fill").is_string())
        throw ParseError{"a block needs \"rect\" and \"fill\""};
      m.blocks.push_back(BlockLayout{rect(b.at("rect"), "block \"rect\""), b.at("fill").get<std::string>()});
    }
    const GroundRect bounds{-m.size.x * 0.5f, -m.size.y * 0.5f, m.size.x * 0.5f, m.size.y * 0.5f};
    for (const json& s : doc.value("spawns", json::array())) {
      engine::Vec2 p = pair(s, "a spawn point");
      if (!bounds.contains(p.x, p.y)) throw ParseError{"a spawn point lies outside the map"};
      m.spawns.push_back(p);
    }
    // Every street and district lies on the ground (the map and its margin), with sizes a street can
    // have: a line far outside would make the city endless to build.
    const GroundRect ground = bounds.inset(-m.margin);
    auto onGround = [&](const GroundRect& r) {
      return r.x0 >= ground.x0 && r.x1 <= ground.x1 && r.z0 >= ground.z0 && r.z1 <= ground.z1;
    };
    for (const RoadLayout& r : m.roads) {
      // Tests the centre line only, so the paving of a road along the edge may reach past the
      // ground.
      if (!onGround({r.a.x, r.a.y, r.b.x, r.b.y})) throw ParseError{"a road runs outside the map"};
      // Grid roads never pass through road(), so its width check is repeated here for them.
      if (!(r.width > 0.0f) || r.sidewalk < 0.0f) throw ParseError{"a road needs a width above 0"};
      if (r.width > 50.0f || r.sidewalk > 20.0f)
        throw ParseError{"a road is wider than 50 or its sidewalk than 20"};
    }
    for (const BlockLayout& b : m.blocks)
      if (!onGround(b.rect)) throw ParseError{"a block lies outside the map"};
    if (static_cast<int>(m.spawns.size()) < kMinSpawns)
      throw ParseError{"the map needs at least " + std::to_string(kMinSpawns) + " spawn points, it has " +
                       std::to_string(m.spawns.size())};
    return m;
  } catch (const ParseError& e) {
    error = e.what;
  } catch (const json::exception& e) {
    error = e.what();
  }
  return std::nullopt;
}

std::string CityMapLayout::fileName(int mapIndex) {
  return "maps/map" + std::to_string(mapIndex) + ".json";
}

// Reads the file anew on each call; CityMaps::layout keeps the outcome, failures included.
std::optional<CityMapLayout> CityMapLayout::load(int mapIndex) {
  const std::string name = fileName(mapIndex);
  auto path = engine::DataFolders::resourcePath(name);
  if (!path) {
    engine::Log::error("city map: no resource folder holds " + name);
    return std::nullopt;
  }
  std::ifstream in(*path);
  if (!in) {
    engine::Log::error("city map: cannot read " + path->string());
    return std::nullopt;
  }
  // The last argument turns exceptions off, so bad syntax comes back as a discarded value.
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded()) {
    engine::Log::error("city map: " + path->string() + " is not valid JSON");
    return std::nullopt;
  }
  std::string error;
  auto layout = parse(doc, error);
  if (!layout) engine::Log::error("city map: " + path->string() + ": " + error);
  return layout;
}

}  // namespace content
