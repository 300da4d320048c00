#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace city {

// The playable area of the loaded map: four marker objects whose x (xMinus, xPlus) and z (zMinus,
// zPlus) positions bound it. Bots wander between them. Scene-bound: `Instance` is the newest live
// bounds (the map built last) and is cleared when it goes.
class MapBounds : public engine::Component {
 public:
  static MapBounds* Instance;

  engine::Handle<engine::GameObject> xMinus, xPlus, zMinus, zPlus;

  struct Box {
    float xMin, xMax, zMin, zMax;
  };
  // The four positions; false when a marker is missing.
  bool box(Box& out) const;

  MapBounds();
  ~MapBounds() override;
};

}  // namespace city
