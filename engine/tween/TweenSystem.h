#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

// The engine's tween runner, created on first use by Engine::system<TweenSystem>(). Every frame, after
// the routines and delayed calls, each live tween advances by the frame's game time (or real time when it
// ignores the time scale) and writes its value; tweens are updated in the order they were made, so of two
// tweens on the same value the newer one wins. A tween whose target was destroyed (or whose destruction
// was requested) ends silently. Callbacks may start, cancel or pause any tween, this one included.
class TweenSystem : public EngineSystem {
 public:
  TweenSystem();
  ~TweenSystem() override;

  void onAfterRoutines() override;

  // Takes a tween that runs for duration seconds per cycle, owned by target (may be null: then only its
  // handle or cancelAll stops it). The track may be null for a plain timer.
  TweenHandle add(Object* target, float duration, std::unique_ptr<TweenTrack> track);
  // The live record of that id, or null once it completed or was cancelled.
  TweenRecord* find(std::uint64_t id);

  void cancel(std::uint64_t id);
  void cancelTarget(const Object* target);
  void cancelAll();
  bool isTweening(const Object* target) const;
  void setTargetPaused(const Object* target, bool paused);
  // Live tweens (running, waiting or paused).
  std::size_t count() const { return byId_.size(); }
  // Calls fn(record) for each live tween of the target, in creation order.
  template <class F>
  void forEachOf(const Object* target, F&& fn) {
    if (!target) return;
    const std::uint64_t key = target->instanceId();
    for (std::size_t i = 0; i < records_.size(); ++i) {
      TweenRecord* r = records_[i].get();
      if (!r->dead && r->targetId == key) fn(*r);
    }
  }

 private:
  void advance(TweenRecord& r, const Clock& c);
  void write(TweenRecord& r, float linear);
  void finish(TweenRecord& r);
  void kill(TweenRecord& r);
  void compact();

  std::vector<std::unique_ptr<TweenRecord>> records_;
  std::unordered_map<std::uint64_t, TweenRecord*> byId_;
  std::size_t deadCount_ = 0;
};

}  // namespace engine
