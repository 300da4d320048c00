#pragma once

#include "city/LeaderCrown.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class Transform;
}

namespace city {

// The crown over the leading hole: once per frame, after every per-frame step has moved the holes, it
// takes 2.3 times the leader's width and glides (critically damped) to a point above the leader's
// centre that rises with its size. The standings refresh names the leader (followHole).
class CrownTrack : public engine::Component, public LeaderCrown {
 public:
  static constexpr float kScaleFactor = 2.3f;
  static constexpr float kHeightPerScale = 0.3f;
  static constexpr float kBaseHeight = 3.0f;

  int playerUniqID = -1;        // registry index of the hole followed; -1 for none
  engine::Vec3 velocity{0.0f};  // smoothing state

  void followHole(int uniqID) override { playerUniqID = uniqID; }
  void lateUpdate() override;
};

// Builds the crown model (a gold band of plates with five spikes and jewels, about one unit across) with its
// CrownTrack, as a root object; the match controller shows or hides it by mode.
CrownTrack* buildCrown(engine::Transform* parent = nullptr);

}  // namespace city
