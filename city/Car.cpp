/*
 * Drives a car along a traffic path with a tween, which is paused while a player-tagged object
 * touches it. The start-up routine picks the drive: waypoint index 0 loops from the start, while
 * the others wait for the match, drive once and end in arrive. Trigger contacts are counted in
 * playerContacts_, and isPlay tells whether they have stopped the car. A change of layer since the
 * drive was set up means a hole has taken the car, and update settles the case where that is still
 * open when the last contact ends.
 */
#include "city/Car.h"

#include <string>

#include "city/GameMenu.h"
#include "city/Traffic.h"
#include "city/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tween.h"
#include "frontend/SaveKeys.h"

namespace city {

Car::Car() {
  // The string must match the one onTriggerEnter passes to cancelInvoke.
  registerMethod("carPlay", [this] { carPlay(); });
}

void Car::start() {
  startUp_ = startRoutine(startUp());
}

engine::Routine Car::startUp() {
  gameObject()->setName(std::to_string(startIndex));
  if (!unit) unit = gameObject()->getComponent<Unit>();
  // A car with index -1 is still renamed but never drives.
  if (startIndex == -1) co_return;
  co_await engine::waitSeconds(kStartUpWait);
  Traffic* tr = traffic ? traffic.get() : Traffic::Instance;
  const engine::Transform* parent = transform()->parent();
  const std::string where =
      "car " + gameObject()->name() + (parent ? " under " + parent->gameObject()->name() : std::string());
  if (!tr) {
    engine::Log::warning("Car: " + where + " has no traffic to drive in; it stays parked");
    co_return;
  }
  if (!tr->drivable(waypointIndex)) co_return;
  std::vector<engine::Vec3> path = tr->getPath(waypointIndex, startIndex);
  if (path.size() < 2) {
    engine::Log::warning("Car: " + where + " starts at waypoint " + std::to_string(startIndex) +
                         ", outside the loop of " + std::to_string(tr->pathTransformArray.size()) + " of " +
                         tr->gameObject()->name() + "; it stays parked");
    co_return;
  }
  // The reference for swallowed, so it has to be read before the car can move.
  drivingLayer_ = gameObject()->layer();
  if (waypointIndex == 0) {
    transform()->setPosition(path.front());
    pathTween = engine::Tween::path(transform(), std::move(path), speed, engine::Tween::PathLoop::Restart)
                    .setOnStart([this] { begin(true); });
    co_return;
  }
  // The start delay counts from the poll that first sees the match running, so it can begin up to
  // one polling interval late.
  while (!(GameMenu::Instance && GameMenu::Instance->isStartGame))
    co_await engine::waitSeconds(kMatchPollSeconds);
  if (startDelay > 0.0f) co_await engine::waitSeconds(startDelay);
  transform()->setPosition(path.front());
  pathTween = engine::Tween::path(transform(), std::move(path), speed)
                  .setOnStart([this] { begin(!isAir); })
                  .setOnComplete([this] { arrive(); });
}

// A car with a unit uses only the unit's own handles; the component lookup serves cars without
// one.
void Car::begin(bool physics) {
  if (!physics) return;
  Unit* u = unit.get();
  if (engine::BoxCollider* box = u ? u->boxCollider.get() : gameObject()->getComponent<engine::BoxCollider>())
    box->setEnabled(true);
  if (engine::Rigidbody* body = u ? u->rigidbody.get() : gameObject()->getComponent<engine::Rigidbody>())
    body->setKinematic(false);
}

void Car::arrive() {
  Unit* u = unit.get();
  engine::Rigidbody* body = u ? u->rigidbody.get() : gameObject()->getComponent<engine::Rigidbody>();
  if (body) body->setConstraints(engine::RigidbodyConstraints::None);
  // An airborne car skipped this when its drive began, so its collider and body are switched on
  // only here.
  if (isAir) begin(true);
  if (engine::SettingsStore::current().getInt(std::string(frontend::SaveKeys::kMapIndexSelect), 0) == 1 &&
      (waypointIndex == 3 || waypointIndex == 4))
    transform()->setRotation(engine::MathUtil::euler(0.0f, 180.0f, 0.0f));
}

bool Car::swallowed() const {
  return drivingLayer_ >= 0 && gameObject()->layer() != drivingLayer_;
}

bool Car::driving() const {
  return pathTween.isActive() && !pathTween.isPaused();
}

void Car::carPlay() {
  if (swallowed()) return;
  pathTween.resume();
}

void Car::carPause() {
  pathTween.pause();
}

void Car::onTriggerEnter(engine::Collider& other) {
  if (transform()->position().y <= kIgnoreBelow) return;
  if (!other.gameObject()->compareTag(kPlayerTag) || other.gameObject() == gameObject()) return;
  // Counted before the isPlay test, so a second sphere touching a car that has already stopped
  // still has to leave before it drives on.
  ++playerContacts_;
  if (!isPlay) return;
  isPlay = false;
  cancelInvoke("carPlay");
  pathTween.pause();
}

void Car::onTriggerExit(engine::Collider& other) {
  if (transform()->position().y <= kIgnoreBelow) return;
  if (!other.gameObject()->compareTag(kPlayerTag) || other.gameObject() == gameObject()) return;
  // With two spheres the count goes from 2 to 1 and the car waits, then to 0 and it may resume.
  // The guard keeps an exit without a counted entry from taking it below 0.
  if (playerContacts_ > 0) --playerContacts_;
  // A hole with several trigger spheres touches with each: the car goes on once the last has left.
  if (isPlay || playerContacts_ > 0) return;
  // Taken off the ground by a hole in this very step, it may yet be put back by the hole's rim (the
  // hole moved off before it could fall): decided once the step's contacts are all through.
  if (swallowed()) {
    recheck_ = true;
    return;
  }
  isPlay = true;
  pathTween.resume();
}

// The pending check is dropped if the car has sunk, is touched again or already drives. While the
// layer is still changed it is tried again on the next update, and the car resumes once its layer
// is back.
void Car::update() {
  if (!recheck_) return;
  if (transform()->position().y <= kIgnoreBelow || playerContacts_ > 0 || isPlay) {
    recheck_ = false;
    return;
  }
  if (swallowed()) return;
  recheck_ = false;
  isPlay = true;
  pathTween.resume();
}

void Car::onDestroy() {
  // The tween's callbacks capture this, so they must not outlive the car.
  pathTween.cancel();
}

}  // namespace city
