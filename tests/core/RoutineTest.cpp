/*
 * Drives coroutines, delayed calls and seeded random numbers, mostly by stepping an Engine in
 * fixed 0.02 s frames and checking what has happened so far. Stepper's coroutines write to its log
 * as they advance, so the log's order and last entry show how far a routine got, while a
 * RoutineHandle tells whether it still runs. The routine tests share a fixture with one engine and
 * one Stepper; the delayed-call test builds its own engine, and the random test uses none.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "tests/core/CoreTestUtil.h"

using namespace engine;

namespace {

class Stepper : public Component {
 public:
  std::vector<std::string> log;
  RoutineHandle current;
  Routine steps(float seconds) {
    log.push_back("first");
    co_await nextFrame();
    log.push_back("after frame");
    co_await waitSeconds(seconds);
    log.push_back("after seconds");
  }
  Routine real(float seconds) {
    co_await waitRealSeconds(seconds);
    log.push_back("real done");
  }
  // The flag is read through the pointer on later frames, so the bool must outlive the routine or
  // the routine must be cancelled first.
  Routine until(const bool* flag) {
    co_await waitUntil([flag] { return *flag; });
    log.push_back("condition met");
  }
};

class Routines : public ::testing::Test {
 protected:
  enginetest::QuietLog quiet;
  Engine e;
  // Members initialise in declaration order, so the engine above exists before this object is
  // created.
  Stepper* s = GameObject::create("s")->addComponent<Stepper>();
};

TEST_F(Routines, FirstStepRunsAtOnceThenWaits) {
  s->current = s->startRoutine(s->steps(1.0f));
  EXPECT_EQ(s->log, (std::vector<std::string>{"first"}));
  EXPECT_TRUE(s->current.isRunning());
  e.step(0.02f);
  EXPECT_EQ(s->log.back(), "after frame");
  // The one-second wait begins in the first step, so it needs 50 more: 49 * 0.02 = 0.98 s is
  // short, and the next step reaches 1.0 s.
  for (int i = 0; i < 49; ++i) e.step(0.02f);
  EXPECT_EQ(s->log.back(), "after frame") << "49 frames of 0.02 s are not yet a second";
  e.step(0.02f);
  EXPECT_EQ(s->log.back(), "after seconds");
  EXPECT_FALSE(s->current.isRunning());
}

TEST_F(Routines, GameSecondsHaltAtTimeScaleZeroRealSecondsDoNot) {
  s->startRoutine(s->steps(0.1f));
  s->startRoutine(s->real(0.1f));
  e.step(0.02f);
  e.clock().timeScale = 0.0f;
  // Twenty frames are 0.4 s of real time, well past the 0.1 s real wait, while the game-time wait
  // gains nothing.
  for (int i = 0; i < 20; ++i) e.step(0.02f);
  EXPECT_EQ(s->log, (std::vector<std::string>{"first", "after frame", "real done"}));
  e.clock().timeScale = 1.0f;
  // Six frames give 0.12 s of game time, enough to finish the 0.1 s wait that was held.
  for (int i = 0; i < 6; ++i) e.step(0.02f);
  EXPECT_EQ(s->log.back(), "after seconds");
}

TEST_F(Routines, StopsWithoutRemainingStepsWhenOwnerDisabledOrDestroyed) {
  struct Case {
    const char* what;
    std::function<void(Stepper*)> act;
  };
  for (const Case& c : {Case{"disable", [](Stepper* st) { st->setEnabled(false); }},
                        Case{"deactivate", [](Stepper* st) { st->gameObject()->setActive(false); }},
                        Case{"destroy", [](Stepper* st) { Engine::current().destroy(st->gameObject()); }}}) {
    Stepper* st = GameObject::create(c.what)->addComponent<Stepper>();
    // With a zero wait, two frames would carry this routine to its end, so a log still holding
    // only "first" proves that it was stopped.
    RoutineHandle h = st->startRoutine(st->steps(0.0f));
    c.act(st);
    e.step(0.02f);
    e.step(0.02f);
    EXPECT_FALSE(h.isRunning()) << c.what;
    // A destroyed Stepper must not be read again, so that case is checked through the handle
    // alone.
    if (c.act && std::string(c.what) != "destroy") {
      EXPECT_EQ(st->log, (std::vector<std::string>{"first"})) << c.what;
      st->gameObject()->setActive(true);
      st->setEnabled(true);
      e.step(0.02f);
      EXPECT_EQ(st->log, (std::vector<std::string>{"first"})) << c.what << ": re-enabling does not resume";
    }
  }
}

TEST_F(Routines, CancelByHandleStopsOnlyThatRoutine) {
  bool flag = false;
  RoutineHandle a = s->startRoutine(s->until(&flag));
  RoutineHandle b = s->startRoutine(s->steps(0.0f));
  s->stopRoutine(a);
  EXPECT_FALSE(a.isRunning());
  // Raised only after the cancel: a routine that was still waiting would now log its line.
  flag = true;
  e.step(0.02f);
  e.step(0.02f);
  EXPECT_EQ(std::count(s->log.begin(), s->log.end(), "condition met"), 0);
  EXPECT_EQ(s->log.back(), "after seconds");
  EXPECT_FALSE(b.isRunning());
  RoutineHandle none;
  none.cancel();  // a default handle does nothing
}

TEST_F(Routines, WaitUntilChecksEachFrame) {
  bool flag = false;
  s->startRoutine(s->until(&flag));
  e.step(0.02f);
  EXPECT_TRUE(s->log.empty());
  flag = true;
  e.step(0.02f);
  EXPECT_EQ(s->log, (std::vector<std::string>{"condition met"}));
}

TEST_F(Routines, RoutineMayDestroyItsOwnObject) {
  struct SelfDestruct : Component {
    int steps = 0;
    Routine run() {
      ++steps;
      co_await nextFrame();
      // The owner goes away while its own coroutine is executing, so nothing after this call may
      // touch a member.
      Engine::current().destroyImmediate(gameObject());
    }
  };
  auto* c = GameObject::create("x")->addComponent<SelfDestruct>();
  RoutineHandle h = c->startRoutine(c->run());
  e.step(0.02f);
  e.step(0.02f);
  EXPECT_FALSE(h.isRunning());
  EXPECT_EQ(GameObject::find("x"), nullptr);
}

TEST(DelayedCalls, ByNameWithCancelRepeatAndUnknownNames) {
  enginetest::QuietLog quiet;
  Engine e;
  struct Menu : Component {
    int done = 0, ticks = 0;
    void awake() override {
      registerMethod("gameDone", [this] { ++done; });
    }
  };
  auto* m = GameObject::create("menu")->addComponent<Menu>();
  m->invoke("gameDone", 0.1f);
  m->invoke("gameDone", 0.1f);
  // Drops both pending calls of that name; had one survived, done would end at 2 instead of 1.
  m->cancelInvoke("gameDone");
  EXPECT_FALSE(m->isInvoking("gameDone"));
  m->invoke("gameDone", 0.1f);
  // The action is passed in directly, so "tick" is never registered as a method.
  m->invokeRepeating("tick", 0.0f, 0.05f, [m] { ++m->ticks; });
  m->invoke("missing", 0.0f);
  for (int i = 0; i < 10; ++i) e.step(0.02f);  // 0.2 s
  EXPECT_EQ(m->done, 1);
  EXPECT_EQ(m->ticks, 5) << "at 0, 0.05, 0.1, 0.15 and 0.2 s";
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "missing"));
  e.clock().timeScale = 0.0f;
  for (int i = 0; i < 10; ++i) e.step(0.02f);
  EXPECT_EQ(m->ticks, 5) << "delayed calls run on game time";
  // The repeating action captures m as a raw pointer, so it must not fire during the frames that
  // follow.
  e.destroy(m->gameObject());
  e.clock().timeScale = 1.0f;
  for (int i = 0; i < 10; ++i) e.step(0.02f);
  EXPECT_EQ(e.objectCount(), 0u);
}

TEST(RandomSource, SeededDrawsRepeatAndStayInRange) {
  Rng a(7), b(7);
  for (int i = 0; i < 1000; ++i) {
    int ia = a.range(0, 6);
    EXPECT_EQ(ia, b.range(0, 6));
    EXPECT_GE(ia, 0);
    EXPECT_LT(ia, 6);
    float f = a.range(-2.0f, 3.0f);
    EXPECT_EQ(f, b.range(-2.0f, 3.0f));
    EXPECT_GE(f, -2.0f);
    EXPECT_LE(f, 3.0f);
    glm::vec3 s = a.insideUnitSphere();
    // The result is discarded; the call keeps b level with a, so that the next comparison uses the
    // same point in both sequences.
    b.insideUnitSphere();
    EXPECT_LE(glm::dot(s, s), 1.0f);
    glm::vec3 o = a.onUnitSphere();
    b.onUnitSphere();
    EXPECT_NEAR(glm::length(o), 1.0f, 1e-5);
  }
  EXPECT_EQ(a.range(5, 5), 5);
  // An empty or reversed integer range returns its first argument.
  EXPECT_EQ(a.range(5, 2), 5);
  std::vector<int> v{0, 1, 2, 3, 4, 5, 6, 7}, w = v;
  Rng c(3), d(3);
  c.orderByRandomKey(v);
  d.orderByRandomKey(w);
  EXPECT_EQ(v, w);
  // Sorting back to 0..7 shows that the shuffle neither lost nor repeated an element.
  std::sort(v.begin(), v.end());
  EXPECT_EQ(v, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  Random::seed(11);
  int first = Random::fresh().range(0, 1000000);
  Random::seed(11);
  EXPECT_EQ(Random::fresh().range(0, 1000000), first) << "fresh generators follow the global seed";
}

}  // namespace
