/*
 * Exercises the boosts a player can take for a video (speed, invincibility, growth) and the
 * pickups that offer rewards on the map. Boost calls act on the player's hole, and stepping the
 * engine runs their timers down; the log tells how many videos were opened. For pickups, entries
 * in worldData become objects placed around the player, touching one opens the popup with its
 * message, and the popup's button runs the claim. The boost counters are static, so the fixture
 * resets them before a test.
 */
#include <string>

#include "city/GameReward.h"
#include "city/SelfRotate.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "frontend/EventManager.h"
#include "frontend/MyScript.h"
#include "tests/city/MatchFixture.h"

using namespace engine;
using city::GameReward;

namespace {

class GameRewardTest : public citytest::CityTest {
 protected:
  GameRewardTest() {
    // Off test mode on the desktop: tips are logged and videos complete at once.
    bridge = GameObject::create("bridge")->addComponent<services::Constant>();
    bridge->isTest = false;
    reward = GameObject::create("GameReward")->addComponent<GameReward>();
    GameReward::boostsTaken = {};
    player = hole(0, 0);
    player->isPlayer = true;
    reward->playerHole = player;
    label = ui::UiFactory::text(ui::UiFactory::canvas("c")->transform(), "noKilled", ui::Placement::fill(),
                                "", 20, Color::white);
    reward->noKilledText = label;
    // The hole starts on its first frame, so the tests put their own speed and camera height on a
    // hole that has already started.
    frames(1);
  }
  std::size_t videos() const { return logged(LogLevel::Info, "openVideo"); }

  services::Constant* bridge = nullptr;
  GameReward* reward = nullptr;
  city::Hole* player = nullptr;
  ui::Text* label = nullptr;
};

TEST_F(GameRewardTest, SpeedBoostGivesBackOnlyItsBonus) {
  player->speed = 20.0f;
  reward->SpeedReward();
  EXPECT_FLOAT_EQ(player->speed, 30.0f);
  EXPECT_TRUE(reward->speedWait);
  // Eating 10 while the boost runs adds 10 * 0.15 = 1.5. When the boost ends, 31.5 - 10 = 21.5
  // must remain; going back to a stored 20 would lose what was eaten meanwhile.
  player->eat(10.0f);
  EXPECT_FLOAT_EQ(player->speed, 31.5f);

  reward->SpeedReward();
  EXPECT_TRUE(logged(LogLevel::Info, "等待加速时间结束"));
  EXPECT_EQ(videos(), 1u) << "a running boost is refused before any video";
  EXPECT_FLOAT_EQ(player->speed, 31.5f);

  // 14.9 s is 745 frames and the next 0.2 s adds 10, so the two checks sit on either side of the
  // 15 s limit.
  seconds(14.9f);
  EXPECT_FLOAT_EQ(player->speed, 31.5f);
  seconds(0.2f);
  EXPECT_FLOAT_EQ(player->speed, 21.5f);
  EXPECT_FALSE(reward->speedWait);
  EXPECT_EQ(GameReward::boostsTaken[GameReward::Speed], 1);
}

TEST_F(GameRewardTest, InvincibilityCountsDownOnItsLabel) {
  reward->NoKilledReward();
  EXPECT_TRUE(player->noKilledSwitch);
  EXPECT_EQ(label->text(), "15") << "the first frame shows the whole time";
  // One frame leaves 14.98 s, which the label shows without its fraction as 14.
  frames(1);
  EXPECT_EQ(label->text(), "14");
  reward->NoKilledReward();
  EXPECT_TRUE(logged(LogLevel::Info, "等待无敌时间结束"));
  EXPECT_EQ(videos(), 1u);
  // With the frame above this makes 14.52 s: 0.48 s remain, so the label reads 0 while the
  // protection still holds. The next 0.5 s passes 15 s.
  seconds(14.5f);
  EXPECT_EQ(label->text(), "0");
  EXPECT_TRUE(player->noKilledSwitch);
  seconds(0.5f);
  EXPECT_EQ(label->text(), "");
  EXPECT_FALSE(player->noKilledSwitch);
  EXPECT_FALSE(reward->noKilledWait);
  reward->NoKilledReward();
  EXPECT_EQ(videos(), 2u) << "once it is over it can be had again";
}

TEST_F(GameRewardTest, GrowthRaisesTheCameraPastTheCap) {
  struct Case {
    float cameraY, expected;
  };
  // The cap of 150 is compared before the step: 140 is below it and becomes 140 * 1.3 = 182, while
  // 150 and 160 stay. Size and speed still grow in those two cases.
  for (Case c : {Case{140.0f, 182.0f}, Case{150.0f, 150.0f}, Case{160.0f, 160.0f}}) {
    SCOPED_TRACE(c.cameraY);
    player->cameraY = c.cameraY;
    player->speed = 20.0f;
    // Unequal x and z show that both are multiplied by 1.5 on their own, with y left at 1.
    player->transform()->setLocalScale({2.0f, 1.0f, 3.0f});
    reward->BecomeBigReward();
    EXPECT_FLOAT_EQ(player->cameraY, c.expected);
    EXPECT_FLOAT_EQ(player->speed, 21.5f);
    seconds(0.2f);
    EXPECT_EQ(player->transform()->localScale(), Vec3(3.0f, 1.0f, 4.5f));
  }
  EXPECT_EQ(GameReward::boostsTaken[GameReward::BecomeBig], 3);
  EXPECT_EQ(videos(), 3u) << "growth has no running check";
}

class WorldPrizes : public GameRewardTest {
 protected:
  WorldPrizes() {
    Engine::BuildScope scope(*e);
    auto* bounds = GameObject::create("map")->addComponent<city::MapBounds>();
    bounds->xMinus = marker("xMinus", {-50, 0, 0});
    bounds->xPlus = marker("xPlus", {50, 0, 0});
    bounds->zMinus = marker("zMinus", {0, 0, -50});
    bounds->zPlus = marker("zPlus", {0, 0, 50});
    e->templates().define("WorldReward", [] {
      GameObject* g = GameObject::create("WorldReward");
      g->setLayer(city::CityLayers::Pickup);
      g->addComponent<SphereCollider>()->setTrigger(true);
      g->addComponent<city::SelfRotate>();
      g->addComponent<MeshRenderer>();
      return g;
    });
    auto* busObject = GameObject::create("bus");
    bus = busObject->addComponent<frontend::EventManager>();
  }
  static GameObject* marker(const std::string& name, const Vec3& at) {
    GameObject* g = GameObject::create(name);
    g->transform()->setPosition(at);
    return g;
  }
  // Queues a pickup; nothing appears until WorldRewardCreate runs. The claim is what the popup's
  // button later calls.
  void prize(const std::string& name, const Vec3& offset, std::function<void()> claim) {
    city::WorldData d;
    d.name = name;
    d.XOffest = offset.x, d.YOffest = offset.y, d.ZOffest = offset.z;
    d.sprite = "sprite-" + name;
    d.rewardEvent.add(std::move(claim));
    reward->worldData.push_back(std::move(d));
  }
  frontend::EventManager* bus = nullptr;
};

TEST_F(WorldPrizes, PickupsStandAroundThePlayerInsideTheMap) {
  reward->WorldRewardCreate();
  EXPECT_EQ(e->findObjectsOfType<city::SelfRotate>().size(), 0u) << "a map without pickups creates nothing";

  player->transform()->setPosition({30, 0, 10});
  prize("加速", {10, 0, 0}, [] {});
  prize("远方", {60, 0, -200}, [] {});
  Log::clear();
  reward->WorldRewardCreate();
  frames(1);
  auto prizes = e->findObjectsOfType<city::SelfRotate>();
  ASSERT_EQ(prizes.size(), 2u);
  EXPECT_EQ(prizes[0]->name, "加速");
  EXPECT_EQ(prizes[0]->transform()->position(), Vec3(40, 0, 10));
  EXPECT_EQ(prizes[0]->gameObject()->getComponent<MeshRenderer>()->material().texture, "sprite-加速");
  // 30 + 60 = 90 and 10 - 200 = -190 lie outside the markers at 50 and -50, so the pickup is
  // pulled to 2 units inside them.
  EXPECT_EQ(prizes[1]->transform()->position(), Vec3(48, 0, -48)) << "clamped inside the bounds";
  EXPECT_EQ(logged(LogLevel::Warning, "远方"), 1u);
}

TEST_F(WorldPrizes, OnlyThePlayersHoleTakesAPrizeAndThePopupOffersIt) {
  // The popup window, as the match screen carries it.
  ui::Canvas* canvas = ui::UiFactory::canvas("popups");
  GameObject* window =
      ui::UiFactory::panel(canvas->transform(), "popup", ui::Placement::fill(), Color::clear);
  auto* popup = window->addComponent<frontend::MyScript>();
  popup->mode = frontend::Mode::Popup;
  popup->text = ui::UiFactory::text(window->transform(), "msg", ui::Placement::fill(), "", 20, Color::white);
  popup->button = ui::UiFactory::button(window->transform(), "claim", ui::Placement::fill(), "领取",
                                        Color::white, Color::black);
  int speed = 0, grow = 0;
  prize("加速", {6, 0, 0}, [&] { ++speed; });
  prize("变大", {-6, 0, 0}, [&] { ++grow; });
  // The popup has to start before a pickup opens it, since its start hides the window.
  frames(1);
  EXPECT_FALSE(window->activeSelf()) << "the window hides itself at start";
  EXPECT_TRUE(logged(LogLevel::Info, "MyScript Start method executed."));
  reward->WorldRewardCreate();
  frames(1);
  auto prizes = e->findObjectsOfType<city::SelfRotate>();
  ASSERT_EQ(prizes.size(), 2u);
  Collider* playerTrigger = player->sphereCollider.get();
  city::Hole* bot = hole(20, 20);
  frames(1);

  prizes[0]->onTriggerEnter(*bot->sphereCollider);
  EXPECT_TRUE(prizes[0]->gameObject()->activeSelf()) << "a bot passes it by";
  EXPECT_FALSE(window->activeSelf());

  prizes[0]->onTriggerEnter(*playerTrigger);
  EXPECT_FALSE(prizes[0]->gameObject()->activeSelf());
  EXPECT_TRUE(window->activeSelf());
  EXPECT_EQ(popup->text->text(), "恭喜获得\"加速\"奖励，点击领取");
  // A second offer while the first is open replaces message and claim.
  prizes[1]->onTriggerEnter(*playerTrigger);
  EXPECT_EQ(popup->text->text(), "恭喜获得\"变大\"奖励，点击领取");
  popup->button->click();
  EXPECT_EQ(speed, 0);
  EXPECT_EQ(grow, 1);
  EXPECT_FALSE(window->activeSelf());
  prizes[1]->onTriggerEnter(*playerTrigger);
  EXPECT_EQ(grow, 1) << "a prize is taken once";

  // The hole's real trigger finds a prize it drives over.
  prize("无敌", {0, 0, 12}, [] {});
  // With the first two entries gone, the next call creates just the third prize. It must run
  // before the player moves, because offsets count from the player's position: afterwards the
  // prize would stand at z = 24.
  reward->worldData.erase(reward->worldData.begin(), reward->worldData.begin() + 2);
  reward->WorldRewardCreate();
  frames(2);
  player->transform()->setPosition({0, 0, 12});
  frames(3);
  EXPECT_TRUE(window->activeSelf());
  EXPECT_EQ(popup->text->text(), "恭喜获得\"无敌\"奖励，点击领取");
}

}  // namespace
