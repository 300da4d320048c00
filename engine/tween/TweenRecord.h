#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenTrack.h"

namespace engine {

class GameObject;
class Component;

// One running tween as the tween system keeps it. Owned by TweenSystem; reached from game code only
// through a TweenHandle.
struct TweenRecord {
  std::uint64_t id = 0;
  // The object the tween belongs to (cancel, pause and isTweening look it up); 0 when it has none.
  std::uint64_t targetId = 0;
  Handle<Object> target;
  // The target seen as an object or a component, for pauseWhileInactive; null for other kinds.
  GameObject* targetObject = nullptr;
  Component* targetComponent = nullptr;
  std::unique_ptr<TweenTrack> track;  // null for a plain timer (delayed call)

  float duration = 0.0f;  // of one cycle
  float delay = 0.0f;
  double delayElapsed = 0.0;
  double elapsed = 0.0;  // into the current cycle
  Ease ease = Ease::Linear;
  int loops = 1;  // cycles in all; -1 plays forever
  LoopType loopType = LoopType::Restart;
  int cycle = 0;

  bool ignoreTimeScale = false;
  bool paused = false;
  bool pauseWhileInactive = false;
  bool started = false;
  bool dead = false;
  // A tween made during a frame first advances in the next one, as a timed routine would wait.
  bool bornInFrame = false;
  std::uint64_t bornFrame = 0;

  std::function<void()> onStart;
  std::function<void(float)> onUpdate;
  std::function<void()> onComplete;
};

}  // namespace engine
