/*
 * Publishes the newest bounds through Instance and reads its box from the markers' current
 * positions.
 */
#include "city/MapBounds.h"

namespace city {

MapBounds* MapBounds::Instance = nullptr;

MapBounds::MapBounds() {
  Instance = this;
}

MapBounds::~MapBounds() {
  // An older bounds destroyed after a newer one took over must not clear the newer one's entry.
  if (Instance == this) Instance = nullptr;
}

bool MapBounds::box(Box& out) const {
  const engine::GameObject *a = xMinus.get(), *b = xPlus.get(), *c = zMinus.get(), *d = zPlus.get();
  if (!a || !b || !c || !d) return false;
  out = {a->transform()->position().x, b->transform()->position().x, c->transform()->position().z,
         d->transform()->position().z};
  return true;
}

}  // namespace city
