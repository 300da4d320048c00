/*
 * Serves waypoint positions to cars from groups of scene objects. collect() caches handles to
 * group 0's children, getPath() reads current positions through that cache or straight from
 * another group's children, and drivable() counts the points and logs a group that has too few.
 * The cache does not follow later changes to group 0, so collect() must run again after them.
 */
#include "city/Traffic.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace city {

Traffic* Traffic::Instance = nullptr;

Traffic::Traffic() {
  Instance = this;
}

void Traffic::awake() {
  Instance = this;
  collect();
}

void Traffic::onDestroy() {
  // A newer one may already have taken Instance over, and this one's end must not clear it.
  if (Instance == this) Instance = nullptr;
}

void Traffic::collect() {
  // Emptied before the checks, so a missing group 0 leaves an empty loop, not the previous one.
  pathTransformArray.clear();
  if (waypointTransformArray.empty()) return;
  engine::GameObject* loop = waypointTransformArray.front().get();
  if (!loop) return;
  for (engine::Transform* child : loop->transform()->children())
    pathTransformArray.emplace_back(child->gameObject());
}

std::vector<engine::Vec3> Traffic::getPath(int waypointIndex, int startIndex) const {
  std::vector<engine::Vec3> out;
  if (waypointIndex < 0 || waypointIndex >= static_cast<int>(waypointTransformArray.size())) return out;
  if (waypointIndex != 0) {
    engine::GameObject* group = waypointTransformArray[static_cast<std::size_t>(waypointIndex)].get();
    if (!group) return out;
    for (engine::Transform* child : group->transform()->children()) out.push_back(child->position());
    return out;
  }
  std::vector<engine::Vec3> loop;
  // Waypoints whose object is gone are skipped, so startIndex counts the remaining ones and can
  // differ from the child index.
  for (const auto& h : pathTransformArray)
    if (engine::GameObject* w = h.get()) loop.push_back(w->transform()->position());
  const int n = static_cast<int>(loop.size());
  if (n < 2 || startIndex < 0 || startIndex >= n) return out;
  out.reserve(static_cast<std::size_t>(n + 1));
  // With n = 4 and startIndex = 2 this visits 2, 3, 0, 1, 2; repeating the start closes the loop.
  for (int i = 0; i <= n; ++i) out.push_back(loop[static_cast<std::size_t>((startIndex + i) % n)]);
  return out;
}

bool Traffic::drivable(int waypointIndex) {
  const int groups = static_cast<int>(waypointTransformArray.size());
  std::size_t points = 0;
  if (waypointIndex >= 0 && waypointIndex < groups) {
    if (waypointIndex == 0) {
      points = pathTransformArray.size();
    } else if (engine::GameObject* g =
                   waypointTransformArray[static_cast<std::size_t>(waypointIndex)].get()) {
      points = g->transform()->children().size();
    }
  }
  if (points >= 2) return true;
  if (reported_.size() < static_cast<std::size_t>(groups + 1))
    reported_.resize(static_cast<std::size_t>(groups + 1));
  // Indices out of range share one extra slot at the end: with 3 groups, -1 and 7 both use slot 3,
  // so only the first of them is logged.
  const std::size_t slot = waypointIndex >= 0 && waypointIndex < groups
                               ? static_cast<std::size_t>(waypointIndex)
                               : static_cast<std::size_t>(groups);
  if (!reported_[slot]) {
    reported_[slot] = true;
    const engine::Transform* parent = transform()->parent();
    const std::string where = gameObject()->name() + (parent ? " of " + parent->gameObject()->name() : "");
    if (waypointIndex < 0 || waypointIndex >= groups)
      engine::Log::warning("Traffic: " + where + " has no waypoint group " + std::to_string(waypointIndex) +
                           "; cars on it stay parked");
    else
      engine::Log::warning("Traffic: waypoint group " + std::to_string(waypointIndex) + " of " + where +
                           " has " + std::to_string(points) + " point(s); cars on it stay parked");
  }
  return false;
}

}  // namespace city
