/*
 * Lets a caller adjust, pause or stop a tween through its id alone. Each call looks the record up
 * again instead of keeping a pointer, so a handle can outlive its tween: the lookup then gives
 * null and the call changes nothing. Setters return the handle itself, so a chain also works on an
 * inactive one.
 */
#include "engine/tween/TweenHandle.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

// Id 0 is the default handle and names no tween. The pointer is meant for immediate use and is not
// stored.
TweenRecord* TweenHandle::record() const {
  if (id_ == 0 || !Engine::exists()) return nullptr;
  TweenSystem* s = Engine::current().findSystem<TweenSystem>();
  return s ? s->find(id_) : nullptr;
}

bool TweenHandle::isActive() const {
  return record() != nullptr;
}

TweenHandle& TweenHandle::setEase(Ease ease) {
  if (TweenRecord* r = record()) r->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
  TweenRecord* r = record();
  if (!r) return *this;
  // The negated comparison catches NaN along with negative values.
  if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
    Log::warning("tween: delay " + MathUtil::formatShortest(seconds) + " s is not usable; it starts at once");
    seconds = 0.0f;
  }
  if (!r->started) r->delay = seconds;
  return *this;
}

TweenHandle& TweenHandle::setLoops(int count, LoopType type) {
  TweenRecord* r = record();
  if (!r) return *this;
  if (count == 0 || count < -1) {
    Log::warning("tween: loop count " + std::to_string(count) +
                 " is not usable (-1 or at least 1); it plays once");
    count = 1;
  }
  // Comes after the count check, which turns bad counts into 1, so -1 here was asked for. An
  // endless tween of 0 s would have no cycle length to advance by.
  if (count == -1 && r->duration <= 0.0f) {
    Log::warning("tween: a tween of 0 s cannot loop forever; it plays once");
    count = 1;
  }
  r->loops = count;
  r->loopType = type;
  return *this;
}

TweenHandle& TweenHandle::setOnStart(std::function<void()> fn) {
  if (TweenRecord* r = record()) r->onStart = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::setOnUpdate(std::function<void(float)> fn) {
  if (TweenRecord* r = record()) r->onUpdate = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::setOnComplete(std::function<void()> fn) {
  if (TweenRecord* r = record()) r->onComplete = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::setIgnoreTimeScale(bool on) {
  if (TweenRecord* r = record()) r->ignoreTimeScale = on;
  return *this;
}

TweenHandle& TweenHandle::setPauseWhileInactive(bool on) {
  if (TweenRecord* r = record()) r->pauseWhileInactive = on;
  return *this;
}

void TweenHandle::pause() {
  if (TweenRecord* r = record()) r->paused = true;
}

void TweenHandle::resume() {
  if (TweenRecord* r = record()) r->paused = false;
}

bool TweenHandle::isPaused() const {
  TweenRecord* r = record();
  return r && r->paused;
}

// Goes to the system by id, because removing a tween is the system's job and not a change to a
// record field.
void TweenHandle::cancel() {
  if (id_ == 0 || !Engine::exists()) return;
  if (TweenSystem* s = Engine::current().findSystem<TweenSystem>()) s->cancel(id_);
}

}  // namespace engine
