/*
 * Builds a city plan from a layout: painted ground, props standing on it, and catcher zones
 * beneath it. run() drives it once, in a fixed order of water, piers, roads, parked cars,
 * sidewalks, other blocks, then zones, and moves the plan out at the end. Props enter the plan
 * through place(), which asks isFree() for room and records the footprint with occupy(), so
 * whatever is placed first keeps its spot and later attempts are dropped. The shared state is
 * taken_ with its cell grid, water_ and roads_; water() and paintRoads() fill the last two, so
 * they must run before the placements that have to avoid them. Random choices draw from one rng_
 * seeded by the layout, so adding or removing a draw shifts the choices after it.
 */
#include "content/CityMapGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// A string that fromHex() cannot parse becomes white, so a bad colour shows up on the map instead
// of stopping the build.
Color hex(const char* h) {
  return Color::fromHex(h).value_or(Color::white);
}

// With lo above hi the result is lo, because the outer max is applied last. Callers rely on that
// order when a small block pushes a size below its minimum.
float clampf(float v, float lo, float hi) {
  return std::max(lo, std::min(hi, v));
}

}  // namespace

CityMapGenerator::CityMapGenerator(const CityMapLayout& layout) : rng_(layout.seed) {
  plan_.layout_ = layout;
  const GroundRect g = plan_.groundRect();
  // Rounding up gives a partly filled last column its own cell, and the minimum of one keeps the
  // index clamps in isFree() and occupy() valid for tiny ground. A ground 95 wide with cells of 10
  // would get 10 columns.
  cellsX_ = std::max(1, static_cast<int>(std::ceil(g.width() / cellSize_)));
  cellsZ_ = std::max(1, static_cast<int>(std::ceil(g.depth() / cellSize_)));
  cells_.assign(static_cast<std::size_t>(cellsX_ * cellsZ_), {});
}

Color CityMapGenerator::color(const std::string& name, const char* fallback) const {
  return plan_.layout_.color(name, hex(fallback));
}

// Returns the axis-aligned box around a rectangle turned by yaw degrees; the height size.y plays
// no part. A 2 by 4 prop at yaw 90 has hx = 2 and hz = 1, so its sides swap. At 45 degrees both
// halves grow to about 2.12, so diagonal props claim more ground than they cover.
GroundRect CityMapGenerator::footprint(float x, float z, float yaw, const Vec3& size) {
  const float a = yaw * 3.14159265f / 180.0f;
  const float c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
  const float hx = 0.5f * (size.x * c + size.z * s), hz = 0.5f * (size.x * s + size.z * c);
  return {x - hx, z - hz, x + hx, z + hz};
}

// Samples the four corners and the centre. With whole set, the five points must lie in water,
// though they may lie in different pieces, which matters once pier() has split a rectangle.
// Without it, one wet point is enough.
bool CityMapGenerator::onWater(const GroundRect& f, bool whole) const {
  const Vec2 pts[5] = {{f.x0, f.z0}, {f.x1, f.z0}, {f.x0, f.z1}, {f.x1, f.z1}, f.center()};
  auto inside = [&](const Vec2& p) {
    for (const GroundPaint& w : water_) {
      if (!w.ellipse) {
        if (w.rect.contains(p.x, p.y)) return true;
      } else {
        Vec2 c = w.rect.center();
        float rx = w.rect.width() * 0.5f, rz = w.rect.depth() * 0.5f;
        // Scaling by the half axes turns the ellipse into a unit circle, so one comparison with 1
        // decides. Vec2 carries the ground z in its y here.
        float dx = (p.x - c.x) / rx, dz = (p.y - c.y) / rz;
        if (dx * dx + dz * dz <= 1.0f) return true;
      }
    }
    return false;
  };
  int in = 0;
  for (const Vec2& p : pts) in += inside(p) ? 1 : 0;
  if (whole) return in == 5;
  if (in > 0) return true;
  // A land object may still straddle a narrow water rectangle without a corner inside it.
  for (const GroundPaint& w : water_)
    if (!w.ellipse && w.rect.overlaps(f)) return true;
  return false;
}

// Decides whether a footprint may stand: inside the bounds with a 0.5 margin, clear of the spawns,
// on the right surface, and at least the gap away from what is already taken. It changes nothing,
// so a caller that goes ahead must also call occupy().
bool CityMapGenerator::isFree(const GroundRect& f, Ground where) const {
  const GroundRect b = plan_.bounds().inset(0.5f);
  if (f.x0 < b.x0 || f.z0 < b.z0 || f.x1 > b.x1 || f.z1 > b.z1) return false;
  for (const Vec2& s : plan_.layout_.spawns) {
    // Distance from the spawn to the nearest point of the box, per axis, zero when the spawn lies
    // within that span. For a box from x 5 to 7 and a spawn at x 2, dx = max(3, 0, -5) = 3.
    float dx = std::max({f.x0 - s.x, 0.0f, s.x - f.x1}), dz = std::max({f.z0 - s.y, 0.0f, s.y - f.z1});
    if (dx * dx + dz * dz < CityMapPlan::kSpawnClearance * CityMapPlan::kSpawnClearance) return false;
  }
  // Water props need to be wholly afloat, while Land and Road props may not touch water at all. A
  // road that crosses water therefore gets no parked cars on that stretch.
  if (where == Ground::Water) {
    if (!onWater(f, true)) return false;
  } else if (onWater(f, false)) {
    return false;
  }
  // Only Ground::Road may stand on asphalt. roads_ stays empty until paintRoads() has run, so this
  // test cannot protect the streets from anything placed earlier.
  if (where != Ground::Road)
    for (const GroundRect& r : roads_)
      if (r.overlaps(f)) return false;
  const GroundRect g = plan_.groundRect();
  // Only the candidate is grown by the gap; the stored footprints keep their true size, so the gap
  // counts once between two props. The cells are looked up from the grown box, otherwise a
  // neighbour just across a cell border would be missed.
  const GroundRect grown = f.inset(-CityMapPlan::kGap);
  int cx0 = clampf(std::floor((grown.x0 - g.x0) / cellSize_), 0, cellsX_ - 1);
  int cx1 = clampf(std::floor((grown.x1 - g.x0) / cellSize_), 0, cellsX_ - 1);
  int cz0 = clampf(std::floor((grown.z0 - g.z0) / cellSize_), 0, cellsZ_ - 1);
  int cz1 = clampf(std::floor((grown.z1 - g.z0) / cellSize_), 0, cellsZ_ - 1);
  for (int cz = cz0; cz <= cz1; ++cz)
    for (int cx = cx0; cx <= cx1; ++cx)
      for (std::size_t i : cells_[static_cast<std::size_t>(cz * cellsX_ + cx)])
        if (taken_[i].overlaps(grown)) return false;
  return true;
}

// Claims a footprint without testing it, so park() and school() can also use it to reserve open
// areas that have no prop. taken_ therefore does not line up with the plan's props. The cells hold
// indices into taken_, so entries must not be removed or reordered.
void CityMapGenerator::occupy(const GroundRect& f) {
  const GroundRect g = plan_.groundRect();
  const std::size_t index = taken_.size();
  taken_.push_back(f);
  // Clamping sends anything beyond the ground into the border cells. isFree() clamps the same way,
  // so both must keep the same formula or taken ground would be overlooked.
  int cx0 = clampf(std::floor((f.x0 - g.x0) / cellSize_), 0, cellsX_ - 1);
  int cx1 = clampf(std::floor((f.x1 - g.x0) / cellSize_), 0, cellsX_ - 1);
  int cz0 = clampf(std::floor((f.z0 - g.z0) / cellSize_), 0, cellsZ_ - 1);
  int cz1 = clampf(std::floor((f.z1 - g.z0) / cellSize_), 0, cellsZ_ - 1);
  for (int cz = cz0; cz <= cz1; ++cz)
    for (int cx = cx0; cx <= cx1; ++cx) cells_[static_cast<std::size_t>(cz * cellsX_ + cx)].push_back(index);
}

// The single way a prop gets into the plan. It returns false, leaving the plan untouched, when the
// kind is unknown or the spot is not free; most callers ignore that and simply leave a gap.
// Colours are drawn only after success, so a refused prop uses no random numbers here.
bool CityMapGenerator::place(const std::string& kindName, float x, float z, float yaw, Vec3 size,
                             Ground where) {
  const PropKind* kind = PropCatalogue::find(kindName);
  if (!kind) {
    engine::Log::error("city map: no prop kind \"" + kindName + "\"");
    return false;
  }
  const GroundRect f = footprint(x, z, yaw, size);
  if (!isFree(f, where)) return false;
  occupy(f);
  PlacedProp p;
  p.kind = kind;
  p.position = Vec3(x, 0.0f, z);
  // Brings the yaw into 0 to 360 for inputs from -360 up. houses() relies on it: a car at 180 +
  // 180 becomes 0.
  p.yaw = std::fmod(yaw + 360.0f, 360.0f);
  p.size = size;
  // One colour per slot, in slot order. A slot without choices still gets white, so the indices of
  // colors keep matching those of the kind's slots.
  for (const auto& choices : kind->slots)
    p.colors.push_back(choices.empty()
                           ? Color::white
                           : choices[static_cast<std::size_t>(rng_.range(0, int(choices.size())))]);
  plan_.props_.push_back(std::move(p));
  return true;
}

// Uses one factor for the three axes, so the prop keeps its proportions. An unknown kind yields a
// scaled unit cube, and the place() call that follows reports the name.
Vec3 CityMapGenerator::jittered(const std::string& kindName, float lo, float hi) {
  const PropKind* kind = PropCatalogue::find(kindName);
  const float s = rng_.range(lo, hi);
  return (kind ? kind->size : Vec3(1.0f)) * s;
}

bool CityMapGenerator::placeJittered(const std::string& kind, float x, float z, float yaw, Ground where) {
  return place(kind, x, z, yaw, jittered(kind), where);
}

// Makes count attempts at random spots, each with a kind drawn by weight. Refused attempts are not
// repeated, so the number placed falls as the block fills up. The districts call it last, to fill
// what their larger pieces left open.
void CityMapGenerator::scatter(const GroundRect& r, const std::vector<std::pair<std::string, int>>& kinds,
                               int count, bool randomYaw) {
  int total = 0;
  for (const auto& k : kinds) total += k.second;
  // Also covers an empty list, whose total is 0, before kinds.front() is reached below.
  if (total <= 0 || r.width() <= 0.5f || r.depth() <= 0.5f) return;
  for (int i = 0; i < count; ++i) {
    int pick = rng_.range(0, total);
    const std::string* name = &kinds.front().first;
    for (const auto& k : kinds) {
      // Walks the weights, subtracting those passed over. With weights 8, 3, 3 and a pick of 9,
      // the first is skipped, leaving 1, which is below 3, so the second kind is chosen.
      if (pick < k.second) {
        name = &k.first;
        break;
      }
      pick -= k.second;
    }
    const float x = rng_.range(r.x0, r.x1), z = rng_.range(r.z0, r.z1);
    const float yaw = randomYaw ? rng_.range(0.0f, 360.0f) : yawRight();
    placeJittered(*name, x, z, yaw);
  }
}

// ---- streets ----

bool CityMapGenerator::nearCrossing(const RoadLayout& road, float t, float extra) const {
  for (const RoadLayout& o : plan_.layout_.roads) {
    if (o.horizontal() == road.horizontal()) continue;
    // Where o crosses road's line, measured along road.
    const float at = road.horizontal() ? o.a.x : o.a.y;
    // The roads run along an axis, so one coordinate fixes each line. The span lo to hi expects a
    // to be the lower end of the other road.
    const float across = road.horizontal() ? road.a.y : road.a.x;
    const float lo = road.horizontal() ? o.a.y : o.a.x, hi = road.horizontal() ? o.b.y : o.b.x;
    // Extends the other road's span by both half widths and sidewalks, so a road that ends beside
    // this one still counts as a junction.
    const float reach = o.width * 0.5f + o.sidewalk + road.width * 0.5f + road.sidewalk;
    if (across < lo - reach || across > hi + reach) continue;
    // Tests a single point on the road. With a crossing road 6 wide, sidewalks of 2 and extra 0.5,
    // anything closer than 5.5 to its line is near. Callers placing something long test both of
    // its ends.
    if (std::abs(t - at) < o.width * 0.5f + o.sidewalk + extra) return true;
  }
  return false;
}

// Paints in separate passes over the roads: sidewalks and curbs, then asphalt, then markings.
// Merging the passes would let one road's sidewalk cut across another's asphalt at a junction.
void CityMapGenerator::paintRoads() {
  const Color sidewalk = color("sidewalk", "#D9D4C7");
  const Color asphalt = color("road", "#5E636B");
  const Color marking = color("marking", "#F4F1E8");
  const Color curb = color("curb", "#B9B3A6");
  for (const RoadLayout& r : plan_.layout_.roads) {
    const float hw = r.width * 0.5f + r.sidewalk;
    GroundRect s = r.horizontal() ? GroundRect{r.a.x, r.a.y - hw, r.b.x, r.a.y + hw}
                                  : GroundRect{r.a.x - hw, r.a.y, r.a.x + hw, r.b.y};
    paintRect(s, sidewalk);
    // The curb is 0.12 wider than the asphalt on each side. The asphalt pass covers its middle,
    // leaving just that strip.
    const float c = r.width * 0.5f + 0.12f;
    paintRect(r.horizontal() ? GroundRect{r.a.x, r.a.y - c, r.b.x, r.a.y + c}
                             : GroundRect{r.a.x - c, r.a.y, r.a.x + c, r.b.y},
              curb);
  }
  for (const RoadLayout& r : plan_.layout_.roads) {
    const float h = r.width * 0.5f;
    GroundRect a = r.horizontal() ? GroundRect{r.a.x, r.a.y - h, r.b.x, r.a.y + h}
                                  : GroundRect{r.a.x - h, r.a.y, r.a.x + h, r.b.y};
    paintRect(a, asphalt);
    // Only the asphalt is recorded, not the sidewalk, so lamps, trees and people can still stand
    // beside the road.
    roads_.push_back(a);
  }
  // Centre dashes and zebra crossings, kept out of the junctions.
  for (const RoadLayout& r : plan_.layout_.roads) {
    const float from = r.horizontal() ? r.a.x : r.a.y, to = r.horizontal() ? r.b.x : r.b.y;
    const float across = r.horizontal() ? r.a.y : r.a.x;
    // Dashes are 1.2 long with 1.2 between them. Both ends are checked so that none reaches into a
    // junction.
    for (float t = from + 0.6f; t + 1.2f < to; t += 2.4f) {
      if (nearCrossing(r, t, 0.2f) || nearCrossing(r, t + 1.2f, 0.2f)) continue;
      paintRect(r.horizontal() ? GroundRect{t, across - 0.07f, t + 1.2f, across + 0.07f}
                               : GroundRect{across - 0.07f, t, across + 0.07f, t + 1.2f},
                marking);
    }
    for (const RoadLayout& o : plan_.layout_.roads) {
      if (o.horizontal() == r.horizontal()) continue;
      const float at = r.horizontal() ? o.a.x : o.a.y;
      const float lo = r.horizontal() ? o.a.y : o.a.x, hi = r.horizontal() ? o.b.y : o.b.x;
      if (across < lo - 0.1f || across > hi + 0.1f || at < from || at > to) continue;
      for (int side : {-1, 1}) {
        // Each zebra is a band 1.0 long, starting 0.4 beyond the crossing road's asphalt. For a
        // road 6 wide at 20, the bands run from 15.6 to 16.6 and from 23.4 to 24.4.
        const float edge = at + side * (o.width * 0.5f + 0.4f);
        const float t0 = side < 0 ? edge - 1.0f : edge;
        // Where this road ends at the junction, the band on the far side would lie past its end
        // and is left out.
        if (t0 < from || t0 + 1.0f > to) continue;
        // Stripes 0.35 wide repeat each 0.7 across the road. A road 6 wide gets 8 of them,
        // starting at -2.7 from its centre line.
        for (float w = -r.width * 0.5f + 0.3f; w + 0.35f <= r.width * 0.5f - 0.2f; w += 0.7f) {
          paintRect(r.horizontal() ? GroundRect{t0, across + w, t0 + 1.0f, across + w + 0.35f}
                                   : GroundRect{across + w, t0, across + w + 0.35f, t0 + 1.0f},
                    marking);
        }
      }
    }
  }
}

// Dresses both sides of one road: lamps first, then trees, then street furniture, so the lamps
// keep their regular rhythm and the rest gives way. Sidewalks narrower than 0.5 stay empty.
void CityMapGenerator::lineSidewalks(const RoadLayout& road) {
  if (road.sidewalk < 0.5f) return;
  const float from = road.horizontal() ? road.a.x : road.a.y, to = road.horizontal() ? road.b.x : road.b.y;
  const float across = road.horizontal() ? road.a.y : road.a.x;
  for (int side : {-1, 1}) {
    // Lamps and trees stand near the curb, the rest nearer the buildings.
    const float curbLine = across + side * (road.width * 0.5f + 0.3f);
    const float innerLine = across + side * (road.width * 0.5f + road.sidewalk * 0.7f);
    const float facing = road.horizontal() ? (side < 0 ? 180.0f : 0.0f) : (side < 0 ? 270.0f : 90.0f);
    auto at = [&](float t, float line, float& x, float& z) {
      x = road.horizontal() ? t : line;
      z = road.horizontal() ? line : t;
    };
    float x = 0, z = 0;
    const float lampPhase = rng_.range(0.0f, 4.0f);
    for (float t = from + 1.0f + lampPhase; t < to - 1.0f; t += 9.0f) {
      if (nearCrossing(road, t, 0.8f)) continue;
      at(t, curbLine, x, z);
      place("lamp", x, z, facing, jittered("lamp", 0.95f, 1.05f));
    }
    // Shares lampPhase with the lamps and starts 4.5 later, half of the 9.0 spacing, so trees fall
    // midway between lamps. A quarter of the spots are skipped at random.
    for (float t = from + 5.5f + lampPhase; t < to - 1.0f; t += 9.0f) {
      if (nearCrossing(road, t, 1.2f) || rng_.value() < 0.25f) continue;
      at(t, curbLine + side * 0.25f, x, z);
      placeJittered(rng_.value() < 0.8f ? "tree" : "pine", x, z, rng_.range(0.0f, 360.0f));
    }
    // Street furniture between them.
    const std::pair<const char*, int> kinds[] = {
        {"person", 9},  {"bin", 3},  {"hydrant", 3}, {"bench", 2},   {"mailbox", 2},   {"sign", 2},
        {"bollard", 2}, {"cone", 2}, {"flowers", 1}, {"busstop", 1}, {"phonebooth", 1}};
    int total = 0;
    for (const auto& k : kinds) total += k.second;
    for (float t = from + 1.0f; t < to - 1.0f; t += rng_.range(1.2f, 2.6f)) {
      if (nearCrossing(road, t, 0.5f)) continue;
      int pick = rng_.range(0, total);
      const char* name = "person";
      for (const auto& k : kinds) {
        if (pick < k.second) {
          name = k.first;
          break;
        }
        pick -= k.second;
      }
      const bool person = std::string(name) == "person";
      const float line =
          person ? rng_.range(across + side * (road.width * 0.5f + 0.4f), innerLine) : innerLine;
      at(t, line, x, z);
      place(name, x, z, person ? rng_.range(0.0f, 360.0f) : facing, jittered(name));
    }
  }
}

// Walks each side of the road in car-length slots and fills a slot with probability road.parked.
// It uses Ground::Road, since a Land prop would be refused on the asphalt.
void CityMapGenerator::parkAlong(const RoadLayout& road) {
  if (road.parked <= 0.0f) return;
  const float from = road.horizontal() ? road.a.x : road.a.y, to = road.horizontal() ? road.b.x : road.b.y;
  const float across = road.horizontal() ? road.a.y : road.a.x;
  const std::pair<const char*, int> kinds[] = {
      {"car", 20}, {"taxi", 3}, {"van", 3}, {"truck", 1}, {"bus", 1}};
  for (int side : {-1, 1}) {
    const float line = across + side * (road.width * 0.5f - 0.6f);
    float t = from + rng_.range(0.5f, 2.0f);
    while (t < to) {
      // 28 is the sum of the weights above (20 + 3 + 3 + 1 + 1) and has to change with them.
      int pick = rng_.range(0, 28);
      const char* name = "car";
      for (const auto& k : kinds) {
        if (pick < k.second) {
          name = k.first;
          break;
        }
        pick -= k.second;
      }
      const Vec3 size = jittered(name, 0.95f, 1.05f);
      // size.z is the vehicle's length, which the yaw below lays along the road, so the slot runs
      // from t to t + size.z.
      const float mid = t + size.z * 0.5f;
      if (!nearCrossing(road, t, 2.0f) && !nearCrossing(road, t + size.z, 2.0f) &&
          rng_.value() < road.parked) {
        // Cars face the way their side of the street drives.
        const float yaw = road.horizontal() ? (side < 0 ? 90.0f : 270.0f) : (side < 0 ? 0.0f : 180.0f);
        place(name, road.horizontal() ? mid : line, road.horizontal() ? line : mid, yaw, size, Ground::Road);
      }
      // Advances by the vehicle's length even when nothing was placed, so empty slots look like
      // spaces a car has left.
      t += size.z + rng_.range(0.4f, 1.2f);
    }
  }
}

// ---- districts ----

void CityMapGenerator::edgeRow(const GroundRect& r, const std::vector<std::string>& kinds, float wMin,
                               float wMax, float dMin, float dMax, float hMin, float hMax) {
  if (kinds.empty()) return;
  // Limits the depth to just under half the shorter side, so rows on opposite edges do not meet.
  // With offices() and dMin 4, a side of 12 allows 5.8, while a side under 5.2 allows less than
  // 2.4 and the block gets no row.
  dMax = std::min(dMax, std::min(r.width(), r.depth()) * 0.5f - 0.2f);
  if (dMax < dMin * 0.6f) return;
  dMin = std::min(dMin, dMax);
  struct Edge {
    float yaw;
    bool alongX;
    float fixed;  // the edge line
    float inward;
  };
  const Edge edges[] = {{180.0f, true, r.z0, 1.0f},
                        {0.0f, true, r.z1, -1.0f},
                        {270.0f, false, r.x0, 1.0f},
                        {90.0f, false, r.x1, -1.0f}};
  for (const Edge& e : edges) {
    const float from = e.alongX ? r.x0 : r.z0, to = e.alongX ? r.x1 : r.z1;
    float t = from;
    // Stops when less than 0.8 of the minimum width remains, so the last lot, which is cut to fit,
    // is not a sliver.
    while (t < to - wMin * 0.8f) {
      const std::string& kind = kinds[static_cast<std::size_t>(rng_.range(0, int(kinds.size())))];
      const PropKind* k = PropCatalogue::find(kind);
      if (!k) return;
      const float w = std::min(rng_.range(wMin, wMax), to - t);
      const float d = rng_.range(dMin, dMax);
      const float h = rng_.range(hMin, hMax);
      // Scale the kind to the lot, keeping the look of its proportions in height.
      const Vec3 size(w, h, d);
      const float along = t + w * 0.5f, in = e.fixed + e.inward * d * 0.5f;
      const bool ok =
          place(kind, e.alongX ? along : in, e.alongX ? in : along, e.yaw, Vec3(size.x, size.y, size.z));
      // After a refusal it moves on by 1.0 and tries again. This is how the later edges get past
      // the corner buildings that the earlier edges already placed.
      t += ok ? w + rng_.range(0.15f, 0.8f) : 1.0f;
    }
  }
}

void CityMapGenerator::carRows(const GroundRect& r, float fillRate) {
  const Color marking = color("marking", "#F4F1E8");
  const float rowDepth = 2.3f, aisle = 2.6f, stall = 1.15f;
  // Rows come in pairs, back to back, with an aisle after each pair, giving a step of 2 * 2.3 +
  // 2.6 = 7.2. The second row of a pair is dropped if it does not fit.
  for (float z = r.z0 + 0.3f; z + rowDepth <= r.z1 - 0.3f; z += rowDepth * 2 + aisle) {
    for (int facing = 0; facing < 2; ++facing) {
      const float rz = z + facing * rowDepth;
      if (rz + rowDepth > r.z1) break;
      for (float x = r.x0 + 0.3f; x + stall <= r.x1 - 0.3f; x += stall) {
        paintRect({x - 0.04f, rz, x + 0.04f, rz + rowDepth}, marking);
        if (rng_.value() < fillRate) {
          const char* name = rng_.value() < 0.85f ? "car" : (rng_.value() < 0.5f ? "taxi" : "van");
          const Vec3 size = jittered(name, 0.95f, 1.03f);
          // A vehicle longer than 2.2 would stick out of the stall, so the stall stays empty.
          if (size.z > rowDepth - 0.1f) continue;
          place(name, x + stall * 0.5f, rz + rowDepth * 0.5f, facing ? 0.0f : 180.0f, size, Ground::Land);
        }
      }
    }
  }
}

void CityMapGenerator::towers(const GroundRect& r) {
  paintRect(r, color("plaza", "#E3DCCD"));
  // A side over 20 is split into two cells, giving one, two or four towers. In a block of 24 by 24
  // each cell is 12 wide, so the towers are 8 to 10 wide.
  const int nx = r.width() > 20.0f ? 2 : 1, nz = r.depth() > 20.0f ? 2 : 1;
  const float cw = r.width() / nx, cd = r.depth() / nz;
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < nz; ++j) {
      if (nx * nz == 4 && rng_.value() < 0.2f) continue;  // an open corner for a small square
      const float side = clampf(std::min(cw, cd) - rng_.range(2.0f, 4.0f), 4.0f, 12.0f);
      const float cx = r.x0 + cw * (i + 0.5f), cz = r.z0 + cd * (j + 0.5f);
      const float pick = rng_.value();
      if (pick < 0.5f)
        place("tower", cx, cz, yawRight(), Vec3(side, std::min(28.0f, side * rng_.range(1.6f, 2.6f)), side));
      else if (pick < 0.75f)
        place("roundtower", cx, cz, 0.0f,
              Vec3(side * 0.9f, std::min(24.0f, side * rng_.range(1.5f, 2.3f)), side * 0.9f));
      else
        place("office", cx, cz, yawRight(),
              Vec3(side, std::min(18.0f, side * rng_.range(1.2f, 1.8f)), side * rng_.range(0.8f, 1.0f)));
    }
  }
  const Vec2 c = r.center();
  // When a one-cell block has its tower on the centre, place() refuses this piece. Between several
  // towers it usually depends on the room left there.
  if (rng_.value() < 0.5f) placeJittered(rng_.value() < 0.6f ? "fountain" : "statue", c.x, c.y, 0.0f);
  scatter(r,
          {{"person", 8},
           {"flowers", 3},
           {"bench", 3},
           {"tree", 3},
           {"lamp", 2},
           {"bush", 2},
           {"bin", 1},
           {"umbrella", 1},
           {"kiosk", 1}},
          static_cast<int>(r.width() * r.depth() / 6.0f), false);
}

void CityMapGenerator::offices(const GroundRect& r) {
  edgeRow(r, {"office", "office", "apartment"}, 4.5f, 7.5f, 4.0f, 7.0f, 6.0f, 13.0f);
  const GroundRect inner = r.inset(4.0f);
  if (inner.width() > 2.0f && inner.depth() > 2.0f) paintRect(inner, color("grass", "#8CC269"));
  scatter(r, {{"tree", 4}, {"car", 3}, {"bench", 2}, {"person", 4}, {"bush", 3}, {"bin", 1}, {"flowers", 1}},
          static_cast<int>(r.width() * r.depth() / 8.0f));
}

void CityMapGenerator::shops(const GroundRect& r) {
  edgeRow(r, {"shop", "shop", "cottage"}, 3.0f, 5.0f, 2.6f, 3.4f, 1.8f, 2.6f);
  // The inset of 3.8 exceeds the largest shop depth of 3.4, so the car park behind stays clear of
  // the shop row.
  const GroundRect lot = r.inset(3.8f);
  if (lot.width() > 4.0f && lot.depth() > 4.0f) {
    paintRect(lot, color("road", "#5E636B"));
    carRows(lot, 0.7f);
  }
  scatter(r, {{"person", 6}, {"umbrella", 2}, {"bin", 1}, {"bench", 1}, {"crate", 1}, {"flowers", 1}},
          static_cast<int>(r.width() * r.depth() / 10.0f));
}

void CityMapGenerator::apartments(const GroundRect& r) {
  paintRect(r.inset(0.5f), color("grass", "#8CC269"));
  const int nx = r.width() > 16.0f ? 2 : 1, nz = r.depth() > 16.0f ? 2 : 1;
  const float cw = r.width() / nx, cd = r.depth() / nz;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < nz; ++j) {
      const float w = clampf(cw - rng_.range(3.0f, 5.0f), 3.0f, 8.0f),
                  d = clampf(cd - rng_.range(4.0f, 6.0f), 3.0f, 7.0f);
      // Only 0 or 180 degrees are used, so w stays along x and d along z, as the cell sizes
      // assume.
      place("apartment", r.x0 + cw * (i + 0.5f), r.z0 + cd * (j + 0.5f), yawRight() == 0.0f ? 0.0f : 180.0f,
            Vec3(w, rng_.range(5.0f, 9.5f), d));
    }
  scatter(r,
          {{"tree", 5}, {"car", 4}, {"bush", 3}, {"person", 4}, {"bench", 2}, {"playground", 1}, {"bin", 1}},
          static_cast<int>(r.width() * r.depth() / 7.0f));
}

void CityMapGenerator::park(const GroundRect& r) {
  const Color grass = color("grass", "#8CC269"), path = color("path", "#E6D7B0");
  paintRect(r, grass);
  const Vec2 c = r.center();
  const float pw = 1.2f;
  paintRect({r.x0, c.y - pw, r.x1, c.y + pw}, path);
  paintRect({c.x - pw, r.z0, c.x + pw, r.z1}, path);
  const float ring = std::min(r.width(), r.depth()) * 0.18f;
  // Reached when the shorter side is over about 13.9. The smaller grass ellipse painted over the
  // path ellipse leaves a ring 2.4 wide, with the fountain at its centre.
  if (ring > 2.5f) {
    paintEllipse({c.x - ring - pw, c.y - ring - pw, c.x + ring + pw, c.y + ring + pw}, path);
    paintEllipse({c.x - ring + pw, c.y - ring + pw, c.x + ring - pw, c.y + ring - pw}, grass);
    placeJittered("fountain", c.x, c.y, 0.0f);
  }
  // Paths stay open: benches and lamps line them, nothing else stands on them.
  std::vector<GroundRect> paths{{r.x0, c.y - pw, r.x1, c.y + pw}, {c.x - pw, r.z0, c.x + pw, r.z1}};
  for (float t = r.x0 + 2.0f; t < r.x1 - 2.0f; t += 3.0f) {
    if (std::abs(t - c.x) < ring + 2.0f) continue;
    placeJittered(rng_.value() < 0.5f ? "bench" : "lamp", t, c.y - pw - 0.35f, 180.0f);
    placeJittered(rng_.value() < 0.5f ? "bench" : "lamp", t + 1.5f, c.y + pw + 0.35f, 0.0f);
  }
  for (float t = r.z0 + 2.0f; t < r.z1 - 2.0f; t += 3.0f) {
    if (std::abs(t - c.y) < ring + 2.0f) continue;
    placeJittered(rng_.value() < 0.5f ? "bench" : "lamp", c.x - pw - 0.35f, t, 270.0f);
    placeJittered(rng_.value() < 0.5f ? "bench" : "lamp", c.x + pw + 0.35f, t + 1.5f, 90.0f);
  }
  // Reserved only after the fountain, benches and lamps are placed. Doing it earlier would make
  // isFree() refuse the fountain, which stands where the paths cross, and could refuse the
  // furniture beside them. The scatter below then keeps off the paths.
  for (const GroundRect& p : paths) occupy(p);
  const float area = r.width() * r.depth();
  if (area > 300.0f) {
    for (int i = 0; i < 2; ++i)
      placeJittered(i == 0 ? "gazebo" : "playground", rng_.range(r.x0 + 3, r.x1 - 3),
                    rng_.range(r.z0 + 3, r.z1 - 3), yawRight());
  }
  scatter(
      r,
      {{"tree", 10}, {"bigtree", 4}, {"pine", 4}, {"bush", 8}, {"flowers", 3}, {"person", 6}, {"statue", 1}},
      static_cast<int>(area / 3.5f));
}

void CityMapGenerator::plaza(const GroundRect& r) {
  paintRect(r, color("plaza", "#E3DCCD"));
  const Vec2 c = r.center();
  paintEllipse({c.x - 3.5f, c.y - 3.5f, c.x + 3.5f, c.y + 3.5f}, color("paving", "#CBBFA8"));
  placeJittered("fountain", c.x, c.y, 0.0f, Ground::Land);
  // Bit 0 of q picks the x side and bit 1 the z side. Even q, on the low x side, gets a statue;
  // odd q gets a two by two group of umbrellas 2.2 apart.
  for (int q = 0; q < 4; ++q) {
    const float sx = (q & 1) ? 1.0f : -1.0f, sz = (q & 2) ? 1.0f : -1.0f;
    const float qx = c.x + sx * r.width() * 0.28f, qz = c.y + sz * r.depth() * 0.28f;
    if (q % 2 == 0)
      placeJittered("statue", qx, qz, 0.0f);
    else
      for (int u = 0; u < 4; ++u)
        placeJittered("umbrella", qx + (u & 1 ? 1.1f : -1.1f), qz + (u & 2 ? 1.1f : -1.1f), 0.0f);
  }
  scatter(r,
          {{"person", 14},
           {"bench", 2},
           {"flowers", 2},
           {"tree", 2},
           {"kiosk", 1},
           {"lamp", 1},
           {"bin", 1},
           {"stall", 1}},
          static_cast<int>(r.width() * r.depth() / 4.0f));
}

void CityMapGenerator::parking(const GroundRect& r) {
  paintRect(r, color("road", "#5E636B"));
  carRows(r.inset(0.5f), 0.8f);
  scatter(r, {{"lamp", 1}, {"cone", 2}, {"person", 2}}, static_cast<int>(r.width() * r.depth() / 30.0f));
}

// Divides the block into lots, each with a lawn, a house set back 1.6 from its front, a driveway,
// a mailbox and a fence. Blocks at least 11 deep get two rows, back to back.
void CityMapGenerator::houses(const GroundRect& r) {
  const Color lawn = color("grass", "#8CC269"), drive = color("driveway", "#A7A39B");
  const bool twoRows = r.depth() >= 11.0f;
  const float lotW = rng_.range(5.2f, 6.2f);
  const int rows = twoRows ? 2 : 1;
  const float lotD = r.depth() / rows;
  for (int row = 0; row < rows; ++row) {
    // The lower row faces down to its street, the upper row up to its own.
    const bool facesUp = rows == 1 ? true : row == 1;
    const float z0 = r.z0 + lotD * row, z1 = z0 + lotD;
    const int lots = std::max(1, static_cast<int>(r.width() / lotW));
    // The lots stretch to fill the block exactly. A width of 20 with lotW 5.5 gives 3 lots, each
    // about 6.67 wide.
    const float w = r.width() / lots;
    for (int i = 0; i < lots; ++i) {
      const float x0 = r.x0 + w * i, x1 = x0 + w;
      paintRect({x0 + 0.15f, z0 + 0.15f, x1 - 0.15f, z1 - 0.15f}, lawn);
      const float front = facesUp ? z1 : z0, dir = facesUp ? -1.0f : 1.0f;  // dir points into the lot
      const float yaw = facesUp ? 0.0f : 180.0f;
      const bool cottage = rng_.value() < 0.4f;
      const Vec3 hs = jittered(cottage ? "cottage" : "house", 0.9f, 1.15f);
      const float hx = x0 + w * 0.42f, hz = front + dir * (1.6f + hs.z * 0.5f);
      place(cottage ? "cottage" : "house", hx, hz, yaw, hs);
      // Driveway with the family car beside the house.
      const float dx = std::min(x1 - 0.8f, hx + hs.x * 0.5f + 0.9f);
      // dir may be negative, so min and max put the ends in order for the rectangle. With front at
      // 10 and dir -1 the drive runs from 6.6 to 10.
      const float dz0 = std::min(front, front + dir * 3.4f), dz1 = std::max(front, front + dir * 3.4f);
      paintRect({dx - 0.6f, dz0, dx + 0.6f, dz1}, drive);
      if (rng_.value() < 0.65f)
        place("car", dx, front + dir * 1.5f, yaw + 180.0f, jittered("car", 0.95f, 1.03f));
      placeJittered("mailbox", x0 + 0.5f, front + dir * 0.4f, yaw);
      // Back garden.
      const float back = facesUp ? z0 : z1;
      place("fence", (x0 + x1) * 0.5f, back - dir * 0.15f, 0.0f,
            Vec3(w - 0.4f, rng_.range(0.35f, 0.45f), 0.08f));
      scatter({x0 + 0.4f, std::min(back, hz - dir * hs.z * 0.5f) + 0.3f, x1 - 0.4f,
               std::max(back, hz - dir * hs.z * 0.5f) - 0.3f},
              {{"tree", 3}, {"bush", 3}, {"pine", 1}, {"flowers", 1}, {"person", 1}}, 5);
      scatter({x0 + 0.3f, std::min(front, front + dir * 1.5f), hx - hs.x * 0.5f,
               std::max(front, front + dir * 1.5f)},
              {{"bush", 2}, {"flowers", 1}}, 2);
    }
  }
}

// Cranes go first so that containers give way to them, and the loose scatter then takes the
// remaining gaps.
void CityMapGenerator::docks(const GroundRect& r) {
  paintRect(r, color("concrete", "#B8B5AE"));
  // Cranes along the quay (the upper edge), then rows of containers behind them.
  for (float x = r.x0 + 3.0f; x < r.x1 - 3.0f; x += rng_.range(9.0f, 13.0f))
    place("crane", x, r.z1 - 3.2f, 90.0f, jittered("crane", 0.95f, 1.1f));
  const float rowStart = r.z1 - 8.0f;
  for (float z = rowStart; z > r.z0 + 2.0f; z -= 4.2f) {
    for (float x = r.x0 + 1.0f; x < r.x1 - 1.0f; x += 1.35f) {
      if (rng_.value() < 0.18f) continue;
      place("container", x + 0.6f, z - 1.5f, 0.0f, jittered("container", 0.97f, 1.03f));
    }
  }
  scatter(r, {{"forklift", 3}, {"crate", 5}, {"barrel", 5}, {"person", 3}, {"truck", 1}, {"cone", 2}},
          static_cast<int>(r.width() * r.depth() / 10.0f));
}

void CityMapGenerator::warehouses(const GroundRect& r) {
  paintRect(r, color("concrete", "#B8B5AE"));
  const float w = clampf(r.width() - 4.0f, 5.0f, 14.0f), d = clampf(r.depth() * 0.5f - 1.5f, 4.0f, 9.0f);
  // Leaves 0.5 between the building and the upper edge. In a block 20 deep, d is 8.5, so the
  // building takes the strip from 9 to 0.5 below that edge, and the trucks line up at the opposite
  // one.
  place("warehouse", r.center().x, r.z1 - d * 0.5f - 0.5f, 0.0f, Vec3(w, rng_.range(3.0f, 4.5f), d));
  if (rng_.value() < 0.5f) place("tank", r.x0 + 2.0f, r.z0 + 2.0f, 0.0f, jittered("tank"));
  for (float x = r.x0 + 1.5f; x < r.x1 - 1.5f; x += 1.6f)
    if (rng_.value() < 0.5f) place("truck", x, r.z0 + 2.5f, 0.0f, jittered("truck", 0.95f, 1.05f));
  scatter(r, {{"crate", 5}, {"barrel", 4}, {"forklift", 2}, {"person", 2}, {"container", 2}},
          static_cast<int>(r.width() * r.depth() / 8.0f));
}

void CityMapGenerator::market(const GroundRect& r) {
  paintRect(r, color("plaza", "#E3DCCD"));
  // Rows are 3.0 apart and start at 1.5, so (z - r.z0) / 3 is the row number plus a half.
  // Truncating it gives the row number, and small rounding errors cannot flip the alternating yaw.
  for (float z = r.z0 + 1.5f; z < r.z1 - 1.0f; z += 3.0f)
    for (float x = r.x0 + 1.2f; x < r.x1 - 1.0f; x += 1.7f)
      if (rng_.value() < 0.8f)
        placeJittered("stall", x, z, (static_cast<int>((z - r.z0) / 3.0f) % 2) ? 0.0f : 180.0f);
  scatter(r, {{"person", 10}, {"crate", 4}, {"barrel", 2}, {"umbrella", 2}},
          static_cast<int>(r.width() * r.depth() / 3.0f));
}

void CityMapGenerator::school(const GroundRect& r) {
  paintRect(r, color("plaza", "#E3DCCD"));
  const float w = clampf(r.width() - 3.0f, 6.0f, 14.0f);
  place("school", r.center().x, r.z1 - 3.5f, 0.0f,
        Vec3(w, rng_.range(3.0f, 4.0f), clampf(r.depth() * 0.35f, 4.0f, 6.0f)));
  const GroundRect field{r.x0 + 1.5f, r.z0 + 1.5f, r.x1 - 1.5f, r.center().y - 1.0f};
  if (field.width() > 4.0f && field.depth() > 3.0f) {
    paintRect(field, color("field", "#6DB35A"));
    const Color line = color("marking", "#F4F1E8");
    paintRect({field.x0 + 0.3f, field.z0 + 0.3f, field.x1 - 0.3f, field.z0 + 0.42f}, line);
    paintRect({field.x0 + 0.3f, field.z1 - 0.42f, field.x1 - 0.3f, field.z1 - 0.3f}, line);
    paintRect({field.center().x - 0.06f, field.z0 + 0.3f, field.center().x + 0.06f, field.z1 - 0.3f}, line);
    // Reserves the field so that the bus and the scatter below stay off it; paint alone blocks
    // nothing.
    occupy(field);
  }
  place("bus", r.x1 - 1.2f, r.center().y + 1.5f, 0.0f, jittered("bus", 0.95f, 1.0f));
  scatter(r, {{"person", 6}, {"tree", 3}, {"bench", 2}, {"bin", 1}},
          static_cast<int>(r.width() * r.depth() / 8.0f));
}

void CityMapGenerator::gas(const GroundRect& r) {
  paintRect(r, color("road", "#5E636B"));
  const Vec2 c = r.center();
  place("gasstation", c.x, c.y, 0.0f, jittered("gasstation", 0.95f, 1.1f));
  place("shop", c.x, r.z1 - 2.0f, 0.0f, Vec3(std::min(5.0f, r.width() - 2.0f), 2.0f, 3.0f));
  for (float x = r.x0 + 1.0f; x < r.x1 - 1.0f; x += 1.3f)
    if (rng_.value() < 0.6f) place("car", x, r.z0 + 1.3f, 0.0f, jittered("car", 0.95f, 1.03f));
  scatter(r, {{"sign", 1}, {"bin", 1}, {"person", 2}, {"cone", 2}}, 10);
}

void CityMapGenerator::beach(const GroundRect& r) {
  paintRect(r, color("sand", "#EBD9A6"));
  for (float x = r.x0 + 1.5f; x < r.x1 - 1.5f; x += rng_.range(3.0f, 5.0f))
    placeJittered("beachhut", x, r.z0 + 1.2f, 0.0f);
  scatter(r, {{"umbrella", 6}, {"person", 8}, {"palm", 3}, {"barrel", 1}},
          static_cast<int>(r.width() * r.depth() / 5.0f));
}

void CityMapGenerator::water(const GroundRect& r, bool ellipse) {
  const Color w = color("water", "#4A9BD8");
  if (ellipse) {
    paintEllipse(r.inset(-0.6f), color("shore", "#E6D7B0"));
    paintEllipse(r, w);
  } else {
    paintRect(r, w);
  }
  // Recorded before the boats are placed, because isFree() accepts Ground::Water only where water_
  // has an entry.
  water_.push_back({r, w, ellipse});
  const float area = r.width() * r.depth();
  if (!ellipse && area > 600.0f)
    for (int i = 0; i < static_cast<int>(area / 900.0f); ++i)
      place("ship", rng_.range(r.x0 + 6, r.x1 - 6), rng_.range(r.z0 + 8, r.z1 - 8),
            rng_.value() < 0.5f ? 0.0f : 90.0f, jittered("ship", 0.9f, 1.2f), Ground::Water);
  for (int i = 0; i < static_cast<int>(area / 40.0f); ++i)
    place("boat", rng_.range(r.x0, r.x1), rng_.range(r.z0, r.z1), rng_.range(0.0f, 360.0f), jittered("boat"),
          Ground::Water);
  for (int i = 0; i < static_cast<int>(area / 60.0f); ++i)
    place("buoy", rng_.range(r.x0, r.x1), rng_.range(r.z0, r.z1), 0.0f, jittered("buoy"), Ground::Water);
}

// Changes only water_, the record used for placement; the painted water stays and the wood is
// painted over it. run() calls this after the water blocks, since it can cut only what is already
// recorded. Elliptical lakes are kept whole, so props on a pier over one are refused.
void CityMapGenerator::pier(const GroundRect& r) {
  paintRect(r, color("wood", "#B08A5B"));
  // Piers lie over the water: cut them out of it so their props may stand.
  std::vector<GroundPaint> kept;
  for (const GroundPaint& w : water_) kept.push_back(w);
  water_.clear();
  for (const GroundPaint& w : kept) {
    if (w.ellipse || !w.rect.overlaps(r)) {
      water_.push_back(w);
      continue;
    }
    // Split the water rectangle around the pier.
    const GroundRect a = w.rect;
    // Takes full-depth pieces left and right of the pier, then the remainders below and above it
    // within its width. Water 40 by 30 from the origin, with a pier at x 10 to 14 and z 0 to 20,
    // leaves x 0 to 10, x 14 to 40, and x 10 to 14 at z 20 to 30.
    if (r.x0 > a.x0) water_.push_back({{a.x0, a.z0, r.x0, a.z1}, w.color, false});
    if (r.x1 < a.x1) water_.push_back({{r.x1, a.z0, a.x1, a.z1}, w.color, false});
    const float xa = std::max(a.x0, r.x0), xb = std::min(a.x1, r.x1);
    if (r.z0 > a.z0) water_.push_back({{xa, a.z0, xb, r.z0}, w.color, false});
    if (r.z1 < a.z1) water_.push_back({{xa, r.z1, xb, a.z1}, w.color, false});
  }
  const bool alongZ = r.depth() > r.width();
  const float len = alongZ ? r.depth() : r.width();
  for (float t = 1.0f; t < len - 1.0f; t += 2.5f) {
    if (alongZ) {
      placeJittered("bollard", r.x0 + 0.3f, r.z0 + t, 0.0f);
      placeJittered("bollard", r.x1 - 0.3f, r.z0 + t + 1.2f, 0.0f);
    } else {
      placeJittered("bollard", r.x0 + t, r.z0 + 0.3f, 0.0f);
      placeJittered("bollard", r.x0 + t + 1.2f, r.z1 - 0.3f, 0.0f);
    }
  }
  if (len > 20.0f) {
    const float ex = alongZ ? r.center().x : r.x1 - 2.0f, ez = alongZ ? r.z1 - 2.0f : r.center().y;
    placeJittered("lighthouse", ex, ez, 0.0f);
  }
  // The inset keeps most props from overhanging the edge, where their footprint would touch the
  // neighbouring water and be refused.
  scatter(r.inset(0.6f), {{"crate", 3}, {"barrel", 3}, {"person", 4}, {"lamp", 1}, {"bench", 1}},
          static_cast<int>(r.width() * r.depth() / 5.0f));
}

// Picks the builder by the block's fill name; an unknown name is logged and the block stays bare.
// run() compares the names "water", "lake" and "pier" too, so renaming one means changing both
// places.
void CityMapGenerator::fill(const BlockLayout& b) {
  const GroundRect& r = b.rect;
  if (b.fill == "towers")
    towers(r);
  else if (b.fill == "offices")
    offices(r);
  else if (b.fill == "shops")
    shops(r);
  else if (b.fill == "apartments")
    apartments(r);
  else if (b.fill == "park")
    park(r);
  else if (b.fill == "plaza")
    plaza(r);
  else if (b.fill == "parking")
    parking(r);
  else if (b.fill == "houses")
    houses(r);
  else if (b.fill == "docks")
    docks(r);
  else if (b.fill == "warehouses")
    warehouses(r);
  else if (b.fill == "market")
    market(r);
  else if (b.fill == "school")
    school(r);
  else if (b.fill == "gas")
    gas(r);
  else if (b.fill == "beach")
    beach(r);
  else if (b.fill == "water")
    water(r, false);
  else if (b.fill == "lake")
    water(r, true);
  else if (b.fill == "pier")
    pier(r);
  else
    engine::Log::warning("city map " + plan_.layout_.name + ": unknown block fill \"" + b.fill + "\"");
}

void CityMapGenerator::zones() {
  // Catchers under the ground: whatever falls through (swallowed, pushed into a hole, or off the edge)
  // crosses one and wakes its fall check, so it is credited or cleared away.
  const GroundRect g = plan_.groundRect().inset(-10.0f);
  const float tile = 40.0f;
  for (float x = g.x0; x < g.x1; x += tile)
    for (float z = g.z0; z < g.z1; z += tile) {
      // The last tile in each direction is cut to what remains. Ground 110 wide grows to 130,
      // giving tiles of 40, 40, 40 and 10.
      const float w = std::min(tile, g.x1 - x), d = std::min(tile, g.z1 - z);
      plan_.zones_.push_back({Vec3(x + w * 0.5f, -3.0f, z + d * 0.5f), Vec3(w, 2.0f, d)});
    }
}

CityMapPlan CityMapGenerator::run() {
  const CityMapLayout& m = plan_.layout_;
  // Water first: the districts keep their objects off it.
  for (const BlockLayout& b : m.blocks)
    if (b.fill == "water" || b.fill == "lake") fill(b);
  for (const BlockLayout& b : m.blocks)
    if (b.fill == "pier") fill(b);
  paintRoads();
  // Parked cars, then sidewalks, then districts: props near the street claim their ground before
  // the blocks fill up beside them.
  for (const RoadLayout& r : m.roads) parkAlong(r);
  for (const RoadLayout& r : m.roads) lineSidewalks(r);
  for (const BlockLayout& b : m.blocks)
    if (b.fill != "water" && b.fill != "lake" && b.fill != "pier") fill(b);
  zones();
  // plan_ is a member, so without the move it would be copied. The generator is spent afterwards,
  // and m, which refers into plan_, must not be used again.
  return std::move(plan_);
}

}  // namespace content
