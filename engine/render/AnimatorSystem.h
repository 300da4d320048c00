#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Animator;

// Steps every active and enabled Animator once per frame, with the delayed calls and tweens (after
// the routines, before the late updates), on game or real time as each animator asks.
class AnimatorSystem : public EngineSystem {
 public:
  AnimatorSystem();
  void add(Animator* a);
  void remove(Animator* a);
  const std::vector<Animator*>& animators() const { return animators_; }

  void onAfterRoutines() override;

 private:
  Engine* engine_;
  std::vector<Animator*> animators_;
};

}  // namespace engine
