#pragma once

namespace city {

class Hole;

// The scene's in-match reward component as the match set-up sees it: it is handed the player's hole
// and then creates the map's world pickups.
class InMatchReward {
 public:
  virtual ~InMatchReward() = default;
  virtual void setPlayerHole(Hole* hole) = 0;
  virtual void WorldRewardCreate() = 0;
};

}  // namespace city
