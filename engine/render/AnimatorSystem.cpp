/*
 * Keeps a list of registered animators and steps the active ones each frame. Each animator stores
 * its own position in slot_, so removal needs no search.
 */
#include "engine/render/AnimatorSystem.h"

#include "engine/render/Animator.h"

namespace engine {

AnimatorSystem::AnimatorSystem() : engine_(&Engine::current()) {}

void AnimatorSystem::add(Animator* a) {
  a->slot_ = animators_.size();
  animators_.push_back(a);
}

void AnimatorSystem::remove(Animator* a) {
  std::size_t i = a->slot_;
  // Ignores an animator that is not registered at its slot.
  if (i >= animators_.size() || animators_[i] != a) return;
  // Moves the last animator into the gap, so its slot must be updated too; order is not kept.
  animators_[i] = animators_.back();
  animators_[i]->slot_ = i;
  animators_.pop_back();
}

void AnimatorSystem::onAfterRoutines() {
  const Clock& clock = engine_->clock();
  // By index: a state callback may create or destroy animators.
  for (std::size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i];
    if (!a->isActiveAndEnabled()) continue;
    a->advance(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? clock.unscaledDeltaTime
                                                                   : clock.deltaTime);
  }
}

}  // namespace engine
