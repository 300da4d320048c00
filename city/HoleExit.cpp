#include "city/HoleExit.h"

#include <algorithm>

#include "city/Hole.h"
#include "city/Unit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace city {

namespace {

// The other side of a contact when it is an edible object still on the ground's level.
engine::GameObject* edibleAbove(engine::Collider& other, float minY) {
  engine::GameObject* g = other.gameObject();
  if (!g->compareTag(Unit::kTagName)) return nullptr;
  if (!(g->transform()->position().y > minY)) return nullptr;
  return g;
}

}  // namespace

bool HoleExit::lists(const std::string& holeName) const {
  return std::find(enterPlayerNameList.begin(), enterPlayerNameList.end(), holeName) !=
         enterPlayerNameList.end();
}

void HoleExit::start() {
  hole = gameObject()->getComponentInParent<Hole>();
}

void HoleExit::hold(engine::GameObject& g, int layer) {
  g.setLayer(layer);
  if (Unit* u = g.getComponent<Unit>()) u->heldAt = engine::Engine::current().clock().fixedTime;
}

void HoleExit::onTriggerEnter(engine::Collider& other) {
  if (engine::GameObject* g = edibleAbove(other, kIgnoreBelow)) hold(*g, LayerOnExit);
}

void HoleExit::onTriggerStay(engine::Collider& other) {
  if (engine::GameObject* g = edibleAbove(other, kIgnoreBelow)) hold(*g, LayerOnExit);
}

void HoleExit::onTriggerExit(engine::Collider& other) {
  engine::GameObject* g = edibleAbove(other, kIgnoreBelow);
  if (!g) return;
  hold(*g, LayerOnExit);
  if (Unit* u = g->getComponent<Unit>()) u->eatHoleUniqID = -1;
}

}  // namespace city
