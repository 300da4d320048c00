#pragma once

namespace engine {

// What a tween animates. The tween system turns time into progress; the track writes the value at that
// progress to its target. Tracks are called only while the tween's target is alive.
class TweenTrack {
 public:
  virtual ~TweenTrack() = default;
  // Once, when the tween starts (after its delay): a track that animates from the current value reads it
  // here, so a tween queued behind another starts from where the other left off.
  virtual void begin() {}
  // Writes the value at progress s: the eased fraction of the current cycle (0 is the start value, 1 the
  // target, exactly), plus the number of finished cycles for incremental loops. Eases that overshoot
  // pass values outside [0, 1].
  virtual void apply(float s) = 0;
};

}  // namespace engine
