#pragma once

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace frontend {

// A gentle endless pulse: a scale punch of 0.02 on every axis over 1.3 s, 2 oscillations, full
// elasticity, repeated.
class UIScale : public engine::Component {
 public:
  engine::TweenHandle tween;
  void start() override;
};

}  // namespace frontend
