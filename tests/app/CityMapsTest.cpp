/*
 * Follows a city map from JSON text to a running world. A document is parsed into a CityMapLayout,
 * CityMapPlan::generate turns the layout into placed props and zones, and CityMaps paints the
 * ground and builds game objects from a plan. Parser, repeatability and painting tests share the
 * small layout below, so their expected numbers depend on it, while other tests use the shipped
 * maps. The full build test steps a live engine and resets the static unit registry around itself.
 * The remaining tests check supporting data: prop kinds and their worth, unit meshes, bot names
 * and the palette.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "city/Car.h"
#include "city/CityLayers.h"
#include "city/EnableController.h"
#include "city/MapBounds.h"
#include "city/Unit.h"
#include "content/CityBalance.h"
#include "content/CityMapGenerator.h"
#include "content/CityMapLayout.h"
#include "content/CityMapPlan.h"
#include "content/CityMaps.h"
#include "content/CityPalette.h"
#include "content/PropCatalogue.h"
#include "content/PropMeshes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataFolders.h"
#include "engine/render/Ground.h"

namespace {

using content::CityMapLayout;
using content::CityMapPlan;
using content::GroundRect;
using nlohmann::json;

// The plan of a map; callers ASSERT on it, so a map that failed to load stops the test there.
const CityMapPlan* plan(int map) {
  return content::CityMaps::plan(map);
}

// A small layout that exercises streets, districts and water.
json smallLayout() {
  // The map spans -40 to 40 on both axes. The water rectangle covers the +x +z quarter, the one
  // cell the grid does not list. Eight spawns are the least the parser accepts, so removing one
  // makes this layout invalid for the tests that share it.
  return json::parse(R"({
    "name": "test", "seed": 5, "size": [80, 80], "margin": 10,
    "grid": {"x": [0], "z": [0], "width": 6, "sidewalk": 1.5, "parked": 0.5,
             "cells": {"0,0": "park", "1,0": "offices", "0,1": "houses"}},
    "blocks": [{"rect": [5, 5, 39, 39], "fill": "water"}],
    "spawns": [[0,0],[0,20],[0,-20],[20,0],[-20,0],[0,35],[0,-35],[35,0]]
  })");
}

TEST(CityMapLayout, ReadsTheFourMapFiles) {
  engine::Log::setConsole(false);
  std::set<std::string> names;
  for (int m = 0; m < content::CityMaps::kCount; ++m) {
    auto layout = CityMapLayout::load(m);
    // Stops here if the load failed, because the lines below dereference the result.
    ASSERT_TRUE(layout) << CityMapLayout::fileName(m);
    names.insert(layout->name);
    EXPECT_GE(layout->spawns.size(), static_cast<std::size_t>(CityMapLayout::kMinSpawns));
    // The match colours every hole from the palette; it needs a colour per spawn point.
    EXPECT_LE(layout->spawns.size(), content::CityPalette::colors().size()) << layout->name;
    EXPECT_FALSE(layout->roads.empty());
    EXPECT_FALSE(layout->blocks.empty());
  }
  // A set drops duplicates, so two maps with the same name would leave fewer than four entries.
  EXPECT_EQ(names.size(), 4u) << "four distinct maps";
}

// Each case damages one thing in an otherwise valid layout, so the reason reported can only come
// from that damage. Only a fragment of the message is compared, which leaves the rest of the
// wording free to change.
TEST(CityMapLayout, RefusesBrokenDocumentsWithAReason) {
  struct Case {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* reason;
  };
  const Case cases[] = {
      {"not an object", [](json& j) { j = json::array(); }, "must be an object"},
      {"no size", [](json& j) { j.erase("size"); }, "\"size\" is missing"},
      {"tiny size",
       [](json& j) {
         j["size"] = {5, 5};
       },
       "between 20 and 2000"},
      {"size of text", [](json& j) { j["size"] = "big"; }, "pair of numbers"},
      {"few spawns",
       [](json& j) {
         j["spawns"] = json::array({{0, 0}, {1, 1}});
       },
       "at least 8 spawn points"},
      {"spawn outside",
       [](json& j) {
         j["spawns"][0] = {500, 0};
       },
       "outside the map"},
      {"grid line far outside",
       [](json& j) {
         // 5000 is an ordinary number that lies past the edge at 40, so it must fail the bounds
         // check. The 1e30 case further down must be refused earlier, as out of range, and gives a
         // different message.
         j["grid"]["x"] = {0, 5000};
       },
       "a road runs outside the map"},
      {"huge number", [](json& j) { j["grid"]["width"] = 1e300; }, "\"width\" is out of range"},
      {"huge grid line",
       [](json& j) {
         j["grid"]["z"] = {0, 1e30};
       },
       "grid \"z\" is out of range"},
      {"block outside",
       [](json& j) {
         j["blocks"][0]["rect"] = {5, 5, 900, 39};
       },
       "a block lies outside the map"},
      {"grid roads without width", [](json& j) { j["grid"]["width"] = 0; }, "a road needs a width above 0"},
      {"grid sidewalk below 0", [](json& j) { j["grid"]["sidewalk"] = -2; }, "a road needs a width above 0"},
      {"road too wide", [](json& j) { j["grid"]["width"] = 80; }, "wider than 50"},
      {"weights that overflow",
       [](json& j) {
         // Each weight is above the limit of 1000000 and also above what a 32-bit int holds
         // (2147483647), hence the LL suffix.
         j["grid"]["fills"] = {{"park", 3000000000LL}, {"towers", 3000000000LL}};
       },
       "from 0 to 1000000"},
      {"diagonal road",
       [](json& j) {
         // The inner pairs start with a string, so the JSON library reads them as one object with
         // keys a and b; json::array keeps the list of roads around it. The road changes both x
         // and z, which is what gets it refused.
         j["roads"] = json::array({{{"a", {0, 0}}, {"b", {10, 10}}}});
       },
       "along x or along z"},
      {"bad colour",
       [](json& j) {
         j["colors"] = {{"road", "grey"}};
       },
       "is not a colour"},
      {"bad block",
       [](json& j) {
         j["blocks"] = json::array({{{"fill", "park"}}});
       },
       "needs \"rect\""},
      {"bad grid", [](json& j) { j["grid"]["x"] = {"a"}; }, "list of numbers"},
      {"bad seed", [](json& j) { j["seed"] = -3; }, "\"seed\""},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one case's damage out of the next.
    json doc = smallLayout();
    c.breakIt(doc);
    std::string error;
    EXPECT_FALSE(CityMapLayout::parse(doc, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  // The undamaged layout must parse, otherwise the refusals above would prove nothing.
  std::string error;
  auto ok = CityMapLayout::parse(smallLayout(), error);
  ASSERT_TRUE(ok) << error;
  // One road each way splits the map into four cells; three are listed.
  EXPECT_EQ(ok->roads.size(), 2u);
  // The count matches the three listed cells plus the one explicit water rectangle.
  EXPECT_EQ(ok->blocks.size(), 4u);
}

TEST(CityMapLayout, AMissingFileIsLoggedAndGivesNothing) {
  engine::Log::setConsole(false);
  // Emptied first, so the entry found below must come from this load.
  engine::Log::clear();
  EXPECT_FALSE(CityMapLayout::load(9));
  EXPECT_TRUE(engine::Log::contains(engine::LogLevel::Error, "map9.json"));
}

// Generating twice from one layout must give the same props in the same order, and raising the
// seed by one must change them.
TEST(CityMapPlan, IsTheSameForTheSameLayoutAndChangesWithTheSeed) {
  std::string error;
  auto layout = CityMapLayout::parse(smallLayout(), error);
  ASSERT_TRUE(layout);
  const CityMapPlan a = CityMapPlan::generate(*layout), b = CityMapPlan::generate(*layout);
  ASSERT_EQ(a.props().size(), b.props().size());
  // A lower limit keeps the comparison from passing on a nearly empty plan.
  ASSERT_GT(a.props().size(), 100u);
  for (std::size_t i = 0; i < a.props().size(); ++i) {
    EXPECT_EQ(a.props()[i].kind, b.props()[i].kind);
    EXPECT_EQ(a.props()[i].position, b.props()[i].position);
    EXPECT_EQ(a.props()[i].size, b.props()[i].size);
  }
  layout->seed += 1;
  const CityMapPlan c = CityMapPlan::generate(*layout);
  // A different count already settles it. The loop then does not run, which also keeps it from
  // indexing past the end of a shorter plan c.
  bool differs = c.props().size() != a.props().size();
  for (std::size_t i = 0; !differs && i < a.props().size(); ++i)
    differs = c.props()[i].position != a.props()[i].position;
  EXPECT_TRUE(differs);
}

// The footprint of a placed object (yaw in quarter turns or any angle), as the generator measures it.
GroundRect footprint(const content::PlacedProp& p) {
  // Yaw is in degrees. The absolute sine and cosine make the result the same for a turn either
  // way.
  const float a = p.yaw * 3.14159265f / 180.0f, c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
  // Half extents of the axis-aligned rectangle around the turned box. A 4 by 2 object at yaw 90
  // has c = 0 and s = 1, so hx = 1 and hz = 2: the sides swap. A 2 by 2 object at 45 degrees grows
  // to about 1.41 each way.
  const float hx = 0.5f * (p.size.x * c + p.size.z * s), hz = 0.5f * (p.size.x * s + p.size.z * c);
  return {p.position.x - hx, p.position.z - hz, p.position.x + hx, p.position.z + hz};
}

// Checks each shipped map for props inside the bounds, on the ground, clear of the spawn points
// and clear of each other.
TEST(CityMapPlan, ObjectsStandApartOnOpenGroundInsideTheBounds) {
  for (int m = 0; m < content::CityMaps::kCount; ++m) {
    const CityMapPlan* found = plan(m);
    ASSERT_NE(found, nullptr) << "map " << m;
    const CityMapPlan& p = *found;
    const GroundRect bounds = p.bounds();
    std::vector<GroundRect> rects;
    for (const auto& o : p.props()) {
      const GroundRect f = footprint(o);
      EXPECT_TRUE(f.x0 >= bounds.x0 && f.x1 <= bounds.x1 && f.z0 >= bounds.z0 && f.z1 <= bounds.z1)
          << o.kind->name;
      EXPECT_EQ(o.position.y, 0.0f) << "objects stand on the ground";
      // One colour is expected for each colour slot of the kind.
      EXPECT_EQ(o.colors.size(), o.kind->slots.size());
      for (const auto& s : p.layout().spawns) {
        // Distance from the spawn point to the nearest edge of the footprint on each axis, 0 when
        // the point lies within its span. For a span of 2 to 4, a spawn at 0 gives 2 and a spawn
        // at 3 gives 0. Spawns are 2D, so s.y is the world's z.
        const float dx = std::max({f.x0 - s.x, 0.0f, s.x - f.x1}),
                    dz = std::max({f.z0 - s.y, 0.0f, s.y - f.z1});
        // The small allowance absorbs float rounding for props placed exactly at the clearance.
        EXPECT_GE(std::sqrt(dx * dx + dz * dz), CityMapPlan::kSpawnClearance - 1e-3f) << o.kind->name;
      }
      rects.push_back(f);
    }
    // No two footprints overlap (sorted sweep over x).
    std::vector<std::size_t> order(rects.size());
    // Indices are sorted instead of the rectangles themselves.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](auto a, auto b) { return rects[a].x0 < rects[b].x0; });
    int overlaps = 0;
    // With the left edges in ascending order, the inner loop can stop at the first rectangle that
    // starts at or past the current right edge, since later ones start no earlier. This avoids
    // comparing thousands of props pair by pair.
    for (std::size_t i = 0; i < order.size(); ++i)
      for (std::size_t j = i + 1; j < order.size() && rects[order[j]].x0 < rects[order[i]].x1; ++j)
        overlaps += rects[order[i]].overlaps(rects[order[j]]) ? 1 : 0;
    EXPECT_EQ(overlaps, 0) << "map " << m;
  }
}

// Guards the density and the mix of sizes, so a change to the generator cannot quietly thin out a
// map.
TEST(CityMapPlan, MapsHoldThousandsOfObjectsOfManySizes) {
  std::size_t largest = 0;
  for (int m = 0; m < content::CityMaps::kCount; ++m) {
    const CityMapPlan* found = plan(m);
    ASSERT_NE(found, nullptr) << "map " << m;
    const CityMapPlan& p = *found;
    largest = std::max(largest, p.props().size());
    int small = 0, medium = 0, large = 0, buildings = 0;
    for (const auto& o : p.props()) {
      // The longer ground side decides the size class; height plays no part. The three classes
      // share no object, while buildings are counted separately and also fall into one of them.
      const float w = std::max(o.size.x, o.size.z);
      small += w < 0.5f;
      medium += w >= 0.5f && w < 2.0f;
      large += w >= 2.0f;
      buildings += o.kind->building;
    }
    EXPECT_GT(p.props().size(), 1500u) << "map " << m;
    EXPECT_GT(small, 300) << "map " << m;
    EXPECT_GT(medium, 300) << "map " << m;
    EXPECT_GT(large, 40) << "map " << m;
    EXPECT_GT(buildings, 30) << "map " << m;
  }
  // Each map must exceed 1500 props, but only the fullest one has to reach 2500.
  EXPECT_GE(largest, 2500u);
}

// Ties the prop catalogue to the balance table: each kind needs an entry, and a swallowed object's
// value must follow its ground area.
TEST(PropCatalogue, EveryKindHasAWorthThatScalesWithItsFootprintNotItsHeight) {
  using content::CityBalance;
  const float S = content::CityMaps::kWorldScale;
  for (const auto& k : content::PropCatalogue::kinds()) {
    const CityBalance::Entry* e = CityBalance::find(k.name);
    ASSERT_NE(e, nullptr) << k.name << " has no line in the balance table";
    EXPECT_GT(e->worth, 0.0f) << k.name;
    const engine::Vec3 nominal = k.size * S;
    // Value is volume times the two eat factors. For the height to cancel out, eatFactor has to
    // shrink as the object grows taller: at three times the height the volume triples, so the
    // factor must fall to a third.
    auto value = [&](engine::Vec3 s) {
      return s.x * s.y * s.z * CityBalance::eatFactor(k.name, s) * CityBalance::kMatchEatFactor;
    };
    EXPECT_NEAR(value(nominal), e->worth, e->worth * 1e-4f) << k.name;
    EXPECT_NEAR(value(nominal * engine::Vec3(1, 3, 1)), e->worth, e->worth * 1e-4f) << k.name;
    // Twice the width doubles the footprint, and so the value.
    EXPECT_NEAR(value(nominal * engine::Vec3(2, 1, 1)), 2.0f * e->worth, e->worth * 1e-4f) << k.name;
    EXPECT_EQ(CityBalance::groupOf(k.name, k.building) == CityBalance::Group::Building, k.building) << k.name;
  }
  // A box with no width has no volume to divide by, so the factor must come out as 0. An unknown
  // kind also gets 0, and falls into the Prop group.
  EXPECT_EQ(CityBalance::eatFactor("car", {0, 1, 1}), 0.0f);
  EXPECT_EQ(CityBalance::eatFactor("no such kind", {1, 1, 1}), 0.0f);
  EXPECT_EQ(CityBalance::groupOf("no such kind", false), CityBalance::Group::Prop);
  for (const auto& k : content::PropCatalogue::kinds()) {
    EXPECT_FALSE(k.parts.empty()) << k.name;
    for (const auto& part : k.parts) {
      // The slot is an index into the kind's slot list, so it must stay below that list's size.
      EXPECT_LT(part.slot, static_cast<int>(k.slots.size())) << k.name;
      // Pieces stay inside the kind's box, so the collider covers what is drawn.
      EXPECT_LE(part.bottom.y + part.size.y, k.size.y + 1e-4f) << k.name;
      // bottom is the middle of the part's base, so half the width is added to reach its outer
      // side. A part 1 wide centred at 0.5 reaches 1.0, which fits a kind at least 1.96 wide given
      // the 0.02 allowance.
      EXPECT_LE(std::abs(part.bottom.x) + part.size.x * 0.5f, k.size.x * 0.5f + 0.02f) << k.name;
      EXPECT_LE(std::abs(part.bottom.z) + part.size.z * 0.5f, k.size.z * 0.5f + 0.02f) << k.name;
    }
  }
}

TEST(PropMeshes, EveryShapeFillsTheUnitBoxAndWindsOutward) {
  // Count is the end marker of the enum, so a new shape placed before it is tested without a
  // change here.
  for (int s = 0; s < static_cast<int>(content::PropShape::Count); ++s) {
    const engine::MeshData m = content::PropMeshes::build(static_cast<content::PropShape>(s));
    ASSERT_GT(m.triangleCount(), 0u) << s;
    // The unit box stands on y = 0 with its height up to 1, and is centred in x and z.
    EXPECT_NEAR(m.bounds.min().y, 0.0f, 1e-4f) << s;
    EXPECT_NEAR(m.bounds.max().y, 1.0f, 1e-4f) << s;
    EXPECT_NEAR(m.bounds.min().x, -0.5f, 1e-3f) << s;
    EXPECT_NEAR(m.bounds.max().z, 0.5f, 1e-3f) << s;
    // Front faces: cross(b - a, c - a) points against the face's outward normal.
    int wrong = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
      const auto &a = m.positions[m.indices[t]], &b = m.positions[m.indices[t + 1]],
                 &c = m.positions[m.indices[t + 2]];
      // The sum of the three vertex normals stands in for the face's outward direction. Only the
      // sign of the product below matters, so it is not normalised.
      const engine::Vec3 n =
          m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
      // For a = (0,0,0), b = (1,0,0), c = (0,1,0) the cross product points to +z, so the normals
      // must point to -z. A positive product adds 1 to the count.
      wrong += glm::dot(glm::cross(b - a, c - a), n) > 0.0f;
    }
    EXPECT_EQ(wrong, 0) << s;
  }
}

// Checks that world coordinates and texture pixels agree, by looking up known spots of the small
// layout in the painted image.
TEST(CityMaps, GroundPaintLandsWhereTheWorldIs) {
  std::string error;
  auto layout = CityMapLayout::parse(smallLayout(), error);
  ASSERT_TRUE(layout);
  const CityMapPlan p = CityMapPlan::generate(*layout);
  const int n = 200;  // the slab is 100 units across: two pixels a unit, centre at u = 0
  const auto px = content::CityMaps::paintGround(p, n, n);
  // Negative coordinates wrap round by the slab's 100 units because the world's centre is at pixel
  // 0. So x = 20 reads column 40 and x = -20 becomes 80 and reads column 160. Each pixel takes
  // four bytes, of which the first three are compared.
  auto at = [&](float x, float z) {
    int i = static_cast<int>(std::floor((x < 0 ? x + 100 : x) * 2.0f));
    int j = static_cast<int>(std::floor((z < 0 ? z + 100 : z) * 2.0f));
    const std::uint8_t* q = &px[static_cast<std::size_t>((j * n + i) * 4)];
    return engine::Color::fromBytes(q[0], q[1], q[2]);
  };
  // The tolerance of 0.05 a channel is about 12 steps out of 255.
  auto near = [](engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f && std::abs(a.b - b.b) < 0.05f;
  };
  const engine::Color water = layout->color("water", *engine::Color::fromHex("#4A9BD8"));
  EXPECT_TRUE(near(at(20, 20), water)) << "the water block lies at +x +z";
  EXPECT_FALSE(near(at(-20, -20), water));
  // x = -47 lies past the map's edge at -40 but still on the slab, which ends at -50.
  EXPECT_TRUE(near(at(-47, 0), layout->border)) << "beyond the bounds";
  const engine::Color road = layout->color("road", *engine::Color::fromHex("#5E636B"));
  // 1.5 is inside the road's half width of 3, and z = -30 is well away from the crossing.
  EXPECT_TRUE(near(at(1.5f, -30), road)) << "the road along z at x = 0";
}

// The test framework creates a new fixture for each test, so each one starts with its own engine.
class CityMapBuild : public ::testing::Test {
 protected:
  CityMapBuild() { engine::Log::setConsole(false); }
  engine::Engine e;
};

TEST_F(CityMapBuild, EveryObjectIsEdibleAndAsleepOnTheGround) {
  // The unit list is static and can outlive an engine. The count below expects this map's units
  // and nothing else.
  city::Unit::MainReset();
  engine::GameObject* map = content::CityMaps::build(2);
  ASSERT_NE(map, nullptr);
  e.step(0.02f);
  const CityMapPlan* found = plan(2);
  ASSERT_NE(found, nullptr) << "map " << 2;
  const CityMapPlan& p = *found;
  // Every object of the plan, and the cars that drive (copies of parked ones).
  const std::size_t driving = e.findObjectsOfType<city::Car>().size();
  ASSERT_EQ(city::Unit::list.size(), p.props().size() + driving);
  // Collects the ids; a duplicate would leave the set smaller than the unit list at the check
  // after the loop.
  std::set<int> ids;
  for (city::Unit* u : city::Unit::list) {
    engine::GameObject* g = u->gameObject();
    ids.insert(u->uniqID);
    EXPECT_TRUE(g->compareTag("Unit"));
    EXPECT_EQ(g->layer(), city::CityLayers::Unit);
    EXPECT_FALSE(u->enabled()) << "dormant until a hole or a zone wakes it";
    EXPECT_GT(u->eatFactor, 0.0f);
    EXPECT_LT(g->transform()->localPosition().y, 0.1f) << "bots only target what stands on the ground";
    ASSERT_TRUE(u->boxCollider);
    // The collider is a unit cube, the same extent as the box the prop shapes fill.
    EXPECT_EQ(u->boxCollider->size(), engine::Vec3(1.0f));
    ASSERT_TRUE(u->rigidbody);
    // A driving car's body is held kinematic until its path begins.
    if (!g->getComponent<city::Car>()) {
      EXPECT_TRUE(u->rigidbody->isSleeping());
    }
    EXPECT_TRUE(u->meshRenderer);
  }
  EXPECT_EQ(ids.size(), city::Unit::list.size());

  // Markers: bounds, spawn points, zones and the ground slab.
  city::MapBounds::Box box{};
  // The instance is tested first, so box is not called on a null pointer; the call then fills in
  // the bounds.
  ASSERT_TRUE(city::MapBounds::Instance && city::MapBounds::Instance->box(box));
  const GroundRect b = p.bounds();
  // The plan uses its own units. World positions and sizes are the plan's times this scale, as the
  // bounds and the ground width below confirm.
  const float S = content::CityMaps::kWorldScale;
  EXPECT_FLOAT_EQ(box.xMin, b.x0 * S);
  EXPECT_FLOAT_EQ(box.zMax, b.z1 * S);
  EXPECT_EQ(engine::GameObject::findGameObjectsWithTag("spawn").size(), p.layout().spawns.size());
  const auto zones = e.findObjectsOfType<city::EnableController>();
  EXPECT_EQ(zones.size(), p.zones().size());
  for (auto* z : zones) {
    EXPECT_EQ(z->gameObject()->layer(), city::CityLayers::Zone);
    EXPECT_TRUE(z->gameObject()->getComponent<engine::BoxCollider>()->isTrigger());
  }
  auto* ground = e.findObjectOfType<engine::Ground>();
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->gameObject()->layer(), city::CityLayers::Ground);
  EXPECT_FLOAT_EQ(ground->top(), 0.0f);
  EXPECT_FLOAT_EQ(ground->size().x, p.groundRect().width() * S);

  // The objects rest: a second of physics moves none of them but the cars driving their loops, which
  // pass everything without a touch.
  std::vector<engine::Vec3> before;
  // Positions are matched by index after the steps, so this relies on the list keeping its order
  // and size meanwhile.
  for (city::Unit* u : city::Unit::list) before.push_back(u->transform()->position());
  for (int i = 0; i < 50; ++i) e.step(0.02f);
  int moved = 0, drove = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    // The threshold separates real movement from float noise.
    const bool away = glm::distance(before[i], city::Unit::list[i]->transform()->position()) > 1e-4f;
    if (city::Unit::list[i]->gameObject()->getComponent<city::Car>())
      drove += away;
    else
      moved += away;
  }
  EXPECT_EQ(moved, 0);
  EXPECT_GE(drove, 12);
  // Leaves no units from this engine for the next test, as the engine is destroyed with the
  // fixture.
  city::Unit::MainReset();
}

// Valid indices run from 0 to 3, so this tries the first one past each end.
TEST_F(CityMapBuild, AnIndexOutsideTheMapsIsRefused) {
  engine::Log::clear();
  EXPECT_EQ(content::CityMaps::build(4), nullptr);
  EXPECT_EQ(content::CityMaps::build(-1), nullptr);
  EXPECT_TRUE(engine::Log::contains(engine::LogLevel::Error, "there is no map 4"));
}

TEST(CityData, BotNameListHasAThousandNamesOfTheExpectedShape) {
  auto path = engine::DataFolders::resourcePath("users.json");
  ASSERT_TRUE(path);
  std::ifstream in(*path);
  // The last argument turns exceptions off. Unreadable text then gives a discarded value, which
  // fails the array check instead of throwing.
  const json doc = json::parse(in, nullptr, false);
  ASSERT_TRUE(doc.is_array());
  EXPECT_EQ(doc.size(), 1000u);
  const std::set<std::string> titles{"mr", "mrs", "ms", "miss", "monsieur", "madame", "mademoiselle"};
  std::set<std::string> firsts;
  for (const json& e : doc) {
    // The key is confirmed first because indexing a const JSON object needs the key to exist.
    ASSERT_TRUE(e.contains("name") && e["name"].is_object());
    const json& n = e["name"];
    // A missing title reads as empty text, which is not in the set and so fails.
    EXPECT_TRUE(titles.count(n.value("title", ""))) << n.dump();
    ASSERT_TRUE(n["first"].is_string() && n["last"].is_string());
    EXPECT_FALSE(n["first"].get<std::string>().empty());
    EXPECT_FALSE(n["last"].get<std::string>().empty());
    // Chinese epithets: every byte of the first name is part of a multi-byte character.
    for (unsigned char c : n["first"].get<std::string>()) EXPECT_GE(c, 0x80u);
    firsts.insert(n["first"].get<std::string>());
  }
  // First names may repeat, but the list needs more than 30 different ones.
  EXPECT_GT(firsts.size(), 30u);
}

// The order is part of the contract, since colours and keys are matched by index. The first,
// fourth and last keys are pinned, so reordering both lists together at those places is caught as
// well.
TEST(CityPalette, HoldsTheElevenColoursInCellOrder) {
  const auto& c = content::CityPalette::colors();
  const auto& k = content::CityPalette::keys();
  ASSERT_EQ(c.size(), 11u);
  ASSERT_EQ(k.size(), 11u);
  for (std::size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i].toHex(), k[i]);
  EXPECT_EQ(k.front(), "FF2D2DFF");
  EXPECT_EQ(k[3], "2A18FFFF");
  EXPECT_EQ(k.back(), "40EFFFFF");
}

}  // namespace
