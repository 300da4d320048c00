#pragma once

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace frontend {

// Spins its object about its local vertical axis forever, one turn per `time` seconds, linear, each
// turn continuing from where the last ended; the spin holds while the object is disabled.
class UIRotate : public engine::Component {
 public:
  enum class DirectionEnum : int { left = 0, right = 1 };

  DirectionEnum direction = DirectionEnum::left;
  float time = 0.6f;
  engine::TweenHandle tween;

  void start() override;
};

}  // namespace frontend
