/*
 * Keeps raw pointers that it does not own, in the order they were added. Removing one that is not
 * listed changes nothing, and mainGround returns null when no ground is active and enabled.
 */
#include "engine/render/GroundRegistry.h"

#include <algorithm>

#include "engine/render/Ground.h"
#include "engine/render/GroundOpening.h"

namespace engine {

void GroundRegistry::add(Ground* g) {
  grounds_.push_back(g);
}
void GroundRegistry::remove(Ground* g) {
  grounds_.erase(std::remove(grounds_.begin(), grounds_.end(), g), grounds_.end());
}
void GroundRegistry::add(GroundOpening* o) {
  openings_.push_back(o);
}
void GroundRegistry::remove(GroundOpening* o) {
  openings_.erase(std::remove(openings_.begin(), openings_.end(), o), openings_.end());
}

Ground* GroundRegistry::mainGround() const {
  for (Ground* g : grounds_)
    if (g->isActiveAndEnabled()) return g;
  return nullptr;
}

}  // namespace engine
