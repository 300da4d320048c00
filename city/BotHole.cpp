/*
 * Each call to Updated does one of three things: a pilot's own move, a search, or a step towards
 * the destination already held. A search either fills target and targetIndex or switches to
 * wandering, and movement begins on the next call. Coming within the arrive distance starts a
 * linger timer; when it runs out the target is dropped, so the following call searches again. Both
 * searches record the chosen id in keepuniqID and pass over ids found there, which keeps a bot
 * from returning to the same object until the list is emptied.
 */
#include "city/BotHole.h"

#include <algorithm>
#include <limits>

#include "city/GameMenu.h"
#include "city/Hole.h"
#include "city/HoleTemplate.h"
#include "city/MapBounds.h"
#include "city/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "frontend/MatchMode.h"

namespace city {

using engine::Vec3;
namespace MathUtil = engine::MathUtil;

namespace {

// Half the side of the square bots wander in when the map has no bounds.
constexpr float kFallbackHalfSide = 60.0f;

}  // namespace

void BotHole::awake() {
  if (!hole) hole = gameObject()->getComponent<Hole>();
}

// keepUniqIDClearTime is left alone, so the first emptying of the recent list after a restart can
// come sooner than a full period.
void BotHole::reStart() {
  sweepLane_ = -1;
  sweepDone_ = false;
  keepuniqID.clear();
  target.reset();
  keepTime = 0.0f;
  targetIndex = -1;
  isFind = false;
  isRandomMove = false;
  isRandomVector3 = false;
  wanderTarget_ = false;
}

// While hunting, an index with an empty handle counts as no target. Updated relies on this when it
// dereferences target without a check of its own.
bool BotHole::hasTarget() const {
  if (isRandomMove) return wanderTarget_;
  return targetIndex != -1 && target;
}

// Clears the state of both modes, so hasTarget is false whichever one the bot is in.
void BotHole::dropTarget() {
  targetIndex = -1;
  target.reset();
  wanderTarget_ = false;
}

Vec3 BotHole::wanderPoint() {
  MapBounds::Box b{-kFallbackHalfSide, kFallbackHalfSide, -kFallbackHalfSide, kFallbackHalfSide};
  const MapBounds* bounds = MapBounds::Instance;
  if (!bounds || !bounds->box(b)) {
    // Once per bot: reStart does not reset the flag.
    if (!warnedNoBounds_) {
      warnedNoBounds_ = true;
      engine::Log::warning(gameObject()->name() +
                           ": the map has no bounds (xMinus, xPlus, zMinus, zPlus); "
                           "the bot wanders within 60 units of the centre");
    }
  }
  engine::Rng& rng = engine::Random::global();
  return Vec3(rng.range(b.xMin, b.xMax), transform()->position().y, rng.range(b.zMin, b.zMax));
}

void BotHole::Updated() {
  const GameMenu* menu = GameMenu::Instance;
  if (!menu || !menu->isStartGame) return;
  Hole* h = hole.get();
  if (!h) return;
  const float now = engine::Time::time();
  // The whole list goes at once, so an object chosen a second before the emptying can be chosen
  // again a second later.
  if (now - keepUniqIDClearTime > kRecentSeconds) {
    keepUniqIDClearTime = now;
    keepuniqID.clear();
  }

  // A pilot move leaves the held target and the linger timer untouched, so eating picks up where
  // it was once the pilot has nothing of its own to do.
  if (pilot && pilotStep(*h)) return;

  if (!hasTarget()) {
    isFind = false;
    if (getNearest() >= 0) {
      isRandomMove = false;
      wanderTarget_ = false;
    } else {
      isRandomMove = true;
      // Makes the next step draw a fresh wander point.
      isRandomVector3 = false;
      wanderTarget_ = true;
    }
    return;
  }

  Vec3 destination;
  float arrive = 0.3f;
  float linger = 0.1f;
  if (!isRandomMove) {
    const Unit* u = target.get();
    destination = u->transform()->position();
    // Wide holes turn away sooner: at width 10 the bot arrives 1.1 units off and does not linger.
    // Up to width 6 the wait grows with the object's height: a collider 3 high at y scale 2 gives
    // 0.6 seconds.
    const float H = transform()->localScale().x;
    if (H > 9.0f) {
      arrive = 1.1f;
      linger = 0.0f;
    } else if (H > 6.0f) {
      arrive = 0.55f;
      linger = 0.1f;
    } else {
      arrive = 0.3f;
      linger = 0.1f * u->colliderHeight() * u->transform()->localScale().y;
    }
  } else {
    if (!isRandomVector3) {
      targetPosition = wanderPoint();
      isRandomVector3 = true;
      linger = 0.1f + 0.4f * static_cast<float>(engine::Random::global().nextDouble());
    }
    destination = targetPosition;
  }

  const Vec3 self = transform()->position();
  // Levelled to the hole's own height, so that distance and heading are purely horizontal.
  destination.y = self.y;
  targetPosition = destination;
  const float d = MathUtil::distance(self, destination);
  if (d > arrive) {
    // Turned and moved along the new heading as one change (the hole's parts follow it once).
    engine::Transform* t = transform();
    const engine::Quat heading = MathUtil::lookRotation(destination - self);
    const Vec3 forward = t->settledRotation(heading) * Vec3(0.0f, 0.0f, 1.0f);
    t->setPositionAndRotation(t->position() + forward * (h->speed * engine::Time::deltaTime()), heading);
  } else if (!isFind) {
    isFind = true;
    keepTime = now;
  } else if (now - keepTime > linger) {
    dropTarget();
  }
}

void BotHole::moveToward(Hole& self, Vec3 destination) {
  const Vec3 at = transform()->position();
  destination.y = at.y;
  // Also keeps lookRotation from being given a direction of almost no length.
  if (MathUtil::distance(at, destination) < 0.05f) return;
  engine::Transform* t = transform();
  const engine::Quat heading = MathUtil::lookRotation(destination - at);
  const Vec3 forward = t->settledRotation(heading) * Vec3(0.0f, 0.0f, 1.0f);
  Vec3 next = at + forward * (self.speed * engine::Time::deltaTime());
  // A pilot backing away must not leave the map.
  MapBounds::Box b{};
  if (const MapBounds* bounds = MapBounds::Instance; bounds && bounds->box(b)) {
    // The axes are clamped separately, so a hole pressed against one edge still slides along it.
    next.x = std::clamp(next.x, b.xMin, b.xMax);
    next.z = std::clamp(next.z, b.zMin, b.zMax);
  }
  t->setPositionAndRotation(next, heading);
}

// Solo mode goes straight to the sweep and looks at no other hole. Otherwise one pass finds the
// nearest threat and the nearest prey, and a threat always wins.
bool BotHole::pilotStep(Hole& self) {
  const GameMenu* menu = GameMenu::Instance;
  if (menu && menu->gameType == frontend::MatchMode::Solo) return sweepStep(self);
  if (self.isDead) return false;
  const Vec3 at = transform()->position();
  const float mine = transform()->localScale().x;
  const Hole* threat = nullptr;
  const Hole* prey = nullptr;
  float threatDistance = std::numeric_limits<float>::infinity();
  float preyDistance = threatDistance;
  for (const Hole* o : Hole::InstanceArray) {
    if (o == &self || o->isDead || !o->gameObject()->activeInHierarchy()) continue;
    if (menu && menu->gameType == frontend::MatchMode::Team && o->color == self.color)
      continue;  // teammates eat no one
    const float theirs = o->transform()->localScale().x;
    Vec3 gap = o->transform()->position() - at;
    gap.y = 0.0f;
    const float d = MathUtil::magnitude(gap);
    // A body marker covers the other's rim only when the other is at most 85 % as wide.
    if (theirs * HoleGeometry::kBodyRadius > mine) {
      // Covered once the gap is below 0.85 x theirs - mine: keep a margin beyond that.
      const float reach = theirs * HoleGeometry::kBodyRadius - mine + kFleeReach * mine + 4.0f;
      if (d < reach && d < threatDistance) threat = o, threatDistance = d;
    } else if (mine * HoleGeometry::kBodyRadius > theirs * 1.05f && !o->noKilledSwitch) {
      const float reach = mine + kChaseReach * mine + 8.0f;
      if (d < reach && d < preyDistance) prey = o, preyDistance = d;
    }
  }
  if (threat) {
    Vec3 away = at - threat->transform()->position();
    away.y = 0.0f;
    // Centres almost on top of each other give no direction to flee in, so the pilot keeps its
    // present heading.
    if (MathUtil::magnitude(away) < 0.01f) away = transform()->forward();
    // The 10 units only set the direction; moveToward still covers just one frame's travel.
    moveToward(self, at + MathUtil::normalized(away) * 10.0f);
    return true;
  }
  if (prey) {
    moveToward(self, prey->transform()->position());
    return true;
  }
  return false;
}

// Lanes along x, 1.6 widths apart (the opening is 2 across), from the low z edge to the high one,
// each the other way from the last. The worth-over-distance search cleans up what the lanes left.
bool BotHole::sweepStep(Hole& self) {
  if (self.isDead) return false;
  const float H = transform()->localScale().x;
  // Falling below the width only pauses the sweep, as the lane is kept; a finished sweep stays
  // finished until reStart.
  if (sweepDone_ || H < kSweepFromWidth) return false;
  MapBounds::Box b{};
  const MapBounds* bounds = MapBounds::Instance;
  if (!bounds || !bounds->box(b)) return false;
  const Vec3 at = transform()->position();
  // Taken from the present width, so the spacing widens as the hole grows. At width 20 it is 32:
  // the first lane lies 16 in from the z edge and the lanes stop 12.8 short of the x edges.
  const float reach = H * 1.6f;
  if (sweepLane_ < 0) {
    sweepLane_ = 0;
    sweepLaneZ_ = b.zMin + reach * 0.5f;
  }
  const float xFrom = b.xMin + reach * 0.4f, xTo = b.xMax - reach * 0.4f;
  const bool rightward = (sweepLane_ % 2) == 0;
  const Vec3 end(rightward ? xTo : xFrom, at.y, sweepLaneZ_);
  if (MathUtil::distance(at, end) < 1.5f) {
    sweepLane_ += 1;
    sweepLaneZ_ += reach;
    // With z from -50 to 50 and a spacing of 32, the lanes lie at -34, -2 and 30; the next, 62, is
    // past 50 + 8, so the sweep ends and this same step goes on to the search.
    if (sweepLaneZ_ > b.zMax + reach * 0.25f) {
      sweepDone_ = true;
      return false;
    }
  }
  moveToward(self, end);
  return true;
}

// The pilot weighs worth against the way there: the object whose value over (distance + two widths)
// is highest, so a building a few lengths away beats a cone at the rim.
int BotHole::getBest() {
  const Limits l = limits();
  const Vec3 self = transform()->position();
  // The slack keeps tiny objects underfoot from winning. At width 5 it is 14: a value of 30 at
  // distance 16 scores 1, a value of 6 at distance 1 only 0.4.
  const float slack = 2.0f * l.H + 4.0f;
  float best = 0.0f;
  int bestIndex = -1;
  const std::vector<Unit*>& units = Unit::list.items();
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit* u = units[i];
    if (u->isRemove) continue;
    const float d = MathUtil::distance(u->worldPosition(), self);
    const float v = u->value();
    // The score test without the division comes before the costlier checks. As best starts at 0,
    // objects without a positive value drop out, and equal scores keep the earlier one.
    if (!(v > best * (d + slack))) continue;
    if (!fits(*u, l)) continue;
    if (std::find(keepuniqID.begin(), keepuniqID.end(), u->uniqID) != keepuniqID.end()) continue;
    best = v / (d + slack);
    bestIndex = static_cast<int>(i);
  }
  if (bestIndex < 0) return -1;
  Unit* chosen = units[static_cast<std::size_t>(bestIndex)];
  chosen->isTarget = true;
  target = chosen;
  targetIndex = bestIndex;
  keepuniqID.push_back(chosen->uniqID);
  return bestIndex;
}

// Without a hole r is 0, and both size limits come out as 0. With H 2 and r 0.5 the footprint
// limit is about 6.28 and the width limit 1.7.
BotHole::Limits BotHole::limits() const {
  const Hole* h = hole.get();
  const float H = transform()->localScale().x;
  const float r = h ? h->triggerRadius() : 0.0f;
  return {H, H * H * MathUtil::pi * r, 2.0f * H * r * kOpeningShare};
}

bool BotHole::fits(const Unit& u) const {
  return hole && fits(u, limits());
}

// Cheapest rules first: sizes and scales before the Euler angles, which take trigonometry.
bool BotHole::fits(const Unit& u, const Limits& l) {
  const engine::BoxCollider* box = u.boxCollider.get();
  if (!box) return false;
  const engine::Transform* t = u.transform();
  if (!(t->localPosition().y < kStandsBelow)) return false;
  const Vec3 size = box->size();
  const Vec3 s = t->localScale();
  if (!(size.x * s.x < l.width && size.z * s.z < l.width)) return false;
  float footprint = size.x * size.z * s.x * s.z;
  // Only a tenth of a building's area counts, 2.5 for one of 5 by 5, but its sides must still pass
  // the full width test above.
  if (u.isBuilding) footprint *= 0.1f;
  if (!(footprint < l.footprint)) return false;
  const Vec3 tilt = t->localEulerAngles();
  const bool upright = tilt.x < kUprightBelow && tilt.z < kUprightBelow;
  // An object tilted on just one of the two axes passes neither test. One tilted on both must also
  // be lower than a quarter of H, so under 2 units at width 8.
  const bool lyingLow = tilt.x >= kUprightBelow && tilt.z >= kUprightBelow && size.y * s.y < l.H * 0.25f;
  return upright || lyingLow;
}

int BotHole::getNearest() {
  if (!hole) return -1;
  if (pilot) return getBest();
  struct Search {
    const BotHole* bot;
    Limits limits;
  };
  // The filter below captures nothing, so the bot and its limits reach it through this context
  // pointer.
  const Search search{this, limits()};
  // The nearest object that fits and is not in the recent list, the earlier one on equal
  // (squared) distances: the grid looks around the bot first.
  Unit* chosen = Unit::grid.nearest(
      transform()->position(),
      [](const Unit& u, const void* context) {
        const Search& s = *static_cast<const Search*>(context);
        if (!fits(u, s.limits)) return false;
        const std::vector<int>& recent = s.bot->keepuniqID;
        return std::find(recent.begin(), recent.end(), u.uniqID) == recent.end();
      },
      &search);
  if (!chosen) return -1;
  const int index = Unit::list.indexOf(*chosen);
  chosen->isTarget = true;
  target = chosen;
  targetIndex = index;
  keepuniqID.push_back(chosen->uniqID);
  return index;
}

}  // namespace city
