#include <functional>

#include "engine/math/MathUtil.h"
#include "engine/ui/OffScreenIndicator.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/WorldLabel.h"
#include "tests/ui/UiTestUtil.h"

using namespace uitest;

namespace {

// A camera at the origin looking along +z with a 90 degree field of view on a square-ish frustum:
// viewport = 0.5 + 0.5 * (x, y) / z, depth z. Behind the camera the divide mirrors the point, as a
// real perspective projection does.
Vec3 project(const Vec3& w) {
  const float z = w.z;
  const float d = std::fabs(z) < 1e-6f ? 1e-6f : z;
  return Vec3(0.5f + 0.5f * w.x / d, 0.5f + 0.5f * w.y / d, z);
}

class Overlay : public UiTest {
 protected:
  void SetUp() override {
    Screen::setSize(1000, 600);
    indicator = GameObject::create("indicators")->addComponent<OffScreenIndicator>();
    indicator->setEdgeMargin(50);
    indicator->setStyleColors({Color::fromBytes(255, 45, 45), Color::fromBytes(42, 24, 255)});
    UICamera::current().setWorldToViewport(project);
  }
  Transform* target(Vec3 at) {
    GameObject* g = GameObject::create("hole");
    g->transform()->setPosition(at);
    return g->transform();
  }
  // A keep-clear panel on the right edge, where the two targets' arrows would both sit (950, 300).
  struct PanelAndPair {
    GameObject* panel;
    Transform* a;
    Transform* b;
  };
  PanelAndPair panelOverTwoArrows(bool shown) {
    Canvas* canvas = makeCanvas();
    GameObject* panel =
        widget(of(canvas), Vec2(120, 200), Vec2(0, 0), Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(1, 0.5f));
    panel->setActive(shown);
    indicator->addKeepClear(RectTransform::of(panel));
    PanelAndPair out{panel, target(Vec3(30, 0, 10)), target(Vec3(40, 0, 10))};
    indicator->add(out.a, 0);
    indicator->add(out.b, 1);
    return out;
  }
  OffScreenIndicator* indicator = nullptr;
};

TEST_F(Overlay, ArrowsSitOnTheInsetEdgeAndPointAtTheTarget) {
  struct Case {
    const char* name;
    Vec3 world;
    bool onScreen, behind;
    Vec2 position;
    float angle;
  };
  // Screen 1000 x 600, margin 50: arrows live on the rectangle x 50..950, y 50..550.
  const Case cases[] = {
      {"in view", Vec3(2, 1, 10), true, false, Vec2(600, 330), 0},
      {"far right", Vec3(30, 0, 10), false, false, Vec2(950, 300), 0},
      {"far left", Vec3(-30, 0, 10), false, false, Vec2(50, 300), 180},
      {"above", Vec3(0, 40, 10), false, false, Vec2(500, 550), 90},
      {"right and up, hits the right edge", Vec3(20, 5, 10), false, false,
       Vec2(950, 300 + 450 * (150.f / 1000.f)), std::atan2(150.f, 1000.f) * MathUtil::rad2Deg},
      {"behind and to the right", Vec3(5, 0, -10), false, true, Vec2(950, 300), 0},
      {"behind and to the left", Vec3(-5, 0, -10), false, true, Vec2(50, 300), 180},
      {"straight behind", Vec3(0, 0, -10), false, true, Vec2(500, 50), -90},
  };
  // One target at a time: arrows that would meet are spread apart (below).
  std::vector<Transform*> targets;
  int style = 0;
  for (const Case& c : cases) {
    indicator->clear();
    targets.push_back(target(c.world));
    indicator->add(targets.back(), style++ % 2);
    frame();
    const auto* ind = indicator->indicatorFor(targets.back());
    ASSERT_NE(ind, nullptr);
    EXPECT_TRUE(ind->visible) << c.name;
    EXPECT_EQ(ind->onScreen, c.onScreen) << c.name;
    EXPECT_EQ(ind->behind, c.behind) << c.name;
    EXPECT_NEAR(ind->position.x, c.position.x, 1e-2f) << c.name;
    EXPECT_NEAR(ind->position.y, c.position.y, 1e-2f) << c.name;
    EXPECT_NEAR(ind->angle, c.angle, 1e-3f) << c.name;
  }
  EXPECT_EQ(indicator->indicatorFor(targets.back())->color, Color::fromBytes(42, 24, 255)) << "style 1";
}

TEST_F(Overlay, ArrowsKeepOffShownWidgetsAndEachOther) {
  const auto [panel, a, b] = panelOverTwoArrows(true);
  frame();
  const Rect r = RectTransform::of(panel)->screenRect();
  const Vec2 pa = indicator->indicatorFor(a)->position, pb = indicator->indicatorFor(b)->position;
  for (Vec2 p : {pa, pb}) {
    EXPECT_NEAR(p.x, 950.0f, 1e-2f) << "still on the right edge";
    EXPECT_TRUE(p.y < r.y || p.y > r.max().y) << "off the panel: " << p.y;
  }
  EXPECT_GT(std::fabs(pa.y - pb.y), indicator->arrowSize()) << "and apart";
  EXPECT_NEAR(indicator->indicatorFor(a)->angle, 0.0f, 1e-3f) << "pointing where the target is";

  panel->setActive(false);
  frame();
  EXPECT_NEAR(indicator->indicatorFor(a)->position.y + indicator->indicatorFor(b)->position.y, 600.0f, 1e-2f)
      << "a hidden panel keeps nothing clear: the pair parts evenly round their spot";
}

// Arrows are laid out as the frame saw them, however late they are read: changes made after the
// frame (a panel shown, another size) wait for the next one, and an arrow whose target is hidden
// keeps the spot it was given.
TEST_F(Overlay, ArrowsReadLateShowTheFramesLayout) {
  const auto [panel, a, b] = panelOverTwoArrows(false);
  frame();
  const float ya = indicator->indicatorFor(a)->position.y, yb = indicator->indicatorFor(b)->position.y;
  EXPECT_NEAR(ya + yb, 600.0f, 1e-2f) << "parted evenly round their spot";

  // Refreshed again, then changed before anyone reads: the read shows the refresh's layout.
  frame();
  panel->setActive(true);
  indicator->setArrowSize(200.0f);
  EXPECT_NEAR(indicator->indicatorFor(a)->position.y, ya, 1e-3f);
  EXPECT_NEAR(indicator->indicatorFor(b)->position.y, yb, 1e-3f);

  // Hidden after a refresh that nobody read: the arrow keeps the spot that refresh gave it.
  indicator->setArrowSize(48.0f);
  panel->setActive(false);
  frame();
  b->gameObject()->setActive(false);
  frame();
  EXPECT_FALSE(indicator->indicatorFor(b)->visible);
  EXPECT_NEAR(indicator->indicatorFor(b)->position.y, yb, 1e-3f);
  EXPECT_NEAR(indicator->indicatorFor(a)->position.y, 300.0f, 1e-2f) << "alone now";
}

TEST_F(Overlay, IndicatorsFollowTheirTargetsLifetime) {
  Transform* a = target(Vec3(30, 0, 10));
  Transform* b = target(Vec3(-30, 0, 10));
  indicator->add(a, 0);
  indicator->add(b, 7);
  indicator->add(a, 1);  // re-adding changes the style only
  EXPECT_EQ(indicator->indicators().size(), 2u);
  EXPECT_EQ(indicator->indicatorFor(a)->style, 1);
  frame();
  EXPECT_EQ(indicator->indicatorFor(b)->color, Color::white) << "no palette entry for style 7";

  // The target moves into view during the frame: the overlay sees where it ended up.
  struct Mover : Component {
    void lateUpdate() override { transform()->setPosition(Vec3(0, 0, 10)); }
  };
  a->gameObject()->addComponent<Mover>();
  frame();
  EXPECT_TRUE(indicator->indicatorFor(a)->onScreen);

  b->gameObject()->setActive(false);
  frame();
  EXPECT_FALSE(indicator->indicatorFor(b)->visible);
  indicator->remove(b);
  EXPECT_FALSE(indicator->has(b));
  Engine::current().destroy(a->gameObject());
  frame();
  frame();
  EXPECT_TRUE(indicator->indicators().empty()) << "a destroyed target drops out";
  indicator->add(nullptr, 0);
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "no target"));
}

TEST_F(Overlay, WithoutAProjectionNothingShowsAndItSaysSo) {
  UICamera::current().setWorldToViewport(nullptr);
  Transform* a = target(Vec3(30, 0, 10));
  indicator->add(a, 0);
  frame();
  frame();
  EXPECT_FALSE(indicator->indicatorFor(a)->visible);
  EXPECT_EQ(Log::count(LogLevel::Warning), 1u) << "said once";
  // An overlay may carry its own projection.
  indicator->setProjection(project);
  frame();
  EXPECT_TRUE(indicator->indicatorFor(a)->visible);
  EXPECT_FALSE(indicator->indicatorFor(a)->onScreen);
}

TEST_F(Overlay, WorldLabelFollowsItsTargetAndFacesTheCamera) {
  Transform* hole = target(Vec3(4, 0, 9));
  WorldLabel* label = GameObject::create("nick")->addComponent<WorldLabel>();
  label->setText("游客1234");
  label->setColor(Color::fromBytes(255, 45, 45));
  label->setSize(1.5f);
  label->setTarget(hole, Vec3(0, 3, 0));
  const Quat camera = MathUtil::euler(50, 90, 0);
  UICamera::current().setRotation([camera] { return camera; });
  frame();
  EXPECT_EQ(label->position(), Vec3(4, 3, 9));
  EXPECT_LT(MathUtil::angle(label->rotation(), camera), 1e-3f);
  hole->setPosition(Vec3(-2, 0, 1));
  frame();
  EXPECT_EQ(label->position(), Vec3(-2, 3, 1));
  label->setFaceCamera(false);
  label->transform()->setRotation(Quat(1, 0, 0, 0));
  frame();
  EXPECT_LT(MathUtil::angle(label->rotation(), Quat(1, 0, 0, 0)), 1e-3f);
  Engine::current().destroy(hole->gameObject());
  frame();
  frame();
  EXPECT_EQ(label->target(), nullptr);
  EXPECT_EQ(label->position(), Vec3(-2, 3, 1)) << "stays where it was";
}

// Without drawn views (a headless run) labels are left where they are; indicators keep their books.
TEST_F(Overlay, WithoutDrawnViewsLabelsRestIndicatorsGoOn) {
  struct Headless {
    Headless() { EventSystem::setViewsDrawn(false); }
    ~Headless() { EventSystem::setViewsDrawn(true); }
  };
  Transform* hole = target(Vec3(4, 0, 9));
  WorldLabel* label = GameObject::create("nick")->addComponent<WorldLabel>();
  label->setTarget(hole, Vec3(0, 3, 0));
  Transform* far = target(Vec3(30, 0, 10));
  indicator->add(far, 0);
  {
    Headless headless;
    frame();
    EXPECT_EQ(label->position(), Vec3(0, 0, 0));
    EXPECT_FALSE(indicator->indicatorFor(far)->onScreen);
    EXPECT_TRUE(indicator->indicatorFor(far)->visible);
    label->refresh();  // asked directly, it still follows
    EXPECT_EQ(label->position(), Vec3(4, 3, 9));
  }
  hole->setPosition(Vec3(1, 0, 2));
  frame();
  EXPECT_EQ(label->position(), Vec3(1, 3, 2));
}

// Without drawn views the keep-clear areas are looked up only when the arrows are read, and they
// still steer the arrows then.
TEST_F(Overlay, WithoutDrawnViewsArrowsReadStillKeepOffShownWidgets) {
  struct Headless {
    Headless() { EventSystem::setViewsDrawn(false); }
    ~Headless() { EventSystem::setViewsDrawn(true); }
  } headless;
  const auto [panel, a, b] = panelOverTwoArrows(true);
  frame();
  const Rect r = RectTransform::of(panel)->screenRect();
  for (Transform* t : {a, b}) {
    const Vec2 p = indicator->indicatorFor(t)->position;
    EXPECT_NEAR(p.x, 950.0f, 1e-2f);
    EXPECT_TRUE(p.y < r.y || p.y > r.max().y) << "off the panel: " << p.y;
  }
  panel->setActive(false);
  frame();
  EXPECT_NEAR(indicator->indicatorFor(a)->position.y + indicator->indicatorFor(b)->position.y, 600.0f, 1e-2f)
      << "a hidden panel keeps nothing clear";
}

// An overlay whose refresh switches other overlays off and on, as game code reacting to one may.
class Switcher : public Component, public EventSystem::Refresher {
 public:
  std::function<void()> onRefresh;
  int refreshed = 0;
  void refresh() override {
    ++refreshed;
    if (onRefresh) onRefresh();
  }
  void onEnable() override { EventSystem::current().addRefresher(this, this); }
  void onDisable() override {
    if (EventSystem* es = EventSystem::find()) es->removeRefresher(this);
  }
};

TEST_F(Overlay, OverlaysSwitchedDuringTheRefreshKeepTheListWhole) {
  auto make = [](const char* name) { return GameObject::create(name)->addComponent<Switcher>(); };
  Switcher* first = make("first");
  Switcher* off = make("off");
  Switcher* later = make("later");
  later->setEnabled(false);
  // The first one turns the second off and the third on, once.
  bool switched = false;
  first->onRefresh = [&] {
    if (switched) return;
    switched = true;
    off->setEnabled(false);
    later->setEnabled(true);
  };
  frame();
  EXPECT_EQ(first->refreshed, 1);
  EXPECT_EQ(off->refreshed, 0) << "switched off before its turn";
  EXPECT_EQ(later->refreshed, 0) << "joined during the walk: next frame";
  frame();
  EXPECT_EQ(first->refreshed, 2);
  EXPECT_EQ(off->refreshed, 0);
  EXPECT_EQ(later->refreshed, 1);
  // Back on, it is refreshed once per frame again, not twice.
  off->setEnabled(true);
  frame();
  EXPECT_EQ(off->refreshed, 1);
  Engine::current().destroy(first->gameObject());
  frame();
  EXPECT_EQ(off->refreshed, 2);
  EXPECT_EQ(later->refreshed, 3);
}

}  // namespace
