/*
 * Sends a pooled particle effect back once it has played out. Activation plays the systems
 * collected in awake and starts a routine that polls them; when none is still going, they are
 * cleared and the object is pushed to PoolMgr, which deactivates it until the next use.
 */
#include "arena/ParticleAutoDestruction.h"

#include "arena/PoolMgr.h"
#include "engine/core/GameObject.h"

namespace arena {

void ParticleAutoDestruction::awake() {
  particleSystems.clear();
  for (engine::ParticleSystem* ps : gameObject()->getComponentsInChildren<engine::ParticleSystem>(true))
    particleSystems.emplace_back(ps);
}

void ParticleAutoDestruction::onEnable() {
  for (auto& h : particleSystems)
    if (engine::ParticleSystem* ps = h.get()) ps->play();
  // Deactivation stops the routine; every new use starts its own check.
  if (!check_.isRunning()) check_ = startRoutine(finishCheck());
}

engine::Routine ParticleAutoDestruction::finishCheck() {
  for (;;) {
    co_await engine::nextFrame();
    co_await engine::nextFrame();
    co_await engine::nextFrame();
    if (allStopped()) {
      ResetParticleSystems();
      co_return;
    }
  }
}

// A system that no longer exists counts as stopped, and an empty list gives true, so such an
// object leaves on its first check.
bool ParticleAutoDestruction::allStopped() const {
  for (const auto& h : particleSystems)
    if (const engine::ParticleSystem* ps = h.get(); ps && !ps->isStopped()) return false;
  return true;
}

void ParticleAutoDestruction::ResetParticleSystems() {
  for (auto& h : particleSystems) {
    if (engine::ParticleSystem* ps = h.get()) {
      ps->stop(engine::ParticleStopBehavior::StopEmittingAndClear);
      ps->clear();
    }
  }
  PoolMgr::Instance().Push(gameObject());
}

}  // namespace arena
