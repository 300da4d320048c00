#pragma once

#include "engine/core/Component.h"

namespace city {

// A wake-up zone: a trigger placed on the map. A dormant edible object that it touches gets its fall
// check back, so an object that falls without passing a hole (off the map's edge, say) is still seen.
class EnableController : public engine::Component {
 public:
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace city
