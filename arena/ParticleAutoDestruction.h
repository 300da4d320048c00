#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"

namespace arena {

// A self-returning effect: plays the particle systems of its object and all descendants each time
// the object is activated (taken from the pool) and, every third frame while active, returns the
// object to the pool once all of them have stopped (at once when there are none).
class ParticleAutoDestruction : public engine::Component {
 public:
  std::vector<engine::Handle<engine::ParticleSystem>> particleSystems;

  // Stops and clears every collected system and pushes this object to the pool.
  void ResetParticleSystems();

  void awake() override;
  void onEnable() override;

 private:
  engine::Routine finishCheck();
  bool allStopped() const;
  engine::RoutineHandle check_;
};

}  // namespace arena
