/*
 * Checks how the leader's crown is placed, sized and handed over. A crown is given a hole's index
 * in the static Hole registry; stepping the engine then sets its size at once and glides it to a
 * point above that hole. The fixture owns the engine and clears the registry on both sides of a
 * test, because indices are handed out from zero. One test lets the match menu's score refresh
 * choose the index instead of setting it directly.
 */
#include <gtest/gtest.h>

#include "city/CrownTrack.h"
#include "city/GameMenu.h"
#include "city/Hole.h"
#include "city/LeaderCrown.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "frontend/BoardMenu.h"
#include "tests/common/Fixtures.h"

using namespace engine;
using city::CrownTrack;
using city::Hole;

namespace {

class CrownTest : public ::testing::Test {
 protected:
  CrownTest() {
    Log::setConsole(false);
    Hole::MainReset();
  }
  // The body runs before the member e is destroyed, so the registry is emptied while the engine
  // still exists.
  ~CrownTest() override { Hole::MainReset(); }

  // A hole in the registry at a place and width (its x scale).
  Hole* hole(const Vec3& at, float width) {
    GameObject* g = GameObject::create("Hole");
    g->transform()->setPosition(at);
    g->transform()->setLocalScale(Vec3(width, 1.0f, width));
    return g->addComponent<Hole>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.step(0.02f);
  }
  static void expectVec(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
  }

  Engine e;
};

TEST_F(CrownTest, TheCrownGlidesOverTheLeaderSizedToIt) {
  hole(Vec3(0, 0, 0), 1.0f);
  Hole* leader = hole(Vec3(20, 0, -10), 4.0f);
  ASSERT_EQ(leader->uniqID, 1);
  CrownTrack* crown = city::buildCrown();
  city::LeaderCrown* asLeaderCrown = crown;  // how the standings refresh drives it
  asLeaderCrown->followHole(leader->uniqID);
  EXPECT_EQ(crown->playerUniqID, 1);

  frames(1);
  expectVec(crown->transform()->localScale(), Vec3(9.2f));  // 2.3 x the leader's width, at once
  const Vec3 first = crown->transform()->position();
  // The resting height is 0.3 times the width plus 3, so a hole of width 4 puts the crown at 1.2 +
  // 3 = 4.2.
  const Vec3 target(20, 4 * 0.3f + 3, -10);
  EXPECT_GT(first.x, 0.0f);  // smoothed: on its way, not there
  EXPECT_LT(first.x, target.x);
  frames(60);
  expectVec(crown->transform()->position(), target);

  // The leader grows and moves: the crown's size follows at once, its place rises with the width.
  leader->transform()->setLocalScale(Vec3(10.0f, 1.0f, 10.0f));
  leader->transform()->setPosition(Vec3(25, 0, -10));
  frames(60);
  expectVec(crown->transform()->localScale(), Vec3(23.0f));
  expectVec(crown->transform()->position(), Vec3(25, 6, -10));
  EXPECT_NEAR(crown->velocity.x, 0.0f, 1e-2f);

  crown->followHole(0);  // a new leader
  frames(60);
  expectVec(crown->transform()->position(), Vec3(0, 3.3f, 0));
  expectVec(crown->transform()->localScale(), Vec3(2.3f));
}

TEST_F(CrownTest, AnIndexOutsideTheRegistryLeavesTheCrownWhereItIs) {
  hole(Vec3(5, 0, 5), 2.0f);
  CrownTrack* crown = city::buildCrown();
  crown->transform()->setPosition(Vec3(1, 2, 3));
  // With one hole registered only index 0 is valid: -1 lies below the range, 1 is the first index
  // past its end and 7 is far beyond. Neither place nor size may change, so the scale stays 1.
  for (int id : {-1, 1, 7}) {
    crown->followHole(id);
    frames(10);
    expectVec(crown->transform()->position(), Vec3(1, 2, 3));
    expectVec(crown->transform()->localScale(), Vec3(1.0f));
  }
  crown->followHole(0);
  frames(60);
  expectVec(crown->transform()->position(), Vec3(5, 3.6f, 5));
}

TEST_F(CrownTest, TheStandingsRefreshCrownsTheTopScorerAndFillsTheBoardRows) {
  const testcommon::ScopedMemoryStore freshStore;
  Hole* a = hole(Vec3(0, 0, 0), 1.0f);
  Hole* b = hole(Vec3(10, 0, 0), 3.0f);
  Hole* c = hole(Vec3(-10, 0, 5), 2.0f);
  CrownTrack* crown = city::buildCrown();
  ui::Canvas* canvas = ui::UiFactory::canvas("Canvas");
  frontend::BoardMenu* board = frontend::buildBoardMenu(canvas->transform()).board;
  auto* menu = GameObject::create("GameMenu")->addComponent<city::GameMenu>();
  menu->crownTrack = crown;
  menu->board = board;

  a->score = 1.0f;
  b->score = 12.25f;
  c->score = 12.25f;  // a tie keeps registry order: b leads
  menu->updateScore();
  EXPECT_EQ(crown->playerUniqID, b->uniqID);
  // No names were set, so the row holds just its rank. Scores are shown times ten without the
  // fraction: 12.25 gives 122.5 and then "122".
  EXPECT_EQ(board->nameTextArray[0]->text(), "1. ");
  EXPECT_EQ(board->scoreTextArray[0]->text(), "122");
  EXPECT_EQ(board->scoreTextArray[2]->text(), "10");
  // Three holes leave the fourth row blank.
  EXPECT_EQ(board->nameTextArray[3]->text(), "");
  frames(60);
  expectVec(crown->transform()->position(), Vec3(10, 3.9f, 0));

  c->score = 20.0f;
  menu->updateScore();
  EXPECT_EQ(crown->playerUniqID, c->uniqID);
  frames(60);
  expectVec(crown->transform()->position(), Vec3(-10, 3.6f, 5));
}

TEST_F(CrownTest, TheBuiltCrownIsAModelWithItsTracker) {
  CrownTrack* crown = city::buildCrown();
  EXPECT_EQ(crown->gameObject()->name(), "Crown");
  // -1 is outside the registry, so a crown that has been given no hole stays put.
  EXPECT_EQ(crown->playerUniqID, -1);
  EXPECT_GE(crown->gameObject()->getComponentsInChildren<MeshRenderer>().size(), 6u);
}

}  // namespace
