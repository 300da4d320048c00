#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace city {

class Hole;
class Unit;

// The steering of a computer-controlled hole: it searches the edible-object registry for the nearest
// object it can swallow at its size, drives straight at it at the hole's full speed, lingers a moment
// on top of it and searches again; when nothing fits it wanders to random points inside the map's
// bounds. Every hole carries one; the match set-up enables it on the bots. The hole's per-frame step
// calls Updated (the player's hole too, when it is on autopilot).
//
// Leaving wander mode: a search that finds an object ends wander mode, so a bot that ran out of
// targets goes back to eating as soon as something fits again (it has grown, or objects woke up).
//
// The player's hole on autopilot (`pilot`) steers the same way with a player's habits on top, which
// the bots, who never aim at holes, lack: it keeps clear of a hole wide enough to cover it, goes after
// a hole it can cover when one is near, and in solo mode, once wide, sweeps the map in lanes so that
// no corner is left.
class BotHole : public engine::Component {
 public:
  static constexpr float kRecentSeconds = 15.0f;  // the recent list is emptied this often
  static constexpr float kStandsBelow = 0.1f;     // local y below which an object stands on the ground
  static constexpr float kUprightBelow = 1.0f;    // degrees of tilt that still count as upright
  static constexpr float kOpeningShare = 0.85f;   // an object must be narrower than this share of the opening

  engine::Handle<Hole> hole;
  std::vector<int> keepuniqID;
  float keepUniqIDClearTime = 0.0f;
  engine::Handle<Unit> target;
  int targetIndex = -1;
  bool isFind = false;
  float keepTime = 0.0f;
  bool isRandomMove = false;
  bool isRandomVector3 = false;
  engine::Vec3 targetPosition{0.0f};
  bool pilot = false;

  // Pilot habits: how near (beyond touching) a threat or a prey counts, in widths of the pilot's hole
  // plus a few units, and the width from which a solo pilot sweeps.
  static constexpr float kFleeReach = 1.5f;
  static constexpr float kChaseReach = 3.0f;
  static constexpr float kSweepFromWidth = 16.0f;

  void reStart();
  // The steering step; only while the match runs.
  void Updated();
  // The target search: the registry index of the chosen object (now marked targeted), or -1.
  int getNearest();
  // Whether an object passes every rule of the search except distance and the bot's own history.
  bool fits(const Unit& u) const;

  void awake() override;

 private:
  // The bot's side of the size rules, worked out once per search.
  struct Limits {
    float H;          // the bot's x scale
    float footprint;  // H * H * pi * r
    float width;      // 2 * H * r * 0.85
  };
  Limits limits() const;
  static bool fits(const Unit& u, const Limits& l);
  bool hasTarget() const;
  void dropTarget();
  engine::Vec3 wanderPoint();
  // The pilot's own move this frame (fleeing, chasing or sweeping); false to steer as a bot does.
  bool pilotStep(Hole& self);
  int getBest();
  bool sweepStep(Hole& self);
  void moveToward(Hole& self, engine::Vec3 destination);

  int sweepLane_ = -1;       // the lane being swept, -1 before the sweep begins
  float sweepLaneZ_ = 0.0f;  // its z
  bool sweepDone_ = false;

  bool wanderTarget_ = false;  // wander mode holds a destination until it is dropped
  bool warnedNoBounds_ = false;
};

}  // namespace city
