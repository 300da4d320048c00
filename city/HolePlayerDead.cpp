/*
 * Keeps, in each rim marker's list, the names of the holes whose body marker overlaps it: entering
 * adds this object's name, leaving takes it out. start() has to run first, because it copies the
 * hole's name, the key both callbacks use.
 */
#include "city/HolePlayerDead.h"

#include <algorithm>

#include "city/Hole.h"
#include "city/HoleExit.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace city {

namespace {

HoleExit* rimMarker(engine::Collider& other) {
  engine::GameObject* g = other.gameObject();
  if (g->name() != HoleExit::kObjectName) return nullptr;
  return g->getComponent<HoleExit>();
}

}  // namespace

void HolePlayerDead::start() {
  hole = gameObject()->getComponentInParent<Hole>();
  if (Hole* h = hole.get()) gameObject()->setName(h->gameObject()->name());
}

void HolePlayerDead::onTriggerEnter(engine::Collider& other) {
  const Hole* h = hole.get();
  if (h && h->isDead) return;
  HoleExit* rim = rimMarker(other);
  if (!rim) return;
  const std::string& me = gameObject()->name();
  // One entry per name: the exit handler erases a single match, so a duplicate would outlast the
  // overlap.
  if (!rim->lists(me)) rim->enterPlayerNameList.push_back(me);
}

void HolePlayerDead::onTriggerExit(engine::Collider& other) {
  const Hole* h = hole.get();
  if (h && h->isDead) return;
  HoleExit* rim = rimMarker(other);
  if (!rim) return;
  auto& names = rim->enterPlayerNameList;
  auto it = std::find(names.begin(), names.end(), gameObject()->name());
  if (it != names.end()) names.erase(it);
}

}  // namespace city
