#include "engine/core/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // Routines must not throw; a failure ends the routine and is logged, the game goes on.
  Log::error("a timed routine ended with an exception");
}

void RoutineAwait::await_suspend(Routine::HandleType h) {
  Clock& c = Engine::current().clock();
  RoutineWait& w = h.promise().wait;
  w.kind = wait.kind;
  w.frame = c.frameCount;
  w.until = wait.until;
  if (wait.kind == RoutineWait::Kind::GameSeconds) w.until += c.time;
  if (wait.kind == RoutineWait::Kind::RealSeconds) w.until += c.unscaledTime;
  // Field by field: most waits carry no condition, and moving an empty one in costs a swap each time.
  if (wait.predicate || w.predicate) w.predicate = std::move(wait.predicate);
}

RoutineAwait nextFrame() {
  return RoutineAwait{RoutineWait{RoutineWait::Kind::NextFrame, 0, 0.0, {}}};
}

RoutineAwait waitSeconds(float s) {
  return RoutineAwait{RoutineWait{RoutineWait::Kind::GameSeconds, 0, s, {}}};
}

RoutineAwait waitRealSeconds(float s) {
  return RoutineAwait{RoutineWait{RoutineWait::Kind::RealSeconds, 0, s, {}}};
}

RoutineAwait waitUntil(std::function<bool()> p) {
  return RoutineAwait{RoutineWait{RoutineWait::Kind::Until, 0, 0.0, std::move(p)}};
}

RoutineAwait waitWhile(std::function<bool()> p) {
  return waitUntil([p = std::move(p)] { return !p(); });
}

RoutineAwait waitFor(RoutineHandle other) {
  return waitUntil([other] { return !other.isRunning(); });
}

bool RoutineHandle::isRunning() const {
  return id_ != 0 && Engine::exists() && Engine::current().isRoutineRunning(id_);
}

void RoutineHandle::cancel() {
  if (id_ != 0 && Engine::exists()) Engine::current().stopRoutine(id_);
  id_ = 0;
}

}  // namespace engine
