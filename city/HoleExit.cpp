#include "city/HoleExit.h"

#include <algorithm>

#include "city/Hole.h"
#include "city/Unit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace city {

namespace {

// The other side of a contact when it is an edible object still on the ground's level, with its
// edible part (null on a tagged object without one).
struct Edible {
  engine::GameObject* object = nullptr;
  Unit* unit = nullptr;
};
Edible edibleAbove(engine::Collider& other, float minY) {
  engine::GameObject* g = other.gameObject();
  if (!g->compareTag(Unit::kTagName)) return {};
  // A resting object's remembered world position is the transform's own (recomputed only when it
  // moved); a freely falling one's is the fall's, so that one is asked of the transform.
  Unit* u = Unit::of(*g);
  const float y = u && !u->fallingFreely() ? u->worldPosition().y : g->transform()->position().y;
  if (!(y > minY)) return {};
  return {g, u};
}

}  // namespace

bool HoleExit::lists(const std::string& holeName) const {
  return std::find(enterPlayerNameList.begin(), enterPlayerNameList.end(), holeName) !=
         enterPlayerNameList.end();
}

void HoleExit::start() {
  hole = gameObject()->getComponentInParent<Hole>();
}

void HoleExit::hold(engine::GameObject& g, Unit* u, int layer) {
  g.setLayer(layer);
  if (u) u->heldAt = engine::Engine::current().clock().fixedTime;
}

void HoleExit::onTriggerEnter(engine::Collider& other) {
  if (Edible e = edibleAbove(other, kIgnoreBelow); e.object) hold(*e.object, e.unit, LayerOnExit);
}

void HoleExit::onTriggerStay(engine::Collider& other) {
  if (Edible e = edibleAbove(other, kIgnoreBelow); e.object) hold(*e.object, e.unit, LayerOnExit);
}

void HoleExit::onTriggerExit(engine::Collider& other) {
  const Edible e = edibleAbove(other, kIgnoreBelow);
  if (!e.object) return;
  hold(*e.object, e.unit, LayerOnExit);
  if (e.unit) e.unit->eatHoleUniqID = -1;
}

}  // namespace city
