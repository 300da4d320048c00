#include "city/BotHole.h"

#include <algorithm>
#include <limits>

#include "city/GameMenu.h"
#include "city/Hole.h"
#include "city/MapBounds.h"
#include "city/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"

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

void BotHole::reStart() {
  keepuniqID.clear();
  target.reset();
  keepTime = 0.0f;
  targetIndex = -1;
  isFind = false;
  isRandomMove = false;
  isRandomVector3 = false;
  wanderTarget_ = false;
}

bool BotHole::hasTarget() const {
  if (isRandomMove) return wanderTarget_;
  return targetIndex != -1 && target;
}

void BotHole::dropTarget() {
  targetIndex = -1;
  target.reset();
  wanderTarget_ = false;
}

Vec3 BotHole::wanderPoint() {
  MapBounds::Box b{-kFallbackHalfSide, kFallbackHalfSide, -kFallbackHalfSide, kFallbackHalfSide};
  const MapBounds* bounds = MapBounds::Instance;
  if (!bounds || !bounds->box(b)) {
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
  if (now - keepUniqIDClearTime > recentSeconds) {
    keepUniqIDClearTime = now;
    keepuniqID.clear();
  }

  if (!hasTarget()) {
    isFind = false;
    if (getNearest() >= 0) {
      isRandomMove = false;
      wanderTarget_ = false;
    } else {
      isRandomMove = true;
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
  destination.y = self.y;
  targetPosition = destination;
  const float d = MathUtil::distance(self, destination);
  if (d > arrive) {
    transform()->setRotation(MathUtil::lookRotation(destination - self));
    transform()->translate(transform()->forward() * (h->speed * engine::Time::deltaTime()), true);
  } else if (!isFind) {
    isFind = true;
    keepTime = now;
  } else if (now - keepTime > linger) {
    dropTarget();
  }
}

BotHole::Limits BotHole::limits() const {
  const Hole* h = hole.get();
  const float H = transform()->localScale().x;
  const float r = h ? h->triggerRadius() : 0.0f;
  return {H, H * H * MathUtil::pi * r, 2.0f * H * r * openingShare};
}

bool BotHole::fits(const Unit& u) const {
  return hole && fits(u, limits());
}

// Cheapest rules first: sizes and scales before the Euler angles, which take trigonometry.
bool BotHole::fits(const Unit& u, const Limits& l) {
  const engine::BoxCollider* box = u.boxCollider.get();
  if (!box) return false;
  const engine::Transform* t = u.transform();
  if (!(t->localPosition().y < standsBelow)) return false;
  const Vec3 size = box->size();
  const Vec3 s = t->localScale();
  if (!(size.x * s.x < l.width && size.z * s.z < l.width)) return false;
  float footprint = size.x * size.z * s.x * s.z;
  if (u.isBuilding) footprint *= 0.1f;
  if (!(footprint < l.footprint)) return false;
  const Vec3 tilt = t->localEulerAngles();
  const bool upright = tilt.x < uprightBelow && tilt.z < uprightBelow;
  const bool lyingLow = tilt.x >= uprightBelow && tilt.z >= uprightBelow && size.y * s.y < l.H * 0.25f;
  return upright || lyingLow;
}

int BotHole::getNearest() {
  if (!hole) return -1;
  const Limits l = limits();
  const Vec3 self = transform()->position();
  // Squared distances order the objects as the distances do.
  float best = std::numeric_limits<float>::infinity();
  int bestIndex = -1;
  const std::vector<Unit*>& units = Unit::list;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit* u = units[i];
    if (u->isRemove || u->isTarget) continue;
    const float d = MathUtil::sqrMagnitude(u->worldPosition() - self);
    if (!(d < best)) continue;
    if (!fits(*u, l)) continue;
    if (std::find(keepuniqID.begin(), keepuniqID.end(), u->uniqID) != keepuniqID.end()) continue;
    best = d;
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

}  // namespace city
