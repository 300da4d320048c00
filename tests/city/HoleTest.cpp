/*
 * Tests the life of a hole during a match: its start values, growth, the test that decides whether
 * another hole eats it, death and return, steering, the following camera and its colours. Other
 * holes' bodies leave their names on a victim's rim markers; the kill test reads those lists,
 * picks an eater in registry order and sets deadName, and playerDead then pays the eater and
 * starts the wait. Several tests step into this chain halfway by filling the lists or deadName
 * themselves. Tests of the player set isPlayer by hand after the frame on which the hole starts.
 */
#include "city/HolePlayerDead.h"
#include "city/VideoSkinSelection.h"
#include "city/control_joystick.h"
#include "engine/math/MathUtil.h"
#include "tests/city/MatchFixture.h"

using namespace engine;
using city::GameMenu;
using city::Hole;
using city::HoleExit;
using city::HoleGeometry;
using citytest::CityTest;

namespace {

class HoleTest : public CityTest {
 protected:
  // Fills every rim marker of a hole with the given names.
  static void cover(Hole* victim, const std::vector<std::string>& names) {
    for (auto& rim : victim->holeExitArray) rim->enterPlayerNameList = names;
  }
  static bool anyListed(const Hole* h) {
    for (const auto& rim : h->holeExitArray)
      if (!rim->enterPlayerNameList.empty()) return true;
    return false;
  }
  static void expectVec(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
  }
};

TEST_F(HoleTest, OverlappingHolesDrawTheirRingsAtDistinctHeights) {
  std::vector<float> heights;
  for (int i = 0; i < 8; ++i) hole(0, 0, 40);
  frames(1);
  for (Hole* h : Hole::InstanceArray) {
    const float ring = h->circleImage->transform()->position().y;
    EXPECT_GT(ring, 0.0f);
    // Eight rings share this band and must differ pairwise by more than 0.01, so a ring is
    // compared with every earlier one and not just the last.
    EXPECT_LT(ring, 0.2f) << "still flat on the ground";
    for (float other : heights)
      EXPECT_GT(std::fabs(ring - other), 0.01f) << "the depth test tells them apart";
    heights.push_back(ring);
  }
}

TEST_F(HoleTest, RegistryNamesAndStartValues) {
  Hole* a = hole(0, 0);
  Hole* b = hole(10, 0, 3.0f);
  EXPECT_EQ(a->uniqID, 0);
  EXPECT_EQ(b->uniqID, 1);
  EXPECT_EQ(b->holeName(), "hole-1");
  EXPECT_FLOAT_EQ(a->triggerRadius(), HoleGeometry::kSwallowRadius);
  frames(1);
  // Speed and camera height start the same for a hole of width 3 as for one of width 1, and scale
  // stays 1: it does not mirror the width on the transform.
  EXPECT_FLOAT_EQ(b->speed, 11.0f);
  EXPECT_FLOAT_EQ(b->cameraY, 21.0f);
  EXPECT_FLOAT_EQ(b->scale, 1.0f);
  EXPECT_EQ(b->holeExitArray.size(), static_cast<std::size_t>(HoleGeometry::kRimCount));
  EXPECT_NE(b->botHole.get(), nullptr);
  EXPECT_EQ(
      b->gameObject()->transform()->find("hole-1")->gameObject()->getComponent<city::HolePlayerDead>() !=
          nullptr,
      true)
      << "the body marker carries its hole's name";
}

TEST_F(HoleTest, GrowthSpeedAndCameraStopAtTheirCaps) {
  struct Case {
    float width, cameraY, amount;
    float grownTo, speedGain, cameraAfter;
  };
  // Eating 2 widens the hole by 2, adds 2 * 0.15 = 0.3 speed and lifts the camera by 2 * 1.18 =
  // 2.36. The limits, 80 for the width and 150 for the camera, are compared before the step, so
  // 79.5 + 5 ends at 84.5 and 149 + 5.9 at 154.9.
  const Case cases[] = {
      {1.0f, 21.0f, 2.0f, 3.0f, 0.3f, 23.36f},
      {79.5f, 149.0f, 5.0f, 84.5f, 0.75f, 154.9f},  // the last step may pass both caps
      {80.0f, 150.0f, 5.0f, 80.0f, 0.0f, 150.0f},   // at the caps nothing changes any more
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    Hole* h = hole(0, 0, c.width);
    frames(1);
    h->cameraY = c.cameraY;
    const float speed = h->speed;
    h->eat(c.amount);
    EXPECT_FLOAT_EQ(h->score, c.amount);
    EXPECT_NEAR(h->speed - speed, c.speedGain, 1e-5f);
    EXPECT_NEAR(h->cameraY, c.cameraAfter, 1e-4f);
    seconds(0.2f);
    const Vec3 s = h->transform()->localScale();
    EXPECT_FLOAT_EQ(s.x, c.grownTo);
    EXPECT_FLOAT_EQ(s.z, c.grownTo);
    EXPECT_FLOAT_EQ(s.y, 1.0f);
    // Past the caps a further eat adds score only.
    h->eat(1.0f);
    if (c.grownTo >= 80.0f) {
      seconds(0.2f);
      EXPECT_FLOAT_EQ(h->transform()->localScale().x, c.grownTo);
      EXPECT_NEAR(h->speed - speed, c.speedGain, 1e-5f);
    }
    if (c.cameraAfter >= 150.0f) {
      EXPECT_NEAR(h->cameraY, c.cameraAfter, 1e-4f);
    }
    e->destroyImmediate(h->gameObject());
  }
}

TEST_F(HoleTest, KillTestNeedsOneHoleOverEveryRimMarker) {
  struct Case {
    const char* name;
    int mode;
    std::vector<std::vector<std::string>> lists;  // per marker; the last entry repeats
    bool eaten;
    const char* eater;
    bool cleared;
  };
  // The order inside a marker's list does not count: with hole-2 named before hole-1, hole-1 still
  // eats because it comes first in the registry. The lists are emptied once one hole covers the
  // whole rim, even if a teammate in mode 3 keeps the victim alive; a rim that no single hole
  // covers keeps its names.
  const Case cases[] = {
      {"covered", 0, {{"hole-2"}}, true, "hole-2", true},
      {"one marker free", 0, {{}, {"hole-2"}}, false, "", false},
      {"two holes share the rim", 0, {{"hole-1"}, {"hole-2"}}, false, "", false},
      {"both cover: the first in the registry eats", 0, {{"hole-2", "hole-1"}}, true, "hole-1", true},
      {"teammate", 3, {{"hole-2"}}, false, "", true},
      // A teammate earlier in the registry blocks a rival that covers the victim as well.
      {"teammate before a rival", 3, {{"hole-3", "hole-2"}}, false, "", true},
      {"rival before a teammate", 3, {{"hole-1", "hole-2"}}, true, "hole-1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene restarts the names at hole-0, which the lists in the table rely on.
    freshScene();
    Match m = running(c.mode);
    std::vector<Hole*> holes;
    // At 40 units apart the holes' own bodies reach no foreign rim, so the lists hold just what
    // the case puts there.
    for (int i = 0; i < 4; ++i) holes.push_back(hole(40.0f * static_cast<float>(i), 0));
    frames(1);
    holes[0]->setColor(0, palette()[0]);
    holes[1]->setColor(1, palette()[1]);
    holes[2]->setColor(0, palette()[0]);  // the victim's teammate in mode 3
    holes[3]->setColor(1, palette()[1]);
    m.menu->isStartGame = false;  // the test calls the kill test itself
    Hole* victim = holes[0];
    const auto& rims = victim->holeExitArray;
    // For a row with two lists, marker 0 gets the first and the others the second, so no hole is
    // on the whole rim.
    for (std::size_t k = 0; k < rims.size(); ++k)
      rims[k]->enterPlayerNameList = c.lists[std::min(k, c.lists.size() - 1)];
    EXPECT_EQ(victim->playerDeadController(), c.eaten);
    EXPECT_EQ(victim->deadName, c.eater);
    EXPECT_EQ(!anyListed(victim), c.cleared);
  }
}

TEST_F(HoleTest, ABiggerHoleCoversASmallerOneAndEatsItsArea) {
  running(0);
  Hole* big = hole(0, 0, 3.0f);
  Hole* small = hole(0.6f, 0.3f, 1.0f);
  seconds(0.1f);
  EXPECT_TRUE(small->isDead);
  EXPECT_FALSE(big->isDead);
  EXPECT_EQ(big->kill, 1);
  EXPECT_EQ(small->dead, 1);
  EXPECT_NEAR(big->score, 0.5f * 0.5f * MathUtil::pi * 1.0f * 0.15f, 1e-5f);
  EXPECT_FALSE(small->sphereCollider->enabled()) << "a dead hole swallows nothing";
  EXPECT_FALSE(anyListed(small));
}

TEST_F(HoleTest, EatingAHoleIsWorthItsOpening) {
  running(0);
  Hole* eater = hole(0, 0);
  Hole* victim = hole(50, 0, 4.0f);
  frames(1);
  // playerDead finds the eater by this name, so the kill test is not needed and the holes can stay
  // 50 units apart.
  victim->deadName = "hole-0";
  victim->playerDead();
  // The worth grows with the width, not its square: 0.25 * pi * 4 * 0.15 = 0.4712 for width 4,
  // four times the 0.1178 of a hole of width 1.
  EXPECT_NEAR(eater->score, 0.4712389f, 1e-5f);
  EXPECT_TRUE(victim->isDead);
}

// The template's geometry: a hole never covers itself, and covers another only when clearly larger.
TEST_F(HoleTest, OnlyAClearlySmallerHoleIsCovered) {
  running(0);
  struct Case {
    float ratio;
    bool eaten;
  };
  for (float width : {1.0f, 6.0f, 40.0f}) {
    // The threshold lies between 1.1 and 1.2 times the width and has to hold at widths 1, 6 and 40
    // alike. At 1.0 the two are equal and neither may be eaten.
    for (Case c : {Case{1.0f, false}, Case{1.1f, false}, Case{1.2f, true}, Case{2.0f, true}}) {
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(c.ratio));
      Hole* victim = hole(0, 0, width);
      Hole* other = hole(0, 0, width * c.ratio);
      frames(1);
      victim->transform()->setLocalScale(Vec3(width, 1, width));
      other->transform()->setLocalScale(Vec3(width * c.ratio, 1, width * c.ratio));
      seconds(0.1f);
      EXPECT_EQ(victim->isDead, c.eaten);
      EXPECT_FALSE(other->isDead) << "the larger one is never covered";
      for (const auto& rim : other->holeExitArray)
        EXPECT_FALSE(rim->lists(other->holeName())) << "its own body reaches no rim marker of its own";
      e->destroyImmediate(victim->gameObject());
      e->destroyImmediate(other->gameObject());
      Hole::MainReset();
    }
  }
}

TEST_F(HoleTest, AnInvincibleHoleHasToBeCoveredAgain) {
  running(0);
  Hole* victim = hole(0, 0);
  Hole* big = hole(30, 0, 3.0f);
  frames(1);
  big->transform()->setLocalScale(Vec3(3, 1, 3));
  // Names are added when a body enters a marker, not while it stays. The kill test empties the
  // lists even though the victim is protected, so the big hole has to leave and come back before
  // it counts again.
  victim->noKilledSwitch = true;
  big->transform()->setPosition(Vec3(0.2f, 0, 0));
  seconds(0.1f);
  EXPECT_FALSE(victim->isDead);
  EXPECT_FALSE(anyListed(victim)) << "the kill test cleared the lists";
  victim->noKilledSwitch = false;
  seconds(0.2f);
  EXPECT_FALSE(victim->isDead) << "staying on top does not count again";
  big->transform()->setPosition(Vec3(30, 0, 0));
  seconds(0.1f);
  big->transform()->setPosition(Vec3(0.2f, 0, 0));
  seconds(0.1f);
  EXPECT_TRUE(victim->isDead);
}

TEST_F(HoleTest, ThePlayerWaitsFiveSecondsWithTheCountdownShown) {
  Match m = running(0);
  Hole* eater = hole(40, 0);
  Hole* player = hole(0, 0);
  frames(1);
  player->isPlayer = true;
  player->deadName = eater->holeName();
  player->playerDead();
  ui::CanvasGroup* death = m.menu->deathPanel.get();
  EXPECT_TRUE(death->gameObject()->activeSelf());
  EXPECT_EQ(m.menu->startTimeText->text(), "5");
  // The extra 0.3 s lets the panel fade in and moves the samples off the full seconds: the loop
  // reads the text at 1.3, 2.3, 3.3 and 4.3 s, and the return is checked at 5.3 s.
  seconds(0.3f);
  EXPECT_FLOAT_EQ(death->alpha(), 1.0f);
  for (const char* shown : {"4", "3", "2", "1"}) {
    seconds(1.0f);
    EXPECT_EQ(m.menu->startTimeText->text(), shown);
    EXPECT_TRUE(player->isDead);
  }
  seconds(1.0f);
  EXPECT_FALSE(player->isDead);
  EXPECT_EQ(m.menu->startTimeText->text(), "");
  EXPECT_FALSE(death->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(death->alpha(), 0.0f);
  for (const auto& s : player->swallowTriggers) EXPECT_TRUE(s->enabled());
  EXPECT_EQ(player->dead, 1);
  EXPECT_FLOAT_EQ(player->cameraY, 21.0f) << "being eaten costs only the wait";
}

TEST_F(HoleTest, ABotVanishesForTheWaitAndComesBackWithItsArrow) {
  Match m = running(0);
  Hole* eater = hole(40, 0);
  Hole* bot = hole(0, 0);
  frames(1);
  bot->colorIndex = 3;
  m.menu->showIndicator(bot, true);
  bot->deadName = eater->holeName();
  bot->playerDead();
  EXPECT_FALSE(m.arrows->has(bot->transform()));
  for (const auto& child : bot->childrenObjectArray) EXPECT_FALSE(child->activeSelf());
  // 4.9 s and 5.1 s lie on either side of the 5 s wait.
  seconds(4.9f);
  EXPECT_TRUE(bot->isDead);
  seconds(0.2f);
  EXPECT_FALSE(bot->isDead);
  ASSERT_TRUE(m.arrows->has(bot->transform()));
  EXPECT_EQ(m.arrows->indicatorFor(bot->transform())->style, 3);
  for (const auto& child : bot->childrenObjectArray) EXPECT_TRUE(child->activeSelf());
}

TEST_F(HoleTest, DeathmatchTakesBotsOutAndEndsOnThePlayer) {
  Match m = running(1);
  Hole* eater = hole(40, 0);
  Hole* bot = hole(0, 0);
  Hole* player = hole(-40, 0);
  frames(1);
  player->isPlayer = true;
  bot->score = 4.0f;
  bot->deadName = eater->holeName();
  bot->playerDead();
  EXPECT_FALSE(bot->gameObject()->activeSelf());
  seconds(6.0f);
  EXPECT_FALSE(bot->gameObject()->activeSelf()) << "out for the rest of the match";
  // The switched-off bot stays registered, so the standings still list three holes and its 4
  // points keep it first.
  ASSERT_EQ(Hole::InstanceArray.size(), 3u);
  m.menu->updateScore();
  EXPECT_EQ(m.menu->scoreList.size(), 3u);
  EXPECT_FLOAT_EQ(m.menu->scoreList[0].score, 4.0f) << "its row keeps its last score";
  EXPECT_FALSE(m.menu->isGameDone);

  player->deadName = eater->holeName();
  player->playerDead();
  EXPECT_TRUE(m.menu->isGameDone);
  EXPECT_EQ(store().getInt("gameDoneCount"), 1);
}

TEST_F(HoleTest, ThePlayerTurnsWithTheStickAndMovesOnlyWhileTheMatchRuns) {
  Match m = running(0);
  m.menu->isStartGame = false;
  GameObject* stickObj = GameObject::create("Stick");
  GameObject* base = GameObject::create("background", stickObj->transform());
  GameObject* knob = GameObject::create("center", base->transform());
  base->transform()->setPosition(Vec3(400, 300, 0));
  knob->transform()->setPosition(Vec3(400, 300, 0));
  auto* stick = stickObj->addComponent<city::control_joystick>();
  stick->background = base;
  stick->center = knob;
  stick->keyboard = false;
  m.menu->joystick = stick;
  Hole* player = hole(0, 0);
  frames(1);
  player->isPlayer = true;

  // Camera yaw 270: screen up is world -x, so a stick pushed up turns the hole to a yaw of 270.
  knob->transform()->setPosition(Vec3(400, 300 + stick->r, 0));
  frames(5);
  EXPECT_NEAR(MathUtil::deltaAngle(player->transform()->eulerAngles().y, 270.0f), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(player->angleAux, 90.0f);
  expectVec(player->transform()->position(), Vec3(0.0f), 1e-5f);  // the countdown: turn, do not move

  m.menu->isStartGame = true;
  frames(50);
  expectVec(player->transform()->position(), Vec3(-11.0f, 0.0f, 0.0f), 0.02f);  // speed 11 for 1 s

  knob->transform()->setPosition(Vec3(400, 300, 0));  // centred: no direction, no force
  // A centred stick keeps the last heading: 270 must survive and x must stay near -11.
  frames(10);
  EXPECT_NEAR(MathUtil::deltaAngle(player->transform()->eulerAngles().y, 270.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(player->transform()->position().x, -11.0f, 0.02f);
}

TEST_F(HoleTest, TheCameraSettlesBehindAndAboveThePlayer) {
  running(0);
  Hole* player = hole(5, -7);
  frames(1);
  player->isPlayer = true;
  struct Case {
    float yaw;
    float directionAngle;
    Vec3 offset;  // in units of cameraY
  };
  // directionAngle is 270 minus the yaw: 90 gives 180, and 0 gives 270. The offset points against
  // the camera's view, so at yaw 270, which looks along -x, the camera settles cameraY = 21 units
  // along +x and 21 up, at (26, 21, -7).
  for (Case c : {Case{270, 0, {1, 1, 0}}, Case{90, 180, {-1, 1, 0}}, Case{180, 90, {0, 1, 1}},
                 Case{0, 270, {0, 1, -1}}}) {
    SCOPED_TRACE(c.yaw);
    camera->setEulerAngles(Vec3(45, c.yaw, 0));
    seconds(3.0f);
    EXPECT_FLOAT_EQ(player->directionAngle, c.directionAngle);
    expectVec(camera->position(), Vec3(5, 0, -7) + c.offset * player->cameraY, 0.01f);
  }
}

// Answers yes to the skin question without looking at the store; which skin it is still comes from
// SelectSkinIndex.
class SkinChoice : public Component, public city::VideoSkinSelection {
 public:
  bool SelectSkins() const override { return true; }
};

TEST_F(HoleTest, ColoursAndTheTexturedSkin) {
  Match m = running(0);
  Hole* bot = hole(0, 0);
  Hole* player = hole(20, 0);
  frames(1);
  player->isPlayer = true;
  const Color c = palette()[6];
  bot->setColor(6, c);
  EXPECT_EQ(bot->colorIndex, 6);
  EXPECT_EQ(bot->circleImage->material().color, c);
  EXPECT_EQ(bot->arrowImage->material().color, c);
  EXPECT_EQ(bot->nickText->color(), c);

  player->setColor(2, c);
  EXPECT_EQ(player->circleImage->material().texture, "") << "no textured skin chosen";
  store().setInt("SelectSkinIndex", 2);
  m.menu->videoSkins = GameObject::create("skins")->addComponent<SkinChoice>();
  // setColor runs again so that it picks up the skin. The stored index counts from zero and the
  // texture names from one, so index 2 gives skins/3.
  player->setColor(2, c);
  EXPECT_EQ(player->circleImage->material().color, Color::white);
  EXPECT_EQ(player->circleImage->material().texture, "skins/3");
  expectVec(player->circleImage->transform()->localScale(), Vec3(2.5f, 3.0f, 3.0f));
  EXPECT_EQ(player->arrowImage->material().color, c);
  // The skin and its index are still set here, so the bot's plain ring comes from it not being the
  // player.
  bot->setColor(1, c);
  EXPECT_EQ(bot->circleImage->material().texture, "") << "bots never wear the skin";
}

}  // namespace
