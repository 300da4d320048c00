/*
 * Halts a car while other cars stand in its front trigger and restarts it once the last has left.
 * Entering cars join a list that holds each one once, and any enter or exit of another car first
 * cancels a restart still pending.
 */
#include "city/CarEnterAccident.h"

#include <algorithm>

#include "city/Car.h"
#include "city/Unit.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace city {

void CarEnterAccident::start() {
  if (!car) car = gameObject()->getComponentInParent<Car>();
}

bool CarEnterAccident::isOtherCar(engine::GameObject* g) const {
  if (!g->compareTag(Unit::kTagName)) return false;
  const engine::Transform* parent = g->transform()->parent();
  if (!parent || parent->gameObject()->name() != kCarGroupName) return false;
  const Car* own = car.get();
  return !own || g != own->gameObject();
}

void CarEnterAccident::onTriggerEnter(engine::Collider& other) {
  Car* c = car.get();
  engine::GameObject* g = other.gameObject();
  if (!c || !isOtherCar(g)) return;
  if (std::none_of(ahead_.begin(), ahead_.end(), [g](const auto& h) { return h.get() == g; }))
    ahead_.emplace_back(g);
  c->cancelInvoke("carPlay");
  c->carPause();
}

void CarEnterAccident::onTriggerExit(engine::Collider& other) {
  Car* c = car.get();
  engine::GameObject* g = other.gameObject();
  if (!c || !isOtherCar(g)) return;
  // Expired handles go too: they match no leaving object, so one left in the list would keep it
  // non-empty and the car halted.
  std::erase_if(ahead_, [g](const auto& h) { return !h || h.get() == g; });
  c->cancelInvoke("carPlay");
  // Two cars ahead at once (a queue closing up): drive on only once neither is there.
  if (!ahead_.empty()) return;
  c->invoke("carPlay", engine::Random::range(Car::kResumeMin, Car::kResumeMax));
}

}  // namespace city
