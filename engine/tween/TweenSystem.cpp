#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"

namespace engine {
namespace {
// Ids are unique in the process, so a handle kept past its engine never names a tween of the next one.
std::uint64_t g_nextTweenId = 1;
// Sums of float frame steps fall a hair short of round durations (50 x 0.02f < 1); the engine's clocks
// forgive the same amount.
constexpr double kTimeEpsilon = 1e-6;

bool targetActive(const TweenRecord& r) {
  if (r.targetComponent) return r.targetComponent->isActiveAndEnabled();
  if (r.targetObject) return r.targetObject->activeInHierarchy();
  return true;
}
}  // namespace

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

TweenHandle TweenSystem::add(Object* target, float duration, std::unique_ptr<TweenTrack> track) {
  auto rec = std::make_unique<TweenRecord>();
  TweenRecord& r = *rec;
  r.id = g_nextTweenId++;
  if (target) {
    r.targetId = target->instanceId();
    r.target = Handle<Object>(target);
    r.targetObject = dynamic_cast<GameObject*>(target);
    r.targetComponent = dynamic_cast<Component*>(target);
  }
  if (!(duration >= 0.0f) || !std::isfinite(duration)) {
    Log::warning("tween: duration " + MathUtil::formatShortest(duration) +
                 " s is not usable; it runs for 0 s");
    duration = 0.0f;
  }
  r.duration = duration;
  r.track = std::move(track);
  if (Engine::exists()) {
    Engine& e = Engine::current();
    r.bornInFrame = e.inFrame();
    r.bornFrame = e.clock().frameCount;
  }
  byId_.emplace(r.id, &r);
  records_.push_back(std::move(rec));
  return TweenHandle(r.id);
}

TweenRecord* TweenSystem::find(std::uint64_t id) {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

void TweenSystem::kill(TweenRecord& r) {
  if (r.dead) return;
  // Callbacks stay in place until compaction: one of them may be the caller.
  r.dead = true;
  byId_.erase(r.id);
  ++deadCount_;
}

void TweenSystem::cancel(std::uint64_t id) {
  if (TweenRecord* r = find(id)) kill(*r);
}

void TweenSystem::cancelTarget(const Object* target) {
  forEachOf(target, [this](TweenRecord& r) { kill(r); });
}

void TweenSystem::cancelAll() {
  for (std::size_t i = 0; i < records_.size(); ++i) kill(*records_[i]);
}

bool TweenSystem::isTweening(const Object* target) const {
  if (!target) return false;
  const std::uint64_t key = target->instanceId();
  for (const auto& r : records_)
    if (!r->dead && r->targetId == key) return true;
  return false;
}

void TweenSystem::setTargetPaused(const Object* target, bool paused) {
  forEachOf(target, [paused](TweenRecord& r) { r.paused = paused; });
}

void TweenSystem::onAfterRoutines() {
  const Clock& c = Engine::current().clock();
  // Tweens added by callbacks during this walk sit past n; they are new this frame and wait anyway.
  const std::size_t n = records_.size();
  for (std::size_t i = 0; i < n; ++i) {
    TweenRecord& r = *records_[i];
    if (!r.dead) advance(r, c);
  }
  compact();
}

void TweenSystem::advance(TweenRecord& r, const Clock& c) {
  if (r.targetId != 0) {
    Object* o = r.target.peek();
    // From the moment destruction is requested the target is gone for the game, though still in memory.
    if (!o || o->isDestroyRequested() ||
        (r.targetComponent && r.targetComponent->gameObject()->isDestroyRequested())) {
      kill(r);
      return;
    }
  }
  if (r.paused) return;
  if (r.bornInFrame && r.bornFrame == c.frameCount) return;
  if (r.pauseWhileInactive && !targetActive(r)) return;

  const double dt = r.ignoreTimeScale ? c.unscaledDeltaTime : c.deltaTime;
  if (!r.started) {
    r.delayElapsed += dt;
    if (r.delayElapsed + kTimeEpsilon < r.delay) return;
    r.started = true;
    r.elapsed = std::max(0.0, r.delayElapsed - r.delay);  // the rest of the frame counts
    if (r.track) r.track->begin();
    if (r.onStart) {
      auto fn = r.onStart;
      fn();
      if (r.dead || r.paused) return;
    }
  } else {
    if (dt <= 0.0) return;  // time stands still: nothing would change
    r.elapsed += dt;
  }

  if (r.duration <= 0.0f) {
    finish(r);
    return;
  }
  if (r.elapsed + kTimeEpsilon >= r.duration) {
    const double passed = std::floor((r.elapsed + kTimeEpsilon) / r.duration);
    if (r.loops > 0 && r.cycle + passed >= r.loops) {
      finish(r);
      return;
    }
    r.cycle += static_cast<int>(passed);
    r.elapsed = std::max(0.0, r.elapsed - passed * r.duration);
  }
  write(r, static_cast<float>(r.elapsed / r.duration));
}

void TweenSystem::write(TweenRecord& r, float linear) {
  float t = std::clamp(linear, 0.0f, 1.0f);
  if (r.loopType == LoopType::PingPong && (r.cycle % 2) == 1) t = 1.0f - t;
  const float eased = evaluateEase(r.ease, t);
  const float s = r.loopType == LoopType::Incremental ? static_cast<float>(r.cycle) + eased : eased;
  if (r.track) r.track->apply(s);
  if (r.onUpdate && !r.dead) {
    // Swapped out for the call, so the callback may replace itself without destroying the running copy.
    std::function<void(float)> fn;
    fn.swap(r.onUpdate);
    fn(eased);
    if (!r.onUpdate) r.onUpdate.swap(fn);
  }
}

void TweenSystem::finish(TweenRecord& r) {
  r.cycle = r.loops > 0 ? r.loops - 1 : r.cycle;
  write(r, 1.0f);
  if (r.dead) return;  // cancelled by its own update callback: no completion
  kill(r);
  std::function<void()> fn;
  fn.swap(r.onComplete);
  if (fn) fn();
}

void TweenSystem::compact() {
  if (deadCount_ == 0) return;
  std::erase_if(records_, [](const std::unique_ptr<TweenRecord>& r) { return r->dead; });
  deadCount_ = 0;
}

}  // namespace engine
