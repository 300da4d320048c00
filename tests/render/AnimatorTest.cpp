/*
 * Tests animation from definition to transform. An AnimatorController holds states, parameters and
 * transitions; an Animator plays it on a GameObject, and the library finds controllers by name.
 * Setting a parameter changes nothing by itself: the next step takes the transition, later steps
 * move the state's time on, and the curves of its tracks are written to the transform. One
 * controller can serve several animators, since time and parameters belong to the Animator. A step
 * lasts 0.02 s.
 */
#include "engine/render/Animator.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/AnimatorControllerLibrary.h"
#include "tests/render/RenderTestUtil.h"

using namespace engine;
using rendertest::expectNear;

namespace {

// Idle loops; the trigger "Eat" plays a 0.3 s scale pulse once and returns to Idle.
std::shared_ptr<AnimatorController> snakeHead() {
  auto c = std::make_shared<AnimatorController>("SnakeHead");
  c->addTrigger("Eat");
  c->addState("Idle", 1.0f, true);
  AnimatorState& eat = c->addState("Eat", 0.3f, false);
  // Rises from 1 to 1.2 at the middle, 0.15 s, and is back at 1 when the state ends, so leaving it
  // causes no jump in size.
  eat.tracks.push_back({AnimatedProperty::Scale, AnimationCurve::pulse(0.3f, 1.0f, 1.2f)});
  c->addTransition({"Idle", "Eat", {{"Eat"}}});
  // Has no condition, just an exit time of 1.0 in normalized time, that is after the full 0.3 s.
  c->addTransition({"Eat", "Idle", {}, true, 1.0f});
  return c;
}

class AnimatorTest : public rendertest::EngineTest {
 protected:
  // The scale is the object's own size, which a relative track multiplies.
  Animator* make(std::shared_ptr<const AnimatorController> c, const Vec3& scale = Vec3(1.0f)) {
    GameObject* g = GameObject::create("head");
    g->transform()->setLocalScale(scale);
    return g->addComponent<Animator>(std::move(c));
  }
};

TEST_F(AnimatorTest, TriggerPlaysTheStateOnceThenReturnsToIdle) {
  Animator* a = make(snakeHead(), Vec3(2.0f));
  EXPECT_EQ(a->currentStateName(), "Idle");
  steps(10);
  EXPECT_TRUE(a->isInState("Idle"));
  // Idle has no tracks, so the scale must be untouched to the last bit.
  expectNear(a->transform()->localScale(), Vec3(2.0f), 0.0f);

  a->setTrigger("Eat");
  e.step(0.02f);
  EXPECT_TRUE(a->isInState("Eat"));
  EXPECT_FALSE(a->getTrigger("Eat"));  // consumed by the transition
  steps(7);                            // 0.14 s into the pulse
  // The peak is at 0.15 s, so 0.14 s is close enough to it: 2.0 times 1.2 is 2.4.
  EXPECT_NEAR(a->transform()->localScale().x, 2.0f * 1.2f, 0.01f);
  steps(7);
  // Fourteen steps after entering are 0.28 s, just short of the end; the next two pass 0.3 s.
  EXPECT_TRUE(a->isInState("Eat"));
  steps(2);
  EXPECT_TRUE(a->isInState("Idle"));
  expectNear(a->transform()->localScale(), Vec3(2.0f), 1e-5f);
  steps(50);
  EXPECT_TRUE(a->isInState("Idle"));  // once only
}

TEST_F(AnimatorTest, PendingTriggerWaitsForIdleUnlessReset) {
  Animator* a = make(snakeHead());
  a->setTrigger("Eat");
  e.step(0.02f);
  a->setTrigger("Eat");  // while eating: Eat has no transition that takes it
  steps(5);
  EXPECT_TRUE(a->getTrigger("Eat"));
  // Seventeen steps after entering Eat: the pulse takes 15, or 16 with rounding, to reach Idle,
  // and the step after that takes the waiting trigger.
  steps(12);  // back in Idle, and straight into Eat again
  EXPECT_TRUE(a->isInState("Eat"));
  EXPECT_FALSE(a->getTrigger("Eat"));

  steps(20);
  ASSERT_TRUE(a->isInState("Idle"));
  // play() enters the state without a transition, so it uses up no trigger. The one set next is
  // withdrawn before a step sees it; otherwise a second pulse would follow.
  a->play("Eat");
  a->setTrigger("Eat");
  a->resetTrigger("Eat");
  steps(20);
  EXPECT_TRUE(a->isInState("Idle"));
}

TEST_F(AnimatorTest, RelativeTracksRideOnGameCodeChanges) {
  Animator* a = make(snakeHead());
  a->setTrigger("Eat");
  steps(5);
  // The snake grows while the pulse plays; the pulse must not undo the growth.
  Transform* t = a->transform();
  // The scale read here already contains the pulse's factor. It ends at 1.5 only if the animator
  // takes out its own factor before applying the next one; writing back a remembered start value
  // would end at 1.0.
  t->setLocalScale(t->localScale() * 1.5f);
  steps(20);
  ASSERT_TRUE(a->isInState("Idle"));
  expectNear(t->localScale(), Vec3(1.5f), 1e-4f);
}

TEST_F(AnimatorTest, PlayRestartsAStateFromTheGivenTime) {
  Animator* a = make(snakeHead());
  a->setTrigger("Eat");
  steps(8);
  // The first of the eight steps enters Eat, so seven count: 0.14 of 0.3 s is about 0.47.
  EXPECT_GT(a->normalizedTime(), 0.4f);
  a->play("Eat", 0.0f);
  EXPECT_TRUE(a->isInState("Eat"));
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
  // No step has run since play(), so play() itself has to apply the tracks.
  expectNear(a->transform()->localScale(), Vec3(1.0f), 1e-5f);
  // The start is given in normalized time: 0.5 is 0.15 s, the peak of the pulse.
  a->play("Eat", 0.5f);
  EXPECT_NEAR(a->transform()->localScale().x, 1.2f, 1e-5f);
  // An unknown name is logged and the current state goes on.
  a->play("Jump");
  EXPECT_TRUE(a->isInState("Eat"));
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "has no state \"Jump\""));
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsWhileTheGameIsPaused) {
  auto c = snakeHead();
  Animator* game = make(c);
  Animator* panel = make(c);
  panel->setUpdateMode(AnimatorUpdateMode::UnscaledTime);
  Time::setTimeScale(0.0f);
  game->setTrigger("Eat");
  panel->setTrigger("Eat");
  steps(5);
  // Both take the trigger (a transition needs no time), but only one moves on.
  EXPECT_TRUE(game->isInState("Eat"));
  EXPECT_FLOAT_EQ(game->stateTime(), 0.0f);
  // Five steps were made, but the first one only enters the state: 4 times 0.02 is 0.08.
  EXPECT_NEAR(panel->stateTime(), 0.08f, 1e-5f);
  steps(20);
  EXPECT_TRUE(game->isInState("Eat"));
  EXPECT_TRUE(panel->isInState("Idle"));
  // The time scale is static and would otherwise stop scaled time for whatever runs next in this
  // process.
  Time::setTimeScale(1.0f);
}

TEST_F(AnimatorTest, ParameterConditionsDriveTransitions) {
  auto c = std::make_shared<AnimatorController>("Door");
  c->addBool("open");
  c->addFloat("speed");
  c->addInt("mode", 2);
  c->addState("Closed", 1.0f, true);
  c->addState("Open", 1.0f, true);
  c->addState("Fast", 1.0f, true);
  c->addState("Special", 1.0f, true);
  c->addTransition({"Closed", "Open", {{"open", AnimatorConditionMode::If}}});
  c->addTransition({"Open", "Closed", {{"open", AnimatorConditionMode::IfNot}}});
  c->addTransition({"Open", "Fast", {{"speed", AnimatorConditionMode::Greater, 3.0f}}});
  c->addTransition({"Fast", "Open", {{"speed", AnimatorConditionMode::Less, 1.0f}}});
  // An empty source name means from any state.
  c->addTransition({"", "Special", {{"mode", AnimatorConditionMode::Equals, 5.0f}}});
  Animator* a = make(c);
  EXPECT_EQ(a->getInteger("mode"), 2);
  a->setBool("open", true);
  e.step(0.02f);
  EXPECT_TRUE(a->isInState("Open"));
  // Exactly on the threshold, and Greater is strict.
  a->setFloat("speed", 3.0f);
  e.step(0.02f);
  EXPECT_TRUE(a->isInState("Open"));  // not greater
  a->setFloat("speed", 3.5f);
  e.step(0.02f);
  EXPECT_TRUE(a->isInState("Fast"));
  a->setInteger("mode", 5);
  e.step(0.02f);
  EXPECT_TRUE(a->isInState("Special"));
  // The mode is still 5, so the condition holds on these steps too; taking it again would restart
  // Special over and over.
  steps(3);
  EXPECT_TRUE(a->isInState("Special"));  // no transition to itself
  // Reading an int parameter as a float is allowed, while the setters below insist on the declared
  // kind.
  EXPECT_FLOAT_EQ(a->getFloat("mode"), 5.0f);

  a->setBool("speed", true);
  a->setTrigger("open");
  a->setFloat("nothing", 1.0f);
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "\"speed\" of \"Door\" is a float, not a bool"));
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "\"open\" of \"Door\" is a bool, not a trigger"));
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "has no parameter \"nothing\""));
}

TEST_F(AnimatorTest, DisablingStopsAndReenablingRestarts) {
  Animator* a = make(snakeHead());
  a->setTrigger("Eat");
  // One step to enter and six of 0.02 s put the pulse at 0.12 s, near its peak.
  steps(7);
  ASSERT_TRUE(a->isInState("Eat"));
  ASSERT_GT(a->transform()->localScale().x, 1.1f);
  a->setEnabled(false);
  // The pulse's share comes off; nothing moves while disabled.
  expectNear(a->transform()->localScale(), Vec3(1.0f), 1e-5f);
  float t = a->stateTime();
  steps(30);
  EXPECT_FLOAT_EQ(a->stateTime(), t);
  // Set while disabled; enabling starts over from the default state and must drop it, or the pulse
  // would play on the next step.
  a->setTrigger("Eat");
  a->setEnabled(true);
  EXPECT_TRUE(a->isInState("Idle"));
  EXPECT_FALSE(a->getTrigger("Eat"));  // parameters back to their defaults
}

TEST_F(AnimatorTest, AbsoluteTracksAndStateCallbacks) {
  auto c = std::make_shared<AnimatorController>("ButtonScale");
  AnimatorState& pulse = c->addState("Pulse", 0.4f, true);
  // An absolute track replaces the scale, so the object's own 3.0 has no part in the values below.
  pulse.tracks.push_back(
      {AnimatedProperty::Scale, AnimationCurve::linear(0.0f, 1.0f, 0.4f, 1.4f), TrackBlend::Absolute});
  pulse.tracks.push_back({AnimatedProperty::RotationY, AnimationCurve::linear(0.0f, 0.0f, 0.4f, 90.0f)});
  std::vector<float> seen;
  pulse.onUpdate = [&seen](Animator&, float n) { seen.push_back(n); };
  Animator* a = make(c, Vec3(3.0f));
  a->setUpdateMode(AnimatorUpdateMode::UnscaledTime);
  // Pulse is the first state and plays from the start, so no step is spent on entering it. Half of
  // 0.4 s gives a scale of 1.2 and 45 degrees.
  steps(10);  // 0.2 s
  EXPECT_NEAR(a->transform()->localScale().x, 1.2f, 1e-4f);
  EXPECT_NEAR(a->transform()->localEulerAngles().y, 45.0f, 1e-2f);
  // The callback runs once per step, with the normalized time.
  ASSERT_EQ(seen.size(), 10u);
  EXPECT_NEAR(seen.back(), 0.5f, 1e-4f);
  steps(15);  // 0.5 s: looped once, normalized time keeps counting
  // 0.5 s of 0.4 s is 1.25, but the curve is read at the wrapped time of 0.1 s, which gives 1.1.
  EXPECT_NEAR(a->normalizedTime(), 1.25f, 1e-4f);
  EXPECT_NEAR(a->transform()->localScale().x, 1.1f, 1e-4f);
}

TEST(AnimatorControllerTest, BadDefinitionsAreRefusedWithALogLine) {
  Log::setConsole(false);
  Log::clear();
  AnimatorController c("Bad");
  c.addTrigger("go");
  EXPECT_FALSE(c.addTrigger("go"));
  c.addState("A", 1.0f, false);
  // A repeated name gives back the state already there, with its length and loop setting
  // unchanged.
  EXPECT_EQ(&c.addState("A", 2.0f, true), &c.states()[0]);
  EXPECT_FLOAT_EQ(c.states()[0].length, 1.0f);
  EXPECT_FALSE(c.addTransition({"A", "B", {{"go"}}}));
  EXPECT_FALSE(c.addTransition({"A", "A", {{"stop"}}}));
  // With neither a condition nor an exit time it would fire on every step.
  EXPECT_FALSE(c.addTransition({"A", "A", {}}));
  EXPECT_TRUE(c.addTransition({"A", "A", {{"go"}}}));
  EXPECT_FALSE(c.setDefaultState("Z"));
  EXPECT_EQ(c.transitions().size(), 1u);
  // One line for each refusal: the repeated trigger, the repeated state, the unknown target, the
  // unknown parameter, the missing condition and the unknown default state.
  EXPECT_EQ(Log::count(LogLevel::Warning), 6u);
  EXPECT_TRUE(Log::contains("it needs a condition or an exit time"));
}

TEST(AnimatorControllerTest, LibraryFindsControllersByResourceName) {
  Log::setConsole(false);
  AnimatorControllerLibrary::clear();
  auto first = snakeHead();
  auto second = snakeHead();
  EXPECT_TRUE(AnimatorControllerLibrary::add("My/Animations/Controller/ButtonScale", first));
  EXPECT_EQ(AnimatorControllerLibrary::find("My/Animations/Controller/ButtonScale"), first);
  // Adding under a name in use replaces the controller, which is why one name is left at the end.
  EXPECT_TRUE(AnimatorControllerLibrary::add("My/Animations/Controller/ButtonScale", second));
  EXPECT_EQ(AnimatorControllerLibrary::find("My/Animations/Controller/ButtonScale"), second);
  EXPECT_EQ(AnimatorControllerLibrary::find("My/Animations/Controller/Missing"), nullptr);
  EXPECT_FALSE(AnimatorControllerLibrary::add("x", nullptr));
  EXPECT_EQ(AnimatorControllerLibrary::names().size(), 1u);
  // The library is static, so the entries are taken out again for later tests.
  AnimatorControllerLibrary::clear();
  EXPECT_EQ(AnimatorControllerLibrary::find("My/Animations/Controller/ButtonScale"), nullptr);
}

TEST(AnimationCurveTest, InterpolatesAndHoldsTheEnds) {
  // The keys are given out of order and have to be sorted by time: up from 0 to 10 at 1 s and back
  // to 0 at 2 s. At 0.25 s that is 2.5, and outside the keys the nearest end value holds.
  AnimationCurve lin({{1.0f, 10.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}});
  EXPECT_FLOAT_EQ(lin.evaluate(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(lin.evaluate(0.25f), 2.5f);
  EXPECT_FLOAT_EQ(lin.evaluate(1.5f), 5.0f);
  EXPECT_FLOAT_EQ(lin.evaluate(9.0f), 0.0f);
  EXPECT_FLOAT_EQ(lin.length(), 2.0f);
  AnimationCurve pulse = AnimationCurve::pulse(1.0f, 1.0f, 2.0f);
  EXPECT_FLOAT_EQ(pulse.evaluate(0.5f), 2.0f);
  EXPECT_LT(pulse.evaluate(0.1f), 1.15f);  // eased: linear would give 1.2 here
  EXPECT_FLOAT_EQ(pulse.evaluate(1.0f), 1.0f);
  // A curve without keys has no end to hold and gives 0.
  EXPECT_FLOAT_EQ(AnimationCurve().evaluate(3.0f), 0.0f);
}

}  // namespace
