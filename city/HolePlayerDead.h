#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace city {

class Hole;

// A hole's body marker: a trigger at the hole's centre that takes its hole's name ("hole-" and the
// registry index) on start-up, so a rim marker it overlaps can record which hole covers it. While its
// hole is dead it records nothing, so a dead hole cannot eat.
class HolePlayerDead : public engine::Component {
 public:
  engine::Handle<Hole> hole;  // found on start-up

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
};

}  // namespace city
