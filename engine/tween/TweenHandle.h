#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

struct TweenRecord;

// Names one started tween; setters chain: Tween::scaleY(t, 1, 0.25f).setEase(Ease::OutQuad).setDelay(1).
// Once the tween has completed or was cancelled, every call is a no-op and isActive() is false, so a
// component may keep the handle of its newest tween in a field and cancel it at will. Cheap to copy.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::uint64_t id) : id_(id) {}

  std::uint64_t id() const { return id_; }
  // Still running (or waiting for its delay, or paused).
  bool isActive() const;
  explicit operator bool() const { return isActive(); }

  TweenHandle& setEase(Ease ease);
  // Seconds before the tween starts; start values are read when it starts. Ignored once started.
  TweenHandle& setDelay(float seconds);
  // count cycles in all (1 plays once), or -1 to play forever; see LoopType for how cycles follow.
  TweenHandle& setLoops(int count, LoopType type = LoopType::Restart);
  // When the delay has passed, before the first value is written.
  TweenHandle& setOnStart(std::function<void()> fn);
  // After every write, with the eased fraction of the current cycle.
  TweenHandle& setOnUpdate(std::function<void(float)> fn);
  // Once, after the final value was written; never for a cancelled tween or an endless one.
  TweenHandle& setOnComplete(std::function<void()> fn);
  // Runs on real time: unaffected by the time scale (panels shown while the game is paused).
  TweenHandle& setIgnoreTimeScale(bool on = true);
  // Holds still while the target object is inactive (or the target component disabled).
  TweenHandle& setPauseWhileInactive(bool on = true);

  void pause();
  void resume();
  bool isPaused() const;
  // Stops where it is, without completion.
  void cancel();

 private:
  TweenRecord* record() const;
  std::uint64_t id_ = 0;
};

}  // namespace engine
