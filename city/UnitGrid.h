#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Types.h"

namespace city {

class Unit;

// The listed objects binned by where they stand on the ground (x and z), so the bots' search looks
// at the objects around a bot first and stops once no farther cell can hold a nearer one. An object
// whose transform changes is re-binned at the next search; the bins are laid over the objects'
// spread when the first search comes, and objects beyond it go to the border bins.
class UnitGrid {
 public:
  static constexpr float kCell = 8.0f;

  void add(Unit& u);
  void remove(Unit& u);
  void moved(Unit& u);
  void clear();

  // The object with the smallest squared distance to `from` that `eligible` accepts, earlier in the
  // registry on equal distances; null when there is none. `eligible` sees only objects that are
  // neither removed nor targeted and that are nearer than (or as near as) the best so far.
  using Eligible = bool (*)(const Unit& u, const void* context);
  Unit* nearest(const engine::Vec3& from, Eligible eligible, const void* context);

 private:
  void build();
  void refresh();
  int cellOf(const engine::Vec3& p) const;
  void insert(Unit& u, int cell);
  void take(Unit& u);

  bool built_ = false;
  float x0_ = 0.0f, z0_ = 0.0f;
  int nx_ = 0, nz_ = 0;
  std::vector<std::vector<Unit*>> cells_;
  std::vector<Unit*> moved_;
};

}  // namespace city
