/*
 * Drives the scale and fade menu panels frame by frame on a test canvas and checks their size,
 * alpha, active state and reports along the way. The fixture builds a panel from a probe subclass,
 * the test calls OpenMenu or CloseMenu, and frames() moves engine time on by 0.05 s a step, so a
 * duration becomes an exact frame count. The scale probe counts opens and closes; the fade probe
 * supplies a start that hides the panel.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "frontend/FadePanel.h"
#include "frontend/ScalePanel.h"
#include "tests/frontend/MenuTestUtil.h"

using namespace engine;
using namespace frontend;

namespace {

class ProbeScale : public ScalePanel {
 public:
  int opens = 0;
  int closes = 0;

 protected:
  void onOpen() override { ++opens; }
  // Counts, then hands on to the base, which does the shrinking and hiding. The count rises when a
  // close begins, not when a delayed one is scheduled.
  void animateClose() override {
    ++closes;
    ScalePanel::animateClose();
  }
};

class ProbeFade : public FadePanel {
 public:
  void start() override { hideAtStart(); }
};

class MenuPanels : public frontendtest::MenuTest {
 protected:
  // A scale panel whose designed vertical scale is 0.8, shown.
  ProbeScale* scalePanel(float seconds = ScalePanel::kDefaultSeconds) {
    GameObject* g = GameObject::create("Panel", canvas);
    // Three different scales, so a tween that touched x or z, or restored y to 1 instead of 0.8,
    // would show.
    g->transform()->setLocalScale(Vec3(1.5f, 0.8f, 2.0f));
    auto* p = g->addComponent<ProbeScale>();
    p->scaleSeconds = seconds;
    return p;
  }
  ProbeFade* fadePanel(bool withGroup = true) {
    GameObject* g = GameObject::create("Fade", canvas);
    auto* p = g->addComponent<ProbeFade>();
    // The group is set before the first frame, because start() runs there and hideAtStart() brings
    // its alpha to 0.
    if (withGroup) p->canvasGroup = g->addComponent<ui::CanvasGroup>();
    p->openScreenView = "shop";
    p->openHostState = 8;
    frames(1);  // its start hides it
    return p;
  }
  static float y(const Component* c) { return c->gameObject()->transform()->localScale().y; }
  static bool active(const Component* c) { return c->gameObject()->activeSelf(); }
};

class ScaleCurve : public MenuPanels, public ::testing::WithParamInterface<float> {};

TEST_P(ScaleCurve, OpenGrowsFromZeroToKeepYAndCloseShrinksBackWithOutQuad) {
  const float seconds = GetParam();
  // Rounded, not truncated, since the float division may land just below a whole number: 0.25 s
  // gives 5 steps and 0.4 s gives 8.
  const int steps = static_cast<int>(std::lround(seconds / kDt));
  ProbeScale* p = scalePanel(seconds);
  p->gameObject()->setActive(false);

  p->OpenMenu();
  EXPECT_EQ(y(p), 0.0f);
  EXPECT_TRUE(active(p));
  EXPECT_EQ(p->opens, 1);
  for (int k = 1; k <= steps; ++k) {
    frames(1);
    const float t = static_cast<float>(k) * kDt / seconds;
    // At 0.25 s the first frame has t = 0.2, so OutQuad gives 1 - 0.8 * 0.8 = 0.36 and y is 0.288.
    EXPECT_NEAR(y(p), 0.8f * evaluateEase(Ease::OutQuad, t), 1e-4f) << "frame " << k;
  }
  EXPECT_FLOAT_EQ(p->keepY, 0.8f);
  // Compared exactly: the tween has to end on keepY itself, or repeated opens could drift.
  EXPECT_EQ(y(p), 0.8f);
  // Only the vertical axis moves.
  EXPECT_EQ(p->transform()->localScale().x, 1.5f);
  EXPECT_EQ(p->transform()->localScale().z, 2.0f);

  p->CloseMenu();
  EXPECT_EQ(y(p), 0.8f);
  // Stops one frame short, because the last frame both reaches 0 and hides the panel.
  for (int k = 1; k < steps; ++k) {
    frames(1);
    const float t = static_cast<float>(k) * kDt / seconds;
    EXPECT_NEAR(y(p), 0.8f * (1.0f - evaluateEase(Ease::OutQuad, t)), 1e-4f) << "frame " << k;
    EXPECT_TRUE(active(p)) << "hidden before the close ended, frame " << k;
  }
  frames(1);
  EXPECT_EQ(y(p), 0.0f);
  EXPECT_FALSE(active(p));
}

INSTANTIATE_TEST_SUITE_P(MainAndWaitDurations, ScaleCurve, ::testing::Values(0.25f, 0.4f));

TEST_F(MenuPanels, OpeningCancelsARunningCloseAndClosingCancelsARunningOpen) {
  ProbeScale* p = scalePanel();
  p->OpenMenu();
  frames(6);
  p->CloseMenu();
  frames(2);
  p->OpenMenu();  // the close's hide must not come
  EXPECT_EQ(y(p), 0.0f);
  // Ten frames are enough for a close to finish, as the second half shows, so a surviving hide
  // would have struck by now.
  frames(10);
  EXPECT_TRUE(active(p));
  EXPECT_EQ(y(p), 0.8f);

  p->OpenMenu();
  frames(2);
  p->CloseMenu();  // from keepY at once, not from where the open had got to
  EXPECT_EQ(y(p), 0.8f);
  frames(10);
  EXPECT_FALSE(active(p));
  EXPECT_EQ(y(p), 0.0f);
}

TEST_F(MenuPanels, DelayedFormsRunOnThePanelsTimerAndSurviveDirectCalls) {
  ProbeScale* p = scalePanel();
  p->gameObject()->setActive(false);
  // The wait runs down although the panel is inactive, so it can't hang on the object's active
  // state.
  p->OpenMenu(0.5f);
  frames(9);  // 0.45 s
  EXPECT_EQ(p->opens, 0);
  EXPECT_FALSE(active(p));
  frames(1);
  EXPECT_EQ(p->opens, 1);
  EXPECT_TRUE(active(p));
  frames(10);

  p->CloseMenu(0.3f);
  p->OpenMenu();  // a direct call does not cancel the scheduled close
  // 0.25 s, just short of the 0.3 s wait; the sixth frame triggers the close.
  frames(5);
  EXPECT_EQ(p->closes, 0);
  frames(1);
  EXPECT_EQ(p->closes, 1);
  frames(10);
  EXPECT_FALSE(active(p));

  // Scheduled calls stack, and the by-name form takes the wait as its argument.
  p->OpenMenu(0.1f);
  p->OpenMenu(0.2f);
  EXPECT_TRUE(p->callMethod("CloseMenu", "0.6"));
  // Before these calls opens stood at 2 and closes at 1. The waits of 0.1 s and 0.2 s bring opens
  // to 4, and the 0.6 s close begins on the twelfth frame.
  frames(12);
  EXPECT_EQ(p->opens, 4);
  EXPECT_EQ(p->closes, 2);
  // True although the argument is no number: the method was found, but it opens nothing and logs a
  // warning.
  EXPECT_TRUE(p->callMethod("OpenMenu", "soon"));
  frames(4);
  EXPECT_EQ(p->opens, 4);
  EXPECT_EQ(logged(LogLevel::Warning, "OpenMenu needs no argument or a wait time in seconds, got \"soon\""),
            1u);
}

TEST_F(MenuPanels, FadeOpenRestartsFromZeroReportsAndFadesLinearlyOverAThirdOfASecond) {
  ProbeFade* p = fadePanel();
  EXPECT_FALSE(active(p));
  EXPECT_EQ(p->canvasGroup->alpha(), 0.0f);

  p->OpenMenu();
  EXPECT_TRUE(active(p));
  EXPECT_EQ(p->canvasGroup->alpha(), 0.0f);
  EXPECT_EQ(hostStates(8), 1u);
  EXPECT_NE(analytics().find("\"event\":\"screen_view\",\"name\":\"shop\""), std::string::npos)
      << analytics();
  // Alpha gains 1/6 per 0.05 s frame, so the whole fade takes 0.3 s.
  for (int k = 1; k <= 6; ++k) {
    frames(1);
    EXPECT_NEAR(p->canvasGroup->alpha(), static_cast<float>(k) / 6.0f, 1e-4f) << "frame " << k;
  }
  EXPECT_EQ(p->canvasGroup->alpha(), 1.0f);

  // Open again half way through a close: the fade restarts from 0 and the panel stays.
  p->CloseMenu();
  EXPECT_EQ(p->canvasGroup->alpha(), 1.0f);
  frames(3);
  EXPECT_NEAR(p->canvasGroup->alpha(), 0.5f, 1e-4f);
  p->OpenMenu();
  EXPECT_EQ(p->canvasGroup->alpha(), 0.0f);
  // Each open reports to the host again, even one that interrupts a close.
  EXPECT_EQ(hostStates(8), 2u);
  frames(10);
  EXPECT_TRUE(active(p));
  EXPECT_EQ(p->canvasGroup->alpha(), 1.0f);

  p->CloseMenu();
  frames(5);
  EXPECT_TRUE(active(p));
  frames(1);
  EXPECT_FALSE(active(p));
  EXPECT_EQ(p->canvasGroup->alpha(), 0.0f);
}

TEST_F(MenuPanels, FadePanelWithoutACanvasGroupShowsAndHidesAtOnce) {
  ProbeFade* p = fadePanel(false);
  EXPECT_FALSE(active(p));
  p->OpenMenu();
  EXPECT_TRUE(active(p));
  p->CloseMenu();
  EXPECT_FALSE(active(p));
  // One warning covers the hide at start, the open and the close together.
  EXPECT_EQ(logged(LogLevel::Warning, "no canvas group to fade"), 1u);
}

}  // namespace
