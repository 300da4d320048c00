/*
 * Turns a switched-off Unit back on when its tagged object enters this trigger; a Unit already
 * enabled is left alone.
 */
#include "city/EnableController.h"

#include "city/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace city {

void EnableController::onTriggerEnter(engine::Collider& other) {
  engine::GameObject* g = other.gameObject();
  if (!g->compareTag(Unit::kTagName)) return;
  if (Unit* u = g->getComponent<Unit>(); u && !u->enabled()) u->setEnabled(true);
}

}  // namespace city
