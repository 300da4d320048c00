#pragma once

#include <vector>

#include "content/CityMapPlan.h"
#include "engine/math/Types.h"

namespace engine {
class Transform;
}

namespace content {

// The driving traffic of a city map, worked out from its plan: a loop round every block that streets
// ring on all four sides, driven clockwise in the lane next to the block (right-hand traffic, right
// turns only, so no two loops share a lane or cross), a dozen and more cars on them, and one-shot
// cars that come in from the map's southern margin along the outer lane of its easternmost street. On
// the harbour map those jump a kicker ramp and drop onto the street from the air.
class CityTraffic {
 public:
  // One loop in world units: its waypoints in driving order (the loop closes back to the first).
  struct Loop {
    std::vector<engine::Vec3> points;
    float length = 0.0f;
  };
  // One one-shot path: its points, whether it ends in the air, the delay after the match start.
  struct OneShot {
    std::vector<engine::Vec3> points;
    bool isAir = false;
    float startDelay = 0.0f;
    float speed = 10.0f;
  };

  static constexpr int kCarsWanted = 16;
  // Corners are cut this far (world units) so a turning car keeps inside its own quarter of the crossing.
  static constexpr float kCornerCut = 2.6f;
  // Extra waypoints along a long side: more places for cars to start from.
  static constexpr float kWaypointSpacing = 24.0f;

  // The loops the plan's streets allow whose lanes are clear of every object of the plan.
  static std::vector<Loop> loops(const CityMapPlan& plan);
  static std::vector<OneShot> oneShots(int mapIndex, const CityMapPlan& plan);
  // Builds traffic objects, waypoint groups, cars (under "car") and ramps under the map's root.
  static void build(int mapIndex, const CityMapPlan& plan, engine::Transform* mapRoot);
};

}  // namespace content
