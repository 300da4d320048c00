/*
 * Checks when tweens start, write, loop, pause and end, mostly by catching the written value in a
 * local variable and counting completions. The tests build a tween, step the engine a known number
 * of frames, and compare with values worked out from elapsed time over duration. A tween does
 * nothing until the engine steps, and one made during a frame first runs in the next. Completion
 * fires once, on the frame that reaches the end, and cancelling or destroying the target prevents
 * it. Many variables start at -1, a value these tweens do not produce, so that an unwritten one
 * can be told apart.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/tween/TweenTestUtil.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace {

using Timing = tweentest::TweenFixture;

TEST_F(Timing, ScalePanelOpensFromZeroWithOutQuad) {
  // The y scale starts at 0, so each expected height is the eased fraction times 0.8; for the
  // first frame that is (1 - 0.8 * 0.8) * 0.8 = 0.288. The odd x and z values show that scaleY
  // leaves them alone.
  t->setLocalScale({1.2f, 0.0f, 1.1f});
  int completes = 0;
  TweenHandle h = Tween::scaleY(t, 0.8f, 0.25f).setEase(Ease::OutQuad).setOnComplete([&] { ++completes; });
  // 0.8 x outQuad(0.2 k): the panel opens fast and settles.
  for (float expected : {0.288f, 0.512f, 0.672f, 0.768f}) {
    e.step(0.05f);
    EXPECT_NEAR(t->localScale().y, expected, 1e-5f);
    EXPECT_EQ(completes, 0);
  }
  e.step(0.05f);
  // The end value must be exact, so this compares without a tolerance.
  EXPECT_EQ(t->localScale().y, 0.8f);
  EXPECT_EQ(t->localScale().x, 1.2f);
  EXPECT_EQ(t->localScale().z, 1.1f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(h.isActive());
  EXPECT_FALSE(Tween::isTweening(t));

  // Setting the scale by hand after the end would be undone if the tween were still writing.
  t->setLocalScale({1.0f, 0.3f, 1.0f});
  frames(3);
  EXPECT_EQ(t->localScale().y, 0.3f) << "a finished tween writes nothing more";
  EXPECT_EQ(completes, 1);
}

TEST_F(Timing, QuadEasesAtStartHalfAndEnd) {
  struct Case {
    Ease ease;
    float atHalf;
  };
  for (Case c : {Case{Ease::Linear, 5.0f}, Case{Ease::InQuad, 2.5f}, Case{Ease::OutQuad, 7.5f},
                 Case{Ease::InOutQuad, 5.0f}}) {
    SCOPED_TRACE(easeName(c.ease));
    float v = -1.0f;
    // The 0.5 s delay takes two frames of 0.25 s and the 1 s run takes four more, so the checks
    // fall at progress 0, 0.5 and 1. These steps are exact in binary, so the delay ends precisely
    // on a frame.
    Tween::value(go, 0.0f, 10.0f, 1.0f, [&](float x) { v = x; }).setEase(c.ease).setDelay(0.5f);
    frames(2, 0.25f);
    EXPECT_EQ(v, 0.0f) << "starting just as the delay ends writes the start value";
    frames(2, 0.25f);
    EXPECT_NEAR(v, c.atHalf, 1e-5f);
    frames(2, 0.25f);
    EXPECT_EQ(v, 10.0f);
    EXPECT_FALSE(Tween::isTweening(go));
  }
}

TEST_F(Timing, LandsExactlyOnAwkwardTargets) {
  // from + (to - from) * 1 misses these by an ulp; a UI comparing against the target must see it equal.
  struct Case {
    float from, to;
  };
  // The cases go up and down and include a negative start, since rounding differs with the
  // direction and size of the change.
  for (Case c : {Case{-5.3f, 12.9f}, Case{0.7f, 0.1f}, Case{100.1f, 0.3f}}) {
    float v = 0.0f;
    Vec3 s;
    Color col;
    Tween::value(go, c.from, c.to, 0.3f, [&](float x) { v = x; }).setEase(Ease::OutBack);
    Tween::value(go, Vec3(c.from), Vec3(c.to), 0.3f, [&](const Vec3& x) { s = x; });
    // Swapping the two values between channels makes some channels rise while others fall within
    // one tween.
    Tween::value(go, Color{c.from, c.to, c.from, c.to}, Color{c.to, c.from, c.to, c.from}, 0.3f,
                 [&](const Color& x) { col = x; });
    // Seven frames are 0.35 s, so the 0.3 s tweens have certainly ended despite rounding in the
    // summed time.
    frames(7);
    EXPECT_EQ(v, c.to);
    EXPECT_EQ(s, Vec3(c.to));
    EXPECT_EQ(col, (Color{c.to, c.from, c.to, c.from}));
  }
}

TEST_F(Timing, DelayedTweenStartsFromTheValueAtItsStartAndKeepsTheRestOfTheFrame) {
  t->setLocalScale(Vec3(1.0f));
  Strings journal;
  Tween::scaleX(t, 2.0f, 1.0f)
      .setDelay(0.25f)
      .setOnStart([&] { journal.push_back("start"); })
      .setOnUpdate([&](float) { journal.push_back("update"); })
      .setOnComplete([&] { journal.push_back("complete"); });
  frames(2, 0.1f);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(t->localScale().x, 1.0f);
  t->setLocalScale({1.5f, 1.0f, 1.0f});  // another animation moved it meanwhile
  e.step(0.1f);                          // 0.3 s: the tween has run for 0.05 s
  EXPECT_EQ(journal, (Strings{"start", "update"}));
  // The start value is read when the delay ends, not when the tween is made: 1.5 + 0.05 * (2 -
  // 1.5) = 1.525. Reading it early would give 1.05.
  EXPECT_NEAR(t->localScale().x, 1.525f, 1e-5f);
  frames(9, 0.1f);
  EXPECT_NEAR(t->localScale().x, 1.975f, 1e-5f);
  e.step(0.1f);
  EXPECT_EQ(t->localScale().x, 2.0f);
  // One start, eleven updates and one completion. The updates are one on the starting frame, nine
  // up to 0.95 s, and one on the frame that passes the end.
  ASSERT_EQ(journal.size(), 13u);
  EXPECT_EQ(journal.front(), "start");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "update"), 11);
  EXPECT_EQ(journal.back(), "complete");
  frames(3, 0.1f);
  EXPECT_EQ(journal.size(), 13u) << "completion fires once";
}

TEST_F(Timing, LoopsRestartIncrementOrPingPong) {
  struct Case {
    LoopType type;
    int count;
    float intoSecondCycle;  // a quarter into cycle two
    float final;
  };
  // PingPong ends where its last cycle ends: an even count finishes back at 0, an odd one at 1.
  // Incremental adds 1 per cycle and so ends on 3.
  const Case cases[] = {{LoopType::Restart, 3, 0.25f, 1.0f},
                        {LoopType::Incremental, 3, 1.25f, 3.0f},
                        {LoopType::PingPong, 2, 0.75f, 0.0f},
                        {LoopType::PingPong, 3, 0.75f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "loop type " << static_cast<int>(c.type) << " x" << c.count);
    float v = -1.0f;
    int completes = 0;
    Tween::value(go, 0.0f, 1.0f, 0.2f, [&](float x) { v = x; }).setLoops(c.count, c.type).setOnComplete([&] {
      ++completes;
    });
    frames(5);  // 0.25 s
    EXPECT_NEAR(v, c.intoSecondCycle, 1e-5f);
    // Five frames have already run and a cycle takes four, so this brings the total to count * 4 -
    // 1. For three cycles that is 5 + 6 = 11 of 12 frames.
    frames(c.count * 4 - 6);  // a frame short of count cycles of 0.2 s
    EXPECT_EQ(completes, 0);
    e.step(0.05f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(v, c.final);
    // Further frames must neither complete again nor move the value off its end.
    frames(4);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(v, c.final);
  }
}

TEST_F(Timing, EndlessLoopsNeverComplete) {
  float v = -1.0f;
  int completes = 0;
  TweenHandle h = Tween::value(go, 0.0f, 1.0f, 0.2f, [&](float x) { v = x; })
                      .setLoops(-1, LoopType::Incremental)
                      .setOnComplete([&] { ++completes; });
  frames(41);  // 2.05 s: ten cycles and a quarter
  EXPECT_NEAR(v, 10.25f, 1e-4f);
  EXPECT_TRUE(h.isActive());
  EXPECT_EQ(completes, 0);
  h.cancel();
  frames(2);
  EXPECT_EQ(completes, 0);
  // Cancelling leaves the last written value in place; it neither jumps to an end nor goes back to
  // the start.
  EXPECT_NEAR(v, 10.25f, 1e-4f);
}

TEST_F(Timing, CancelByTargetStopsOnlyThatTargetsTweensWithoutCompletion) {
  GameObject* other = GameObject::create("other");
  int mineDone = 0, otherDone = 0;
  float v = 0.0f;
  Tween::scaleX(t, 3.0f, 0.5f).setOnComplete([&] { ++mineDone; });
  Tween::value(go, 0.0f, 1.0f, 0.5f, [&](float x) { v = x; }).setOnComplete([&] { ++mineDone; });
  Tween::scaleX(other->transform(), 3.0f, 0.5f).setOnComplete([&] { ++otherDone; });
  frames(2);
  const float xAtCancel = t->localScale().x;
  const float vAtCancel = v;
  Tween::cancel(t);  // the transform stands for its object, so the value tween owned by go stops too
  EXPECT_FALSE(Tween::isTweening(go));
  // The other object's tween is the control: it has to survive the cancel and finish normally.
  EXPECT_TRUE(Tween::isTweening(other));
  frames(20);
  EXPECT_EQ(t->localScale().x, xAtCancel);
  EXPECT_EQ(v, vAtCancel);
  EXPECT_EQ(mineDone, 0);
  EXPECT_EQ(otherDone, 1);
  EXPECT_EQ(other->transform()->localScale().x, 3.0f);
}

// Callbacks may change the set of tweens while the engine is going through it. Here one completion
// cancels its own finished tween, cancels another that is still running, and adds a new one.
TEST_F(Timing, CompletionMayStartAndCancelTweens) {
  GameObject* b = GameObject::create("bystander");
  Strings journal;
  float second = -1.0f;
  TweenHandle bystander =
      Tween::scaleX(b->transform(), 5.0f, 1.0f).setOnComplete([&] { journal.push_back("bystander done"); });
  TweenHandle first = Tween::value(go, 0.0f, 1.0f, 0.1f, [](float) {});
  first.setOnComplete([&] {
    journal.push_back("first done");
    first.cancel();  // already over: nothing happens
    bystander.cancel();
    Tween::value(go, 10.0f, 20.0f, 0.1f, [&](float x) { second = x; }).setOnComplete([&] {
      journal.push_back("second done");
    });
  });
  frames(2);
  EXPECT_EQ(journal, (Strings{"first done"}));
  // The setter has not been called at all, not even with the start value 10.
  EXPECT_EQ(second, -1.0f) << "a tween made during a frame starts in the next";
  e.step(0.05f);
  EXPECT_NEAR(second, 15.0f, 1e-4f);
  e.step(0.05f);
  EXPECT_EQ(second, 20.0f);
  // Thirty frames are 1.5 s, longer than the bystander's 1 s, so it would have reported by now had
  // the cancel failed.
  frames(30);
  EXPECT_EQ(journal, (Strings{"first done", "second done"}));
  EXPECT_EQ(Tween::count(), 0u);
}

// The cancel comes from inside the setter of a running tween, so the engine must cope with the
// current tween ending under it.
TEST_F(Timing, CancelAllFromAnUpdateStopsEveryTween) {
  int completes = 0, updates = 0;
  Tween::value(go, 0.0f, 1.0f, 0.5f, [](float) {}).setOnComplete([&] { ++completes; });
  Tween::value(nullptr, 0.0f, 1.0f, 0.5f, [&](float x) {
    ++updates;
    if (x > 0.25f) Tween::cancelAll();
  }).setOnComplete([&] { ++completes; });
  frames(20);
  // The value rises by 0.1 a frame, so 0.3 on the third frame is the first to pass 0.25, and no
  // update may follow.
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(Tween::count(), 0u);
}

TEST_F(Timing, PauseHoldsAndResumeContinuesWhereItStopped) {
  float v = 0.0f;
  int completes = 0;
  TweenHandle h =
      Tween::value(go, 0.0f, 1.0f, 0.5f, [&](float x) { v = x; }).setOnComplete([&] { ++completes; });
  frames(2);
  EXPECT_NEAR(v, 0.2f, 1e-5f);
  h.pause();
  EXPECT_TRUE(h.isPaused());
  // Paused time must not be made up later. Two frames before and five after the pause give 7 * 0.1
  // = 0.7, although seventeen have passed.
  frames(10);
  EXPECT_NEAR(v, 0.2f, 1e-5f);
  EXPECT_TRUE(h.isActive());
  h.resume();
  frames(5);
  EXPECT_NEAR(v, 0.7f, 1e-5f);
  frames(3);
  EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(completes, 1);

  // By target: every tween of the object holds, then all go on.
  Tween::value(go, 0.0f, 1.0f, 0.5f, [&](float x) { v = x; });
  Tween::scaleX(t, 2.0f, 0.5f);
  e.step(0.05f);
  Tween::pause(go);
  frames(4);
  EXPECT_NEAR(v, 0.1f, 1e-5f);
  EXPECT_NEAR(t->localScale().x, 1.1f, 1e-5f);
  // Pausing went by the object and resuming goes by its transform; both must reach the same two
  // tweens, the value tween and the scale tween.
  Tween::resume(t);
  e.step(0.05f);
  EXPECT_NEAR(v, 0.2f, 1e-5f);
  EXPECT_NEAR(t->localScale().x, 1.2f, 1e-5f);
}

TEST_F(Timing, TimeScaleZeroFreezesGameTimeButNotRealTime) {
  float game = -1.0f, real = -1.0f;
  Tween::value(go, 0.0f, 1.0f, 0.5f, [&](float x) { game = x; });
  Tween::value(go, 0.0f, 1.0f, 0.5f, [&](float x) { real = x; }).setIgnoreTimeScale();
  Time::setTimeScale(0.0f);
  frames(5, 0.1f);
  // The game tween has started and written its start value, but with no game time passing it stays
  // there.
  EXPECT_EQ(game, 0.0f);
  EXPECT_EQ(real, 1.0f);
  Time::setTimeScale(0.5f);
  frames(2, 0.1f);
  // Two frames of 0.1 s at half speed are 0.1 s of game time, a fifth of the 0.5 s duration.
  EXPECT_NEAR(game, 0.2f, 1e-5f);
}

TEST_F(Timing, RealTimeIsNotCutByTheLongFrameLimit) {
  float game = -1.0f, real = -1.0f;
  // With a range of 0 to 1 over 1 s, the value equals the seconds elapsed on the tween's clock.
  Tween::value(go, 0.0f, 1.0f, 1.0f, [&](float x) { game = x; });
  Tween::value(go, 0.0f, 1.0f, 1.0f, [&](float x) { real = x; }).setIgnoreTimeScale();
  e.step(0.5f);  // a hitch: game time advances by the engine's maximum step only
  EXPECT_NEAR(game, e.clock().maximumDeltaTime, 1e-5f);
  EXPECT_NEAR(real, 0.5f, 1e-5f);
}

// A component with one plain field to animate through a getter and setter, which also serves as a
// tween target that can be disabled or destroyed apart from its object.
class Fader : public Component {
 public:
  float alpha = 1.0f;
};

TEST_F(Timing, DestroyedTargetStopsSilently) {
  Fader* f = go->addComponent<Fader>();
  int writes = 0, completes = 0;
  Tween::to(
      f, [f] { return f->alpha; },
      [f, &writes](float a) {
        // The counter lives outside the component, so it can still be read once the component is
        // gone. The callbacks hold a bare pointer to the component, so a write after its
        // destruction must not happen.
        f->alpha = a;
        ++writes;
      },
      0.0f, 1.0f)
      .setOnComplete([&] { ++completes; });
  Tween::scaleX(t, 4.0f, 1.0f).setOnComplete([&] { ++completes; });
  frames(2);
  EXPECT_EQ(writes, 2);
  EXPECT_NEAR(f->alpha, 0.9f, 1e-5f);
  // Destroying the object must end both the tween on its component and the one on its transform,
  // neither of them with a completion.
  e.destroy(go);
  frames(30);
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(Tween::count(), 0u);
}

TEST_F(Timing, DestroyedComponentStopsItsTweensOnly) {
  Fader* f = go->addComponent<Fader>();
  Tween::to(
      f, [f] { return f->alpha; }, [f](float a) { f->alpha = a; }, 0.0f, 1.0f);
  Tween::scaleX(t, 2.0f, 0.5f);
  e.step(0.05f);
  // Only the component goes, so the scale tween must run on to its end. The tween count then shows
  // that the component's tween did not linger.
  e.destroy(f);
  frames(12);
  EXPECT_FALSE(Tween::isTweening(go));
  EXPECT_EQ(t->localScale().x, 2.0f) << "the object's own tween ran on";
  EXPECT_EQ(Tween::count(), 0u);
}

// Starts a tween from within update, so that its creation falls in the middle of a frame, and
// records the game time at which it completes.
class Starter : public Component {
 public:
  float v = -1.0f;
  float doneAt = -1.0f;
  bool made = false;
  void update() override {
    // Update runs each frame, so without this guard every frame would start another tween.
    if (made) return;
    made = true;
    Tween::value(this, 0.0f, 1.0f, 0.1f, [this](float x) { v = x; }).setOnComplete([this] {
      doneAt = Time::time();
    });
  }
};

TEST_F(Timing, TweenMadeDuringAFrameCountsFromThatFramesTime) {
  Starter* s = go->addComponent<Starter>();
  e.step(0.05f);  // made in update, at game time 0.05
  EXPECT_EQ(s->v, -1.0f);
  // The tween counts from 0.05 s, the time of the frame that made it. This step brings it to 0.05
  // of its 0.1 s, and the next one completes it at 0.15 s.
  e.step(0.05f);
  EXPECT_NEAR(s->v, 0.5f, 1e-5f);
  e.step(0.05f);
  EXPECT_EQ(s->v, 1.0f);
  EXPECT_NEAR(s->doneAt, 0.15f, 1e-6f) << "as a routine waiting 0.1 s from the same frame would";
}

// Deactivating the object holds both tweens, while disabling the component holds only the one that
// targets it.
TEST_F(Timing, PauseWhileInactiveFollowsTheObjectAndTheComponent) {
  float v = 0.0f, w = 0.0f;
  Fader* f = go->addComponent<Fader>();
  Tween::value(go, 0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).setPauseWhileInactive();
  Tween::value(f, 0.0f, 1.0f, 1.0f, [&](float x) { w = x; }).setPauseWhileInactive();
  frames(2);
  go->setActive(false);
  frames(4);
  EXPECT_NEAR(v, 0.1f, 1e-5f);
  EXPECT_NEAR(w, 0.1f, 1e-5f);
  go->setActive(true);
  f->setEnabled(false);
  frames(2);
  // Tween v has run four frames in all, two before the object was deactivated and two after, while
  // w has stayed at its first two.
  EXPECT_NEAR(v, 0.2f, 1e-5f);
  EXPECT_NEAR(w, 0.1f, 1e-5f);
}

TEST_F(Timing, DelayedCallRunsOnceOnItsClock) {
  int game = 0, real = 0;
  Tween::delayedCall(go, 0.3f, [&] { ++game; });
  Tween::delayedCall(nullptr, 0.3f, [&] { ++real; }).setIgnoreTimeScale();
  GameObject* dropped = GameObject::create("dropped");
  // This call shares the game counter, so if the cancel failed the counter would already rise in
  // the 0.2 s check below.
  Tween::delayedCall(dropped, 0.1f, [&] { ++game; });
  Tween::cancel(dropped);
  Time::setTimeScale(0.0f);
  // 0.6 s of real time passes and no game time, so only the call on the real clock is due.
  frames(6, 0.1f);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  Time::setTimeScale(1.0f);
  frames(2, 0.1f);
  EXPECT_EQ(game, 0);
  // This third frame brings game time to 0.3 s, counted from when the clock began to move again.
  e.step(0.1f);
  EXPECT_EQ(game, 1);
  frames(10, 0.1f);
  EXPECT_EQ(game, 1);
  EXPECT_EQ(real, 1);
}

TEST_F(Timing, BadInputIsLoggedAndHarmless) {
  EXPECT_FALSE(Tween::scaleX(nullptr, 1.0f, 1.0f).isActive());
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "scaleX on a null transform"));
  EXPECT_FALSE(Tween::value(go, 0.0f, 1.0f, 1.0f, nullptr).isActive());
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "without a setter"));

  float v = -1.0f;
  int completes = 0;
  // A negative duration acts like zero: the next step writes the end value and completes.
  Tween::value(go, 0.0f, 1.0f, -2.0f, [&](float x) { v = x; }).setOnComplete([&] { ++completes; });
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "duration -2 s"));
  e.step(0.05f);
  EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(completes, 1);

  Tween::value(go, 0.0f, 1.0f, 0.1f, [&](float x) { v = x; }).setLoops(0).setDelay(-1.0f).setOnComplete([&] {
    ++completes;
  });
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "loop count 0"));
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "delay -1 s"));
  frames(2);
  EXPECT_EQ(completes, 2) << "plays once, at once";

  // Endless loops of zero length could never use up a frame's time, so the request is refused with
  // a warning and the tween completes once.
  Tween::value(go, 0.0f, 1.0f, 0.0f, [](float) {}).setLoops(-1).setOnComplete([&] { ++completes; });
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "cannot loop forever"));
  e.step(0.05f);
  EXPECT_EQ(completes, 3);

  // An empty or finished handle takes every call quietly.
  TweenHandle none;
  none.setEase(Ease::OutBack).setDelay(1.0f).setLoops(2).setOnComplete([&] { ++completes; });
  none.pause();
  none.resume();
  none.cancel();
  EXPECT_FALSE(none.isActive());
  EXPECT_FALSE(none.isPaused());
}

// A plain test without the fixture, because the engine has to be destroyed while the handle lives
// on.
TEST(TweenLifetime, HandleOutlivesItsEngine) {
  Log::setConsole(false);
  TweenHandle h;
  {
    Engine e;
    h = Tween::scaleX(GameObject::create("g")->transform(), 2.0f, 1.0f);
    EXPECT_TRUE(h.isActive());
  }
  EXPECT_FALSE(h.isActive());
  h.pause();
  h.cancel();
  // Clearing the log makes sure the error found below comes from the next call.
  Log::clear();
  EXPECT_FALSE(Tween::value(nullptr, 0.0f, 1.0f, 1.0f, [](float) {}).isActive());
  EXPECT_TRUE(Log::contains(LogLevel::Error, "no engine is running"));
  {
    Engine e2;
    // A new tween in a second engine must not make the old handle look active again.
    TweenHandle fresh = Tween::value(nullptr, 0.0f, 1.0f, 1.0f, [](float) {});
    EXPECT_TRUE(fresh.isActive());
    EXPECT_FALSE(h.isActive()) << "an old handle never names a tween of a later engine";
  }
}

}  // namespace
