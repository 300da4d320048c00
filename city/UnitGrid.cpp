#include "city/UnitGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "city/Unit.h"
#include "engine/math/MathUtil.h"

namespace city {

namespace {
// Bins per side at most: a map far wider than the cities gets wider bins instead.
constexpr int kMaxSide = 256;
}  // namespace

void UnitGrid::clear() {
  for (auto& c : cells_)
    for (Unit* u : c) u->gridCell_ = -1;
  for (Unit* u : moved_) u->gridMoved_ = false;
  cells_.clear();
  moved_.clear();
  built_ = false;
}

int UnitGrid::cellOf(const engine::Vec3& p) const {
  const float fx = (p.x - x0_) / kCell, fz = (p.z - z0_) / kCell;
  // Beyond the bins (or not a number) goes to the border bin.
  const int ix = fx >= 0.0f ? (fx < static_cast<float>(nx_) ? static_cast<int>(fx) : nx_ - 1) : 0;
  const int iz = fz >= 0.0f ? (fz < static_cast<float>(nz_) ? static_cast<int>(fz) : nz_ - 1) : 0;
  return iz * nx_ + ix;
}

void UnitGrid::insert(Unit& u, int cell) {
  std::vector<Unit*>& c = cells_[static_cast<std::size_t>(cell)];
  u.gridCell_ = cell;
  u.gridSlot_ = c.size();
  c.push_back(&u);
}

void UnitGrid::take(Unit& u) {
  if (u.gridCell_ < 0) return;
  std::vector<Unit*>& c = cells_[static_cast<std::size_t>(u.gridCell_)];
  // Order within a bin is not kept: ties go by registry order, not by bin order.
  Unit* last = c.back();
  c[u.gridSlot_] = last;
  last->gridSlot_ = u.gridSlot_;
  c.pop_back();
  u.gridCell_ = -1;
}

void UnitGrid::add(Unit& u) {
  if (!built_) return;  // binned when the grid is laid out
  insert(u, cellOf(u.worldPosition()));
}

void UnitGrid::remove(Unit& u) {
  take(u);
  if (u.gridMoved_) {
    u.gridMoved_ = false;
    moved_.erase(std::find(moved_.begin(), moved_.end(), &u));
  }
}

void UnitGrid::moved(Unit& u) {
  if (!built_ || u.gridMoved_ || u.gridCell_ < 0) return;
  u.gridMoved_ = true;
  moved_.push_back(&u);
}

void UnitGrid::build() {
  clear();
  const std::vector<Unit*>& units = Unit::list.items();
  float xMin = 0.0f, xMax = 0.0f, zMin = 0.0f, zMax = 0.0f;
  bool any = false;
  for (const Unit* u : units) {
    const engine::Vec3& p = u->worldPosition();
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) continue;
    if (!any) {
      xMin = xMax = p.x;
      zMin = zMax = p.z;
      any = true;
    }
    xMin = std::min(xMin, p.x), xMax = std::max(xMax, p.x);
    zMin = std::min(zMin, p.z), zMax = std::max(zMax, p.z);
  }
  x0_ = xMin;
  z0_ = zMin;
  nx_ = std::clamp(static_cast<int>((xMax - xMin) / kCell) + 1, 1, kMaxSide);
  nz_ = std::clamp(static_cast<int>((zMax - zMin) / kCell) + 1, 1, kMaxSide);
  cells_.assign(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(nz_), {});
  built_ = true;
  for (Unit* u : units) insert(*u, cellOf(u->worldPosition()));
}

void UnitGrid::refresh() {
  for (Unit* u : moved_) {
    u->gridMoved_ = false;
    const int cell = cellOf(u->worldPosition());
    if (cell == u->gridCell_) continue;
    take(*u);
    insert(*u, cell);
  }
  moved_.clear();
}

Unit* UnitGrid::nearest(const engine::Vec3& from, Eligible eligible, const void* context) {
  if (!built_) build();
  refresh();
  if (cells_.empty()) return nullptr;
  const int here = cellOf(from);
  const int cx = here % nx_, cz = here / nx_;
  const int rings = std::max(std::max(cx, nx_ - 1 - cx), std::max(cz, nz_ - 1 - cz));
  float best = std::numeric_limits<float>::infinity();
  Unit* chosen = nullptr;
  auto look = [&](const std::vector<Unit*>& cell) {
    for (Unit* u : cell) {
      if (u->isRemove || u->isTarget) continue;
      const float d2 = engine::MathUtil::sqrMagnitude(u->worldPosition() - from);
      if (!(d2 < best || (chosen && d2 == best && UnitList::before(*u, *chosen)))) continue;
      if (!eligible(*u, context)) continue;
      best = d2;
      chosen = u;
    }
  };
  for (int r = 0; r <= rings; ++r) {
    // Whatever ring r holds stands at least r - 1 bins away on the ground (less a hair for
    // rounding at the bin edges), and the distance in space is no shorter.
    if (r >= 2) {
      const float reach = static_cast<float>(r - 1) * kCell - 0.01f;
      if (reach * reach > best) break;
    }
    const int x0 = cx - r, x1 = cx + r, z0 = cz - r, z1 = cz + r;
    for (int z = std::max(z0, 0); z <= std::min(z1, nz_ - 1); ++z) {
      const bool edge = z == z0 || z == z1;
      for (int x = std::max(x0, 0); x <= std::min(x1, nx_ - 1); ++x) {
        if (!edge && x != x0 && x != x1) {
          x = x1 - 1;  // the inside of the ring was looked at before
          continue;
        }
        look(cells_[static_cast<std::size_t>(z * nx_ + x)]);
      }
    }
  }
  return chosen;
}

}  // namespace city
