#pragma once

namespace engine {

// Easing curves: each maps the linear fraction of a tween's time to the fraction of its way.
// In* start slow, Out* end slow, InOut* do both. Back overshoots, Elastic rings, Bounce bounces.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The eased fraction at t. Exactly 0 for t <= 0 and exactly 1 for t >= 1, so a tween lands on its
// target; Back and Elastic leave [0, 1] in between. Cost: a few flops, one sin/cos/pow at most.
float evaluateEase(Ease ease, float t);

// The curve's name as written in the enumeration ("OutQuad"), for logs and test output.
const char* easeName(Ease ease);

}  // namespace engine
