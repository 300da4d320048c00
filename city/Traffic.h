#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace city {

// The waypoints cars drive on. Group 0's children, in child order, are a closed loop; the children of
// group k (k >= 1) are the points of one-shot path k. A map may carry several of these, one per loop;
// a car drives the loop of the one it is linked to.
//
// Scene-bound: `Instance` is the newest one created, cleared when it goes.
class Traffic : public engine::Component {
 public:
  static Traffic* Instance;

  std::vector<engine::Handle<engine::GameObject>> waypointTransformArray;
  // Group 0's waypoints, collected when the component is created.
  std::vector<engine::Handle<engine::GameObject>> pathTransformArray;

  // waypointIndex 0: the loop from waypoint startIndex round to startIndex again (n + 1 positions).
  // waypointIndex k >= 1: the points of group k in child order. Empty when the loop cannot be driven
  // from there (startIndex outside the loop, a loop of fewer than two waypoints) or group k is missing.
  std::vector<engine::Vec3> getPath(int waypointIndex, int startIndex) const;
  // Whether group k holds a drivable path (at least two points); says why once per group when not.
  bool drivable(int waypointIndex);

  // Re-reads group 0's children (the map builder calls it once the groups are filled in).
  void collect();

  Traffic();
  void awake() override;
  void onDestroy() override;

 private:
  std::vector<bool> reported_;
};

}  // namespace city
