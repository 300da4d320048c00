#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine waits for. Frame numbers and clock values are taken when it suspends.
struct RoutineWait {
  enum class Kind { NextFrame, GameSeconds, RealSeconds, Until };
  Kind kind = Kind::NextFrame;
  std::uint64_t frame = 0;  // frame in which it suspended; it never resumes in that same frame
  double until = 0.0;       // clock value for the seconds kinds
  std::function<bool()> predicate;
};

// A timed routine: a C++20 coroutine that returns Routine and suspends with
//   co_await nextFrame();  co_await waitSeconds(s);  co_await waitRealSeconds(s);  co_await waitUntil(pred);
// Hand it to Component::startRoutine, which runs its first step at once.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using HandleType = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(HandleType h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  HandleType release() { return std::exchange(h_, {}); }

 private:
  HandleType h_;
};

// Awaitable returned by the wait functions below.
struct RoutineAwait {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::HandleType h);
  void await_resume() const noexcept {}
};

RoutineAwait nextFrame();
RoutineAwait waitSeconds(float seconds);      // game time: halts while the time scale is 0
RoutineAwait waitRealSeconds(float seconds);  // real time: runs on while the game is paused
RoutineAwait waitUntil(std::function<bool()> predicate);
RoutineAwait waitWhile(std::function<bool()> predicate);

// Names one started routine. Cancelling by handle stops whichever routine it names; a default or
// finished handle does nothing.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::uint64_t id) : id_(id) {}
  std::uint64_t id() const { return id_; }
  bool isRunning() const;
  void cancel();
  explicit operator bool() const { return isRunning(); }

 private:
  std::uint64_t id_ = 0;
};

// Waits until another routine has finished (or was stopped).
RoutineAwait waitFor(RoutineHandle other);

}  // namespace engine
