/*
 * Drives scene changes frame by frame: a loader that fills its bar on real time before switching,
 * a curtain and a dotted label that run on game time, and two boot components that leave the first
 * scene by themselves. The fixture registers small scenes whose builders run at load, so a test
 * sets its options first, loads "health", and then advances the engine with e.step. Results are
 * read from the surviving LoadingManager and LoadingShow instances, the active scene name and the
 * log. Waits are checked once per frame, so the frame length is part of what a test measures.
 */
#include <functional>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "frontend/GameLoader.h"
#include "frontend/LoadManager.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/LoadingManager.h"
#include "frontend/LoadingShow.h"
#include "frontend/LoadingShow_Button.h"
#include "frontend/LoadingWidgets.h"
#include "frontend/loading.h"
#include "tests/frontend/FrontendTestUtil.h"

using namespace engine;
using namespace frontend;

namespace {

// The build list: 0 "health" (the boot scene holding the surviving loader and curtain), 1 "game",
// 2 "City", 3 "Main" (holding a second loader and curtain, which must remove themselves), 4 "Arena".
class SceneLoading : public frontendtest::FrontendTest {
 protected:
  // Registration order gives the build index, and the last test expects "City" at index 2, so a
  // scene inserted before it would break that test. The "health" builder captures this and reads
  // withLoaders and bootExtra when the scene loads, not here, which is why tests can still change
  // them after construction.
  SceneLoading() {
    e.scenes().addScene("health", [this] {
      GameObject::create("boot");
      if (withLoaders) {
        buildLoadingManager();
        buildLoadingShow({"loading/a", "loading/b", "loading/c"});
      }
      if (bootExtra) bootExtra();
    });
    e.scenes().addScene("game", [] { GameObject::create("gameRoot"); });
    e.scenes().addScene("City", [] { GameObject::create("cityRoot"); });
    e.scenes().addScene("Main", [] {
      GameObject::create("mainRoot");
      buildLoadingManager();
      buildLoadingShow({"loading/z"});
    });
    e.scenes().addScene("Arena", [] { GameObject::create("arenaRoot"); });
  }
  void boot() {
    e.scenes().loadNow("health");
    e.step(dt);
  }
  const std::string& scene() { return e.scenes().activeSceneName(); }
  // Dereferences the static instance, so this, panel() and bar() are only for tests that leave
  // withLoaders true.
  LoadingManager& loader() { return *LoadingManager::instance; }
  GameObject* panel() { return loader().loadingPanel.get(); }
  float bar() { return loader().loadingSlider->value(); }
  LoadingShow& curtain() { return *LoadingShow::Instance(); }
  bool curtainShown() { return curtain().objectToActivate->activeSelf(); }
  // Counts over the engine's whole object list, because a lookup by name could not tell one
  // surviving loader from two.
  std::size_t objectsNamed(const std::string& name) {
    std::size_t n = 0;
    for (const auto& o : e.objects()) n += o->name() == name ? 1 : 0;
    return n;
  }
  // Asks the engine for the scene directly and bypasses the loader, so the curtain's reaction is
  // tested without the two-second bar.
  void goTo(const std::string& name) {
    e.scenes().loadScene(name);
    e.step(dt);  // the switch, at the end of this frame
    e.step(dt);  // the curtain notices it
  }
  // The 1e-4 margin absorbs float error in the running sum. For 0.15 s in steps of 0.05 the loop
  // runs at t = 0, 0.05 and 0.1, then stops near 0.15 instead of risking a fourth step.
  void runFor(float seconds, float step) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += step) e.step(step);
  }

  // A quarter second is exact in binary and adds exactly 0.125 to a two-second bar, so the default
  // frame brings no rounding into the bar checks.
  float dt = 0.25f;
  bool withLoaders = true;
  std::function<void()> bootExtra;
};

// What one step left behind. Samples are collected first and judged afterwards, since the frame of
// the switch is known only once the run is over.
struct Frame {
  double realTime;
  float bar;
  std::string scene;
  bool panel;
};

// The parameter is the game's time scale. Running the same checks at 1 and at 0 proves that the
// loader's timing does not depend on the game clock.
class LoaderTimeScale : public SceneLoading, public ::testing::WithParamInterface<float> {};

TEST_P(LoaderTimeScale, BarFillsOverTwoRealSecondsThenSwitchesAndHidesTwoSecondsLater) {
  boot();
  Time::setTimeScale(GetParam());
  LoadingManager* first = LoadingManager::instance;
  loader().Load("Main");
  EXPECT_TRUE(panel()->activeSelf());
  EXPECT_FLOAT_EQ(bar(), 0.125f) << "the first step adds the frame's real time at once";
  const double loadTime = e.clock().unscaledTime;

  std::vector<Frame> frames;
  // Forty frames of 0.25 s give ten real seconds, ample for the two-second fill, the switch and
  // the two seconds before the panel hides.
  for (int i = 0; i < 40; ++i) {
    e.step(dt);
    frames.push_back({e.clock().unscaledTime, bar(), scene(), panel() && panel()->activeSelf()});
  }
  // The bar rises linearly with real time, whatever the game clock does, and the scene is fast to
  // load: still nothing switches before the bar has shown full for a frame.
  std::size_t switched = 0;
  while (switched < frames.size() && frames[switched].scene == "health") ++switched;
  ASSERT_LT(switched, frames.size());
  for (std::size_t i = 0; i < switched; ++i) {
    // Load already added one frame's share, hence the 0.125. After the first step the bar is 0.25
    // / 2 + 0.125 = 0.25, and it reaches 1 at index 6, where 1.75 s have passed.
    const float expected = std::min(1.0f, static_cast<float>((frames[i].realTime - loadTime) / 2.0 + 0.125));
    EXPECT_FLOAT_EQ(frames[i].bar, expected) << "frame " << i;
  }
  // Also guards the next line, since switched is unsigned and switched - 2 would wrap for a very
  // early switch. With the bar first full at index 6, a switch at index 8 leaves index 7 as the
  // full frame in between.
  ASSERT_GE(switched, 8u);
  EXPECT_FLOAT_EQ(frames[switched - 2].bar, 1.0f);
  EXPECT_GE(frames[switched].realTime - loadTime, 2.0) << "activation is held until the bar is full";

  // After the switch the loader (the first one: the copy in "Main" removed itself) finishes the job.
  EXPECT_EQ(LoadingManager::instance, first);
  EXPECT_EQ(objectsNamed("LoadingManager"), 1u);
  EXPECT_EQ(objectsNamed("LoadingShow"), 1u);
  EXPECT_NE(GameObject::find("mainRoot"), nullptr);
  const double switchTime = frames[switched].realTime;
  for (std::size_t i = switched; i < frames.size(); ++i) {
    EXPECT_FLOAT_EQ(frames[i].bar, 1.0f) << "the bar does not move while the scene switches";
    // The panel must vanish on the very frame that lies two real seconds after the switch, eight
    // frames later. The 1e-9 keeps rounding in the double sum from counting that frame as still
    // before the limit.
    EXPECT_EQ(frames[i].panel, frames[i].realTime < switchTime + 2.0 - 1e-9) << "frame " << i;
  }
  EXPECT_FALSE(frames.back().panel);
  Time::setTimeScale(1.0f);
}

INSTANTIATE_TEST_SUITE_P(RunningAndPaused, LoaderTimeScale, ::testing::Values(1.0f, 0.0f));

TEST_F(SceneLoading, DisablingTheLoaderEmptiesItsBar) {
  boot();
  loader().Load("City");
  for (int i = 0; i < 3; ++i) e.step(dt);
  ASSERT_GT(bar(), 0.0f);
  loader().setEnabled(false);
  // Read without a step in between: the bar has to be emptied by the disabling itself, not by a
  // later update.
  EXPECT_EQ(bar(), 0.0f);
  // Five seconds, well past the two the routine would have needed to reach "City".
  for (int i = 0; i < 20; ++i) e.step(dt);
  EXPECT_EQ(scene(), "health") << "a disabled loader's routine is gone";
}

TEST_F(SceneLoading, UnknownSceneIsReportedAndThePanelGoes) {
  boot();
  loader().Load("nowhere");
  // Three seconds, so the check comes after the point at which a known scene would have been
  // activated.
  for (int i = 0; i < 12; ++i) e.step(dt);
  EXPECT_EQ(scene(), "health");
  EXPECT_TRUE(Log::contains(LogLevel::Error, "nowhere"));
  EXPECT_FALSE(panel()->activeSelf());
}

TEST_F(SceneLoading, ButtonsReachTheLoaderByName) {
  bootExtra = [] { GameObject::create("buttons")->addComponent<LoadManager>(); };
  boot();
  GameObject* buttons = GameObject::find("buttons");
  // The method is found by its name and given the scene as a string, the way a button's stored
  // call reaches it. The assertion fails if no component on the object accepts the message, for
  // instance after a rename.
  ASSERT_TRUE(buttons->sendMessage("LoadScene", "Arena"));
  EXPECT_TRUE(panel()->activeSelf());
  runFor(3.0f, dt);
  EXPECT_EQ(scene(), "Arena");
}

TEST_F(SceneLoading, LoadManagerWithoutALoaderLogs) {
  withLoaders = false;
  bootExtra = [] { GameObject::create("buttons")->addComponent<LoadManager>(); };
  boot();
  GameObject::find("buttons")->getComponent<LoadManager>()->LoadScene("City");
  EXPECT_TRUE(Log::contains(LogLevel::Error, "no scene loader"));
  e.step(dt);
  EXPECT_EQ(scene(), "health");
}

TEST_F(SceneLoading, CurtainShowsForNewPlayScenesOnlyAndNotAfterAVisitHome) {
  dt = 0.01f;  // a routine takes at most one wait per frame: frames shorter than the curtain's steps
  boot();
  EXPECT_EQ(curtain().nowLevel, "health");
  EXPECT_FALSE(curtainShown()) << "the first scene shows none";
  struct Visit {
    const char* scene;
    bool curtain;
  };
  // nowLevel holds the last play scene and a visit to "Main" leaves it alone. So City, Main, City
  // shows one curtain, Arena twice in a row shows one, and City after Arena shows one again
  // because the remembered scene has changed.
  const Visit visits[] = {{"City", true},  {"Main", false},  {"City", false}, {"Main", false},
                          {"Arena", true}, {"Arena", false}, {"City", true}};
  std::size_t shown = 0;
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.scene);
    goTo(v.scene);
    EXPECT_EQ(curtainShown(), v.curtain);
    if (v.curtain) ++shown;
    EXPECT_EQ(loggedExactly("loading"), shown);
    if (v.curtain) {
      EXPECT_EQ(curtain().nowLevel, v.scene);
      EXPECT_GE(loggedExactly(v.scene), 1u);
    }
    // The curtain needs about 25 * 0.03 + 0.5 = 1.25 s, so 1.5 s lets it finish before the next
    // visit.
    runFor(1.5f, dt);
    EXPECT_FALSE(curtainShown());
  }
  EXPECT_EQ(curtain().nowLevel, "City");
}

TEST_F(SceneLoading, CurtainFillsIn24StepsOf32BitFloatAndHidesAfterHalfASecond) {
  bootExtra = [] { GameObject::create("curtainButton")->addComponent<LoadingShow_Button>(); };
  dt = 0.01f;
  boot();
  // Starts the bar away from zero, so the later check for 0 proves that opening the curtain resets
  // it.
  curtain().progressBar->setValue(0.5f);
  ASSERT_TRUE(GameObject::find("curtainButton")->sendMessage("OpenLoding"));
  EXPECT_TRUE(curtainShown());
  EXPECT_EQ(curtain().progressBar->value(), 0.0f);
  const std::string picture = curtain().imageToReplace->sprite();
  EXPECT_TRUE(picture == "loading/a" || picture == "loading/b" || picture == "loading/c") << picture;
  EXPECT_EQ(loggedExactly("loading"), 1u);

  const double shownAt = e.clock().time;
  std::vector<float> steps;
  double hiddenAt = -1.0;
  for (int i = 0; i < 200 && hiddenAt < 0.0; ++i) {
    e.step(dt);
    const float v = curtain().progressBar->value();
    // Keeps a value only when it differs from the last one kept, because a 0.03 s step spans
    // several 0.01 s frames. Zero is skipped as the state before the first addition.
    if (curtainShown() && v != 0.0f && (steps.empty() || steps.back() != v)) steps.push_back(v);
    if (!curtainShown()) hiddenAt = e.clock().time;
  }
  ASSERT_EQ(steps.size(), 24u) << "the 25th addition passes 1 and is not shown";
  for (std::size_t k = 0; k < steps.size(); ++k) EXPECT_NEAR(steps[k], 0.04f * float(k + 1), 1e-5f) << k;
  EXPECT_EQ(steps.front(), 0.04f);
  EXPECT_LT(steps.back(), 0.97f);
  // Twenty-five waits of 0.03 s and the half second at the end make 1.25 s. The tolerance covers
  // waits that end on a frame boundary slightly late.
  EXPECT_NEAR(hiddenAt - shownAt, 0.03 * 25 + 0.5, 0.03);
  EXPECT_EQ(curtain().progressBar->value(), 0.0f);
}

TEST_F(SceneLoading, PausedGameHaltsCurtainAndTextButNotTheLoadingBar) {
  dt = 0.1f;
  boot();
  Time::setTimeScale(0.0f);
  curtain().ActivateAndHideWithProgress();
  loader().Load("City");
  LoadingAnimation* label = panel()->getComponentInChildren<LoadingAnimation>();
  ASSERT_NE(label, nullptr);
  for (int i = 0; i < 10; ++i) e.step(dt);
  // Load adds 0.1 / 2 = 0.05 at once and ten frames add 0.05 each, giving 0.55.
  EXPECT_NEAR(bar(), 0.55f, 1e-5f) << "real time fills the loader's bar";
  EXPECT_TRUE(curtainShown());
  EXPECT_EQ(curtain().progressBar->value(), 0.0f) << "the curtain waits on the game clock";
  EXPECT_EQ(label->loadingText->text(), "正在进入场景.");

  Time::setTimeScale(1.0f);
  // Short on purpose: real time reaches 1.3 s, so the bar is not full and the panel still exists.
  // At 0.15 s a change the label can move on at most twice, too few to come round to one dot
  // again.
  runFor(0.3f, dt);
  EXPECT_GT(curtain().progressBar->value(), 0.0f);
  EXPECT_NE(label->loadingText->text(), "正在进入场景.");
}

TEST_F(SceneLoading, LoadingTextCyclesOneToThreeDotsOnGameTime) {
  withLoaders = false;
  LoadingAnimation* anim = nullptr;
  bootExtra = [&anim] {
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<ui::Canvas>();
    anim = buildLoadingLabel(canvas->transform(), Vec2(0.0f));
  };
  dt = 0.05f;
  e.scenes().loadNow("health");
  ASSERT_NE(anim, nullptr);
  EXPECT_FLOAT_EQ(anim->animationSpeed, 0.15f);
  const char* expected[] = {"正在进入场景.", "正在进入场景..", "正在进入场景...", "正在进入场景.",
                            "正在进入场景.."};
  e.step(dt);  // start-up step: one dot
  for (const char* text : expected) {
    EXPECT_EQ(anim->loadingText->text(), text);
    runFor(0.15f, dt);
  }

  anim->gameObject()->setActive(false);
  // Overwritten while hidden, so finding one dot right after activation, before any step, proves
  // that the routine restarted and wrote it.
  anim->loadingText->setText("");
  anim->gameObject()->setActive(true);
  EXPECT_EQ(anim->loadingText->text(), "正在进入场景.") << "shown again, it starts over";
  runFor(0.15f, dt);
  EXPECT_EQ(anim->loadingText->text(), "正在进入场景..");

  anim->animationSpeed = 0.5f;
  runFor(0.15f, dt);  // the wait begun before still runs out
  EXPECT_EQ(anim->loadingText->text(), "正在进入场景...");
  // The new 0.5 s wait began when the third dot appeared. After 0.4 s the text must still stand,
  // and the last 0.1 s completes the wait and wraps to one dot.
  runFor(0.4f, dt);
  EXPECT_EQ(anim->loadingText->text(), "正在进入场景...");
  runFor(0.1f, dt);
  EXPECT_EQ(anim->loadingText->text(), "正在进入场景.");
}

TEST_F(SceneLoading, GameLoaderMovesTheBootSceneOnToGame) {
  withLoaders = false;
  ui::Slider* bar = nullptr;
  bootExtra = [&bar] {
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<ui::Canvas>();
    bar = buildGameLoader(canvas->transform())->slider.get();
  };
  e.scenes().loadNow("health");
  // Set before the listener is added, so the list records only what the loader writes, and its 0
  // is a real change from 0.5.
  bar->setValue(0.5f);
  std::vector<float> shown;
  bar->onValueChanged.add([&shown](float v) { shown.push_back(v); });
  // The switch destroys the slider and leaves the raw pointer dangling, so only the handle may be
  // consulted after the step.
  Handle<ui::Slider> handle(bar);
  e.step(0.02f);
  EXPECT_EQ(shown, (std::vector<float>{0.0f})) << "the frame before the switch shows the load's progress";
  EXPECT_EQ(scene(), "game") << "no scene load was asked for but the background one";
  EXPECT_NE(GameObject::find("gameRoot"), nullptr);
  EXPECT_FALSE(handle) << "the boot scene is gone";
}

TEST_F(SceneLoading, BootLoaderGoesToBuildIndexTwoAfterTwoGameSeconds) {
  withLoaders = false;
  bootExtra = [] { GameObject::create("loading")->addComponent<loading>(); };
  dt = 0.1f;
  e.scenes().loadNow("health");
  e.step(dt);
  EXPECT_EQ(loggedExactly("LOADING"), 1u);
  Time::setTimeScale(0.0f);
  runFor(5.0f, dt);
  EXPECT_EQ(scene(), "health") << "the delay runs on the game clock";
  Time::setTimeScale(1.0f);
  // Game time so far is 1.8 s since the wait began, as the paused five seconds count for nothing.
  // The next 0.2 s completes the two.
  runFor(1.8f, dt);
  EXPECT_EQ(scene(), "health");
  runFor(0.2f, dt);
  EXPECT_EQ(scene(), "City");
  EXPECT_EQ(e.scenes().activeSceneIndex(), 2);
}

}  // namespace
