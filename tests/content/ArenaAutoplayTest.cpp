/*
 * Checks the arena's autoplay in two halves: the heading it picks from the collider volumes around
 * the player's head, and the buttons it presses on the menu, offer and revive panels. The steering
 * tests place bare trigger spheres, step the engine and then ask chooseHeading() directly. The
 * press test uses empty panels and click counters, driven by showing and hiding the panels between
 * stepped frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "arena/ArenaLayers.h"
#include "arena/SnakeStateManager.h"
#include "content/ArenaAutoplay.h"
#include "content/ArenaPlayOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

class ArenaAutoplayTest : public ::testing::Test {
 protected:
  // The options are process-wide, so they are saved before the change. Autoplay is switched on
  // before the component is created, so the component never sees it off.
  ArenaAutoplayTest() {
    engine::Log::setConsole(false);
    arena::ArenaLayers::define();
    saved_ = content::ArenaPlayOptions::current();
    content::ArenaPlayOptions::current().autoplay = true;
    autoplay = GameObject::create("ArenaAutoplay")->addComponent<content::ArenaAutoplay>();
  }
  ~ArenaAutoplayTest() override { content::ArenaPlayOptions::current() = saved_; }

  // A contact volume on a layer, optionally a snake's head with a level.
  static GameObject* volume(const char* name, int layer, Vec3 at, const char* tag = "",
                            engine::Transform* parent = nullptr) {
    GameObject* g = GameObject::create(name, parent);
    g->setLayer(layer);
    g->setTag(tag);
    g->transform()->setPosition(at);
    auto* s = g->addComponent<engine::SphereCollider>();
    s->setTrigger(true);
    s->setRadius(0.5f);
    return g;
  }
  // Returns the head, not the root tagged Player: the head carries the position and the layer, and
  // a test adds a state manager to it when levels matter.
  GameObject* player(Vec3 at) {
    GameObject* root = GameObject::create("Player");
    root->setTag("Player");
    return volume("Head", arena::ArenaLayers::Snake, at, "SnakeHead", root->transform());
  }
  // Needs a head that already has a SnakeStateManager; neither volume() nor player() adds one.
  static void level(GameObject* head, float l) {
    head->getComponent<arena::SnakeStateManager>()->setCurrentSnakeLevel(l);
  }
  void settle() {
    e.step(1.0f / 60.0f);
    e.step(1.0f / 60.0f);
  }
  // A heading lies on the ground plane, its y standing for world z. Full deflection is a length of
  // 0.6: {5, 3}, of length 5.83, becomes about (0.514, 0.309). The direction may have any length
  // but zero, which cannot be normalised.
  static void expectHeading(Vec2 got, Vec2 direction) {
    const Vec2 want = glm::normalize(direction) * 0.6f;
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
  }

  engine::Engine e;
  content::ArenaPlayOptions saved_;
  content::ArenaAutoplay* autoplay = nullptr;
};

TEST_F(ArenaAutoplayTest, SteersAtFullDeflectionTowardTheNearestFeedOnly) {
  player({10, 0, 10});
  // Seen from the head, this feed is 20 units off and the next one 5.8. The power-up is only 1.4
  // off, so it would win if distance alone decided.
  volume("Far", arena::ArenaLayers::Prop, {10, 0, 30}, "Feed1.7");
  volume("Near", arena::ArenaLayers::Prop, {15, 0, 13}, "Feed1.0");
  volume("Nearer power-up", arena::ArenaLayers::Prop, {11, 0, 9}, "Magnet");
  settle();
  expectHeading(autoplay->chooseHeading(), {5, 3});
}

TEST_F(ArenaAutoplayTest, WithNoFeedInReachHeadsBackToTheCentre) {
  player({80, 0, -80});
  volume("Beyond reach", arena::ArenaLayers::Prop, {80, 0, 60}, "Feed1.0");
  settle();
  expectHeading(autoplay->chooseHeading(), {-1, 1});
}

TEST_F(ArenaAutoplayTest, TurnsAwayFromABiggerSnakeCloseByButNotFromASmallerOne) {
  GameObject* head = player({0, 0, 0});
  head->addComponent<arena::SnakeStateManager>();
  volume("Feed", arena::ArenaLayers::Prop, {0, 0, 5}, "Feed1.0");
  // Only the rival's head holds a level; the segment is tied to it by their common root. The head
  // is 30 units north, so fleeing the head instead of the segment would point south, not west.
  GameObject* rival = GameObject::create("Rival");
  GameObject* rivalHead =
      volume("RivalHead", arena::ArenaLayers::Snake, {0, 0, 30}, "SnakeHead", rival->transform());
  rivalHead->addComponent<arena::SnakeStateManager>();
  GameObject* segment =
      volume("Segment", arena::ArenaLayers::SnakeSegment, {3, 0, 0}, "SnakeBody", rival->transform());
  settle();
  // Set after the frames, so nothing that runs in them can overwrite the levels. No step follows,
  // so chooseHeading() must read them when called.
  level(head, 20.0f);

  level(rivalHead, 40.0f);  // its segment three units east of the head: away means west
  expectHeading(autoplay->chooseHeading(), {-1, 0});
  level(rivalHead, 19.0f);  // smaller: the feed ahead wins
  expectHeading(autoplay->chooseHeading(), {0, 1});
  (void)segment;
}

// The presses, on plain widgets: each waits for its widget to have shown a moment, on real time.
TEST_F(ArenaAutoplayTest, PressesStartOnceNoOfferIsOpenEveryOfferAndTheReviveOnce) {
  int starts = 0, accepts = 0, revives = 0;
  // The listener keeps a reference to the caller's counter, which must outlive every step that can
  // click the button.
  auto button = [](const char* name, int& count) {
    auto* b = GameObject::create(name)->addComponent<engine::ui::Button>();
    b->onClick.add([&count] { ++count; });
    return b;
  };
  GameObject* menu = GameObject::create("MainCanvas");
  GameObject* offer = GameObject::create("RewardPanel");
  GameObject* revive = GameObject::create("ResurrectionPanel");
  // Hidden at first, or the single revive press would be spent during the opening 120 frames.
  revive->setActive(false);
  autoplay->mainCanvas = menu;
  autoplay->offerPanel = offer;
  autoplay->resurrectionPanel = revive;
  autoplay->startButton = button("Start", starts);
  autoplay->offerYesButton = button("Yes", accepts);
  autoplay->resurrectionButton = button("Revive", revives);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) e.step(1.0f / 60.0f);
  };

  frames(120);  // the offer is open: it is taken, start waits for it to close
  EXPECT_EQ(accepts, 1);
  EXPECT_EQ(starts, 0);
  offer->setActive(false);
  frames(2);
  EXPECT_EQ(starts, 1) << "the menu has shown for long enough";
  offer->setActive(true);
  frames(60);
  EXPECT_EQ(accepts, 2) << "every showing of an offer is taken";

  revive->setActive(true);
  // 20 frames are 0.33 s, short of the half second; the next 20 make it 0.67 s.
  frames(20);
  EXPECT_EQ(revives, 0) << "the panel shows for half a second first";
  frames(20);
  EXPECT_EQ(revives, 1);
  revive->setActive(false);
  // Two hidden frames make what follows a separate showing, and 120 frames outlast the wait, so
  // only the once-per-match rule keeps the count at 1.
  frames(2);
  revive->setActive(true);
  frames(120);
  EXPECT_EQ(revives, 1) << "the revive is taken once; a second death ends the match";
  EXPECT_EQ(starts, 1);
}

}  // namespace
