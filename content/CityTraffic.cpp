/*
 * Works out where cars can drive on a map and puts them there. loops finds closed lanes around the
 * inside of street blocks, and oneShots finds straight runs into the city from the south; both
 * drop lanes that touch a placed object. build turns each path into waypoint objects under a
 * Traffic component and gives it cars copied from the map's parked ones. Plans are in map units
 * and paths in world units, with S converting between them.
 */
#include "content/CityTraffic.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "city/Car.h"
#include "city/CarEnterAccident.h"
#include "city/CityLayers.h"
#include "city/Traffic.h"
#include "city/Unit.h"
#include "content/CityMaps.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr float S = CityMaps::kWorldScale;
// Half the width of the widest car that drives, and the room kept to anything beside its lane (world).
constexpr float kHalfCar = 0.95f;
constexpr float kSideRoom = 0.2f;

// One straight street: `at` is its fixed coordinate across the run, and `from` to `to` its extent
// along it, stored in rising order.
struct Street {
  float at = 0, from = 0, to = 0, width = 6;  // map units
};

// The lane's distance from the centre line (map units): halfway between the centre line and the
// parked cars' inner edge, so oncoming lanes and the curb both keep room.
float laneOffset(float width) {
  // For width 6 this is (3 - 1.05) * 0.5 = 0.975. Below width 4.3 the floor of 0.55 takes over, so
  // narrow streets still keep oncoming lanes apart.
  return std::max(0.55f, (width * 0.5f - 1.05f) * 0.5f);
}

// Finds a single street that spans the whole side; two pieces meeting end to end do not count. The
// result points into `streets`, which must stay alive and unchanged while it is used.
const Street* covering(const std::vector<Street>& streets, float at, float from, float to) {
  for (const Street& s : streets)
    if (std::abs(s.at - at) < 1e-3f && s.from <= from + 1e-3f && s.to >= to - 1e-3f) return &s;
  return nullptr;
}

// Axis-aligned footprints (world units) of every object of the plan.
std::vector<GroundRect> footprints(const CityMapPlan& plan) {
  std::vector<GroundRect> out;
  out.reserve(plan.props().size());
  for (const PlacedProp& p : plan.props()) {
    const float a = p.yaw * engine::MathUtil::deg2Rad;
    // Half extents of the rotated box. A 2 by 4 object at yaw 90 gets hx 2 and hz 1; at 45 degrees
    // both become about 2.12, so the rectangle covers the object with room to spare.
    const float hx = 0.5f * (std::abs(std::cos(a)) * p.size.x + std::abs(std::sin(a)) * p.size.z);
    const float hz = 0.5f * (std::abs(std::sin(a)) * p.size.x + std::abs(std::cos(a)) * p.size.z);
    out.push_back(
        {(p.position.x - hx) * S, (p.position.z - hz) * S, (p.position.x + hx) * S, (p.position.z + hz) * S});
  }
  return out;
}

// Whether a car driving straight from a to b (world) touches any footprint.
bool clear(const std::vector<GroundRect>& taken, const Vec3& a, const Vec3& b) {
  // The swept strip reaches 1.15 to each side and past both ends. It is a bounding box, so it is
  // exact for runs along an axis, while a diagonal run would claim its whole rectangle.
  const float r = kHalfCar + kSideRoom;
  const GroundRect sweep{std::min(a.x, b.x) - r, std::min(a.z, b.z) - r, std::max(a.x, b.x) + r,
                         std::max(a.z, b.z) + r};
  return std::none_of(taken.begin(), taken.end(), [&](const GroundRect& f) { return f.overlaps(sweep); });
}

float pathLength(const std::vector<Vec3>& pts, bool closed) {
  float len = 0.0f;
  for (std::size_t i = 1; i < pts.size(); ++i) len += glm::distance(pts[i - 1], pts[i]);
  if (closed && pts.size() > 1) len += glm::distance(pts.back(), pts.front());
  return len;
}

// The streets of a plan split by direction.
void streets(const CityMapPlan& plan, std::vector<Street>& alongZ, std::vector<Street>& alongX) {
  // Appends to both lists without clearing them. The layout's second coordinate is the world's z,
  // which is why a horizontal road takes `at` from y.
  for (const RoadLayout& r : plan.layout().roads) {
    if (r.horizontal())
      alongX.push_back({r.a.y, std::min(r.a.x, r.b.x), std::max(r.a.x, r.b.x), r.width});
    else
      alongZ.push_back({r.a.x, std::min(r.a.y, r.b.y), std::max(r.a.y, r.b.y), r.width});
  }
}

std::vector<float> sortedUnique(const std::vector<Street>& s) {
  std::vector<float> v;
  for (const Street& x : s) v.push_back(x.at);
  std::sort(v.begin(), v.end());
  // Street pieces on one line differ by less than the tolerance and collapse into one value; the
  // sort has to come first because unique compares neighbours.
  v.erase(std::unique(v.begin(), v.end(), [](float a, float b) { return std::abs(a - b) < 1e-3f; }), v.end());
  return v;
}

const std::shared_ptr<engine::Material>& rampMaterial() {
  // Created on first use and then shared by every ramp.
  static const std::shared_ptr<engine::Material> m =
      engine::Material::create("city-ramp", engine::Color::fromBytes(120, 124, 132));
  return m;
}

}  // namespace

// Tries each cell between neighbouring street lines: three lines each way make four cells, hence
// at most four loops.
std::vector<CityTraffic::Loop> CityTraffic::loops(const CityMapPlan& plan) {
  std::vector<Street> alongZ, alongX;
  streets(plan, alongZ, alongX);
  const std::vector<float> xs = sortedUnique(alongZ), zs = sortedUnique(alongX);
  const std::vector<GroundRect> taken = footprints(plan);
  std::vector<Loop> out;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i)
    for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
      const float x0 = xs[i], x1 = xs[i + 1], z0 = zs[j], z1 = zs[j + 1];
      const Street* west = covering(alongZ, x0, z0, z1);
      const Street* east = covering(alongZ, x1, z0, z1);
      const Street* south = covering(alongX, z0, x0, x1);
      const Street* north = covering(alongX, z1, x0, x1);
      // A cell missing a street on one of its sides gets no loop, and it is not merged with the
      // cell next to it.
      if (!west || !east || !south || !north) continue;
      const float l = (x0 + laneOffset(west->width)) * S, r = (x1 - laneOffset(east->width)) * S;
      const float b = (z0 + laneOffset(south->width)) * S, t = (z1 - laneOffset(north->width)) * S;
      // Each side must be at least four corner cuts long; after a cut at both ends, at least half
      // of it stays straight.
      if (r - l < 4.0f * kCornerCut || t - b < 4.0f * kCornerCut) continue;
      // Clockwise seen from above: east along the top, south down the right, west, north.
      const Vec3 corners[4] = {{l, 0, t}, {r, 0, t}, {r, 0, b}, {l, 0, b}};
      bool ok = true;
      for (int c = 0; c < 4 && ok; ++c) ok = clear(taken, corners[c], corners[(c + 1) % 4]);
      if (!ok) continue;
      Loop loop;
      for (int c = 0; c < 4; ++c) {
        const Vec3 from = corners[c], to = corners[(c + 1) % 4];
        const Vec3 dir = glm::normalize(to - from);
        const Vec3 a = from + dir * kCornerCut, z = to - dir * kCornerCut;
        loop.points.push_back(a);
        const float side = glm::distance(a, z);
        // A side 2.5 spacings long is split into two pieces with one extra point in its middle.
        // Rounding down keeps gaps from falling below the spacing, except on a side already
        // shorter than it.
        const int pieces = std::max(1, static_cast<int>(std::floor(side / kWaypointSpacing)));
        for (int k = 1; k < pieces; ++k)
          loop.points.push_back(a + (z - a) * (static_cast<float>(k) / static_cast<float>(pieces)));
        loop.points.push_back(z);
      }
      loop.length = pathLength(loop.points, true);
      out.push_back(std::move(loop));
    }
  return out;
}

// Returns runs along one street, with height in the points for the jumping variant. An empty list
// means no street reaches the southern edge, or the lane is blocked.
std::vector<CityTraffic::OneShot> CityTraffic::oneShots(int mapIndex, const CityMapPlan& plan) {
  std::vector<Street> alongZ, alongX;
  streets(plan, alongZ, alongX);
  std::vector<OneShot> out;
  if (alongZ.empty()) return out;
  const GroundRect bounds = plan.bounds(), ground = plan.groundRect();
  // The easternmost street reaching the southern edge: its outer lane carries no loop.
  const Street* road = nullptr;
  for (const Street& s : alongZ)
    if (s.from <= bounds.z0 + 1e-3f && (!road || s.at > road->at)) road = &s;
  if (!road) return out;
  const float x = (road->at + laneOffset(road->width)) * S;
  // Cars start 6 world units inside the ground's southern rim, which is a different rectangle from
  // the city's bounds; `edge` is where the city begins.
  const float start = ground.z0 * S + 6.0f, edge = bounds.z0 * S;
  const std::vector<GroundRect> taken = footprints(plan);
  // Map 1 gets four jumping cars, the others a single car that stays on the ground.
  const bool jumps = mapIndex == 1;
  const int count = jumps ? 4 : 1;
  for (int k = 0; k < count; ++k) {
    // The first car goes furthest, so those after it stop short of it.
    const float end = edge + 34.0f - static_cast<float>(k) * 8.0f;
    OneShot p;
    if (jumps) {
      // The path climbs 1.6 over 10 units and then stays level at that height to its end.
      const float rampFoot = edge - 26.0f, rampTop = edge - 16.0f;
      p.points = {{x, 0, start}, {x, 0, rampFoot}, {x, 1.6f, rampTop}, {x, 1.6f, end}};
      p.isAir = true;
      p.speed = 16.0f;
    } else {
      p.points = {{x, 0, start}, {x, 0, edge}, {x, 0, end}};
      p.speed = 9.0f;
    }
    // Starts are staggered at 2, 7, 12 and 17.
    p.startDelay = 2.0f + 5.0f * static_cast<float>(k);
    // Tests the stretch inside the city plus 2 units beyond the stop. The first car's stretch
    // contains all the later ones, so if it is clear they are too, and a blocked lane is found
    // before a path is stored.
    if (!clear(taken, {x, 0, edge}, {x, 0, end + 2.0f})) {
      engine::Log::warning("city traffic: the one-shot lane of map " + std::to_string(mapIndex) +
                           " is blocked; it has no one-shot cars");
      return {};
    }
    out.push_back(std::move(p));
  }
  return out;
}

// Everything is created under mapRoot. Paths are worked out first, so a map with neither loops nor
// runs gets no traffic objects at all.
void CityTraffic::build(int mapIndex, const CityMapPlan& plan, engine::Transform* mapRoot) {
  const std::vector<Loop> loopList = loops(plan);
  const std::vector<OneShot> shots = oneShots(mapIndex, plan);
  if (loopList.empty() && shots.empty()) return;

  // Driving cars are copies of the map's own parked cars, worth what those are worth.
  std::vector<const PlacedProp*> models;
  // Models must also fit the half width that the lane test assumed, or a copy could brush against
  // things the test passed.
  for (const PlacedProp& p : plan.props())
    if (p.kind && (p.kind->name == "car" || p.kind->name == "taxi") && p.size.x * S * 0.5f <= kHalfCar)
      models.push_back(&p);
  if (models.empty()) {
    engine::Log::warning("city traffic: map " + std::to_string(mapIndex) + " has no parked car to copy");
    return;
  }
  // Seeded from the plan, so the same layout gives the same choice of cars and speeds each time.
  engine::Rng rng(plan.layout().seed * 7919u + 17u);

  GameObject* cars = GameObject::create(city::CarEnterAccident::kCarGroupName, mapRoot);
  auto makeCar = [&](const Vec3& at, const Vec3& heading) -> city::Car* {
    // A copy, because position and yaw are overwritten while the plan's own entry has to stay as
    // it is.
    PlacedProp p = *models[static_cast<std::size_t>(rng.range(0, static_cast<int>(models.size())))];
    // Waypoints are in world units, but buildObject takes a prop in map units, so the scale is
    // divided out again.
    p.position = at / S;
    p.yaw = engine::MathUtil::eulerAngles(engine::MathUtil::lookRotation(heading)).y;
    GameObject* g = CityMaps::buildObject(p, cars->transform());
    auto* box = g->getComponent<engine::BoxCollider>();
    auto* body = g->getComponent<engine::Rigidbody>();
    // Still and out of the physics until its path begins.
    box->setEnabled(false);
    body->setKinematic(true);
    body->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
    auto* car = g->addComponent<city::Car>();
    car->unit = g->getComponent<city::Unit>();
    // The front sensor: a narrow box just ahead of the bonnet, on a layer that sees only edible objects.
    const Vec3 size = g->transform()->localScale();
    GameObject* front = GameObject::create("front", g->transform());
    front->setLayer(city::CityLayers::Zone);
    const float reach = 1.6f;
    front->transform()->setLocalPosition({0.0f, 0.45f, 0.5f + (0.25f + reach * 0.5f) / size.z});
    auto* sensor = front->addComponent<engine::BoxCollider>();
    sensor->setSize({0.55f, 0.4f, reach / size.z});
    sensor->setTrigger(true);
    front->addComponent<city::CarEnterAccident>()->car = car;
    return car;
  };

  std::vector<city::Traffic*> traffics;
  int driving = 0;
  // Rounds up, with a minimum of two: 20 wanted cars over 8 loops would give 3 each.
  const int perLoop = loopList.empty() ? 0
                                       : std::max(2, (kCarsWanted + static_cast<int>(loopList.size()) - 1) /
                                                         static_cast<int>(loopList.size()));
  // Runs at least once, so that one-shot paths have a Traffic to belong to even on a map without
  // loops.
  for (std::size_t li = 0; li < std::max<std::size_t>(loopList.size(), 1); ++li) {
    GameObject* root = GameObject::create("traffic" + std::to_string(li), mapRoot);
    auto* tr = root->addComponent<city::Traffic>();
    traffics.push_back(tr);
    GameObject* group = GameObject::create("loop", root->transform());
    // The loop takes index 0 even when it stays empty, which is why one-shot paths count from 1.
    tr->waypointTransformArray.emplace_back(group);
    if (li >= loopList.size()) continue;
    const Loop& loop = loopList[li];
    for (std::size_t w = 0; w < loop.points.size(); ++w)
      GameObject::create(std::to_string(w), group->transform())
          ->transform()
          ->setLocalPosition(loop.points[w]);
    tr->collect();
    const int n = static_cast<int>(loop.points.size());
    // Room for a car every 16 units at most.
    const int carsHere = std::min(perLoop, static_cast<int>(loop.length / 16.0f));
    for (int c = 0; c < carsHere; ++c) {
      // Spreads cars evenly over the waypoints: 3 cars on 20 points start at 0, 6 and 13.
      const int start = (c * n) / carsHere;
      const Vec3 at = loop.points[static_cast<std::size_t>(start)];
      // Wraps round, so a car starting at the last point faces the first.
      const Vec3 next = loop.points[static_cast<std::size_t>((start + 1) % n)];
      city::Car* car = makeCar(at, next - at);
      car->startIndex = start;
      car->waypointIndex = 0;
      car->speed = rng.range(7.5f, 10.5f);
      car->traffic = tr;
      ++driving;
    }
  }

  city::Traffic* first = traffics.front();
  for (std::size_t k = 0; k < shots.size(); ++k) {
    const OneShot& shot = shots[k];
    GameObject* group = GameObject::create("path" + std::to_string(k + 1), first->transform());
    // All one-shot paths hang on the first Traffic; path k lands at index k + 1, the number its
    // car receives as waypointIndex.
    first->waypointTransformArray.emplace_back(group);
    for (std::size_t w = 0; w < shot.points.size(); ++w)
      GameObject::create(std::to_string(w), group->transform())
          ->transform()
          ->setLocalPosition(shot.points[w]);
    city::Car* car = makeCar(shot.points[0], shot.points[1] - shot.points[0]);
    car->startIndex = 0;
    car->waypointIndex = static_cast<int>(k + 1);
    car->isAir = shot.isAir;
    car->startDelay = shot.startDelay;
    car->speed = shot.speed;
    car->traffic = first;
  }
  // The kicker the harbour's one-shot cars take off from: scenery only, they fly kinematic over it.
  if (!shots.empty() && shots.front().isAir) {
    // Points 1 and 2 are the foot and top of the slope as oneShots lays them out; changing that
    // order would misplace the ramp.
    const Vec3 foot = shots.front().points[1], top = shots.front().points[2];
    const Vec3 mid = (foot + top) * 0.5f, run = top - foot;
    GameObject* ramp = GameObject::create("ramp", mapRoot);
    // Lowered by 0.45 while the box is 0.5 thick, so its upper face lies about 0.2 below the cars'
    // path.
    ramp->transform()->setLocalPosition(mid - Vec3(0.0f, 0.45f, 0.0f));
    ramp->transform()->setLocalRotation(engine::MathUtil::lookRotation(run));
    ramp->transform()->setLocalScale({2.6f, 0.5f, glm::length(run)});
    auto* mr = ramp->addComponent<engine::MeshRenderer>(engine::MeshKind::Box);
    mr->setSharedMaterial(rampMaterial());
  }
  engine::Log::info("city traffic: map " + std::to_string(mapIndex) + " has " +
                    std::to_string(loopList.size()) + " loop(s), " + std::to_string(driving) +
                    " loop car(s) and " + std::to_string(shots.size()) + " one-shot car(s)");
}

}  // namespace content
