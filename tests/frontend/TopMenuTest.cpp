/*
 * Checks which single action the back key takes for what is on screen. The fixture builds four
 * side panels, a board, a match menu, a quit prompt and a wait screen, hands them to the top menu
 * as links, and runs one frame so that the panels start and hide. Tests then open panels or set
 * gameDone, hold the simulated key for some frames, and count closes, opened prompts and calls to
 * leave the match.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SimulatedInput.h"
#include "frontend/FadePanel.h"
#include "frontend/MenuWidgets.h"
#include "frontend/PopupMenu.h"
#include "frontend/TopMenu.h"
#include "frontend/WaitMenu.h"
#include "tests/frontend/MenuTestUtil.h"

using namespace engine;
using namespace frontend;

namespace {

// A side panel that counts the closes the back key asks for.
class SidePanel : public FadePanel {
 public:
  int closes = 0;
  void start() override { hideAtStart(); }

 protected:
  void animateClose() override {
    // Counted before the base class starts its close, so a repeated request shows up as a second
    // count.
    ++closes;
    FadePanel::animateClose();
  }
};

class BackKey : public frontendtest::MenuTest {
 protected:
  BackKey() {
    // This order fixes the index of a panel in side, in BackCase::sideShown and in both closes
    // lists.
    for (const char* n : {"Settings", "Skin", "Map", "Shop"}) {
      GameObject* g = GameObject::create(n, canvas);
      auto* p = g->addComponent<SidePanel>();
      p->canvasGroup = g->addComponent<ui::CanvasGroup>();
      g->setActive(false);  // built hidden: the back key handler wakes it
      side.push_back(p);
    }
    board = GameObject::create("BoardMenu", canvas);
    board->setActive(false);
    game = GameObject::create("GameMenu", canvas);
    game->setActive(false);
    skinsShop = GameObject::create("VideoSkins", canvas);
    popup = buildPopupMenu(canvas, [] {}).menu;
    popup->gameObject()->setActive(false);
    wait = buildWaitMenu(canvas).menu;
    wait->gameObject()->setActive(false);

    TopMenuLinks links;
    links.menuObjects = {side[0]->gameObject(), side[1]->gameObject(), side[2]->gameObject(),
                         side[3]->gameObject(), popup->gameObject(),   wait->gameObject()};
    links.settingsMenu = side[0]->gameObject();
    links.skinMenu = side[1]->gameObject();
    links.mapMenu = side[2]->gameObject();
    links.shopMenu = side[3]->gameObject();
    links.boardMenu = board;
    links.gameMenu = game;
    links.videoSkinsParent = skinsShop;
    // Both lambdas go through this, so a test can change gameDone after the menu is built and read
    // leaves at any time.
    links.isGameDone = [this] { return gameDone; };
    links.leaveMatch = [this] { ++leaves; };
    // Built last, since it wakes the panels listed in its links.
    top = buildTopMenu(nullptr, links);
    frames(1);  // every panel starts and hides itself
  }

  // Holds the back key for n frames.
  void holdBack(int n) {
    SimulatedInput::keyDown(Key::Escape);
    frames(n);
    // The key comes up for one more frame, so a later hold begins with a new press; n + 1 frames
    // pass in all.
    SimulatedInput::keyUp(Key::Escape);
    frames(1);
  }
  std::vector<int> closes() const {
    std::vector<int> out;
    for (auto* p : side) out.push_back(p->closes);
    return out;
  }

  std::vector<SidePanel*> side;
  GameObject* board = nullptr;
  GameObject* game = nullptr;
  GameObject* skinsShop = nullptr;
  PopupMenu* popup = nullptr;
  WaitMenu* wait = nullptr;
  TopMenu* top = nullptr;
  bool gameDone = false;
  int leaves = 0;
};

TEST_F(BackKey, CreationWakesEveryPanelSoEachHidesItselfAndTheSkinShopIsHidden) {
  EXPECT_EQ(TopMenu::Instance, top);
  EXPECT_EQ(PopupMenu::Instance, popup);
  EXPECT_EQ(WaitMenu::Instance, wait);
  for (auto* p : side) {
    EXPECT_FALSE(p->gameObject()->activeSelf()) << p->name();
    EXPECT_EQ(p->canvasGroup->alpha(), 0.0f);
  }
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  EXPECT_EQ(popup->canvasGroup->alpha(), 0.0f);
  EXPECT_FALSE(wait->gameObject()->activeSelf());
  // The wait screen hides by a zero height, not by alpha, while keepY still holds the full height
  // of 1.
  EXPECT_EQ(wait->transform()->localScale().y, 0.0f);
  EXPECT_EQ(wait->keepY, 1.0f);
  // Created active and left out of menuObjects, so the top menu has to hide it through
  // videoSkinsParent.
  EXPECT_FALSE(skinsShop->activeSelf());
}

// Which panels are shown when the key goes down, and what the key must do.
struct BackCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // Needs four entries, because the test reads one for each side panel; non-zero opens that panel.
  std::vector<int> sideShown;  // settings, skin, map, shop
  bool board, done, wait, game;
  std::vector<int> closes;  // per side panel, after one frame of the key
  bool prompt;
  int leaves;
};

class BackOrder : public BackKey, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackOrder, FirstMatchingRuleActs) {
  const BackCase& c = GetParam();
  for (std::size_t i = 0; i < side.size(); ++i)
    if (c.sideShown[i]) side[i]->OpenMenu();
  board->setActive(c.board);
  gameDone = c.done;
  if (c.wait) wait->OpenMenu();
  game->setActive(c.game);
  // Ten frames let the opening fades finish before the key goes down.
  frames(10);

  holdBack(1);
  EXPECT_EQ(closes(), c.closes);
  EXPECT_EQ(popup->gameObject()->activeSelf(), c.prompt);
  EXPECT_EQ(hostStates(4), c.prompt ? 1u : 0u);
  EXPECT_EQ(leaves, c.leaves);
}

// The rules rank as finished board, wait screen, settings, colours, maps, shop, quit prompt.
// Several rows also show lower-ranked panels, so a rule taken out of order fails them: ThenColours
// shows 0, 1, 1, 1 and expects closes 0, 1, 0, 0, with maps and shop left alone.
INSTANTIATE_TEST_SUITE_P(
    Rules, BackOrder,
    ::testing::Values(
        BackCase{"FinishedBoardLeaves", {1, 1, 1, 1}, true, true, true, true, {0, 0, 0, 0}, false, 1},
        BackCase{"BoardDuringCountdownFallsThrough",
                 {0, 0, 0, 0},
                 true,
                 false,
                 false,
                 true,
                 {0, 0, 0, 0},
                 true,
                 0},
        BackCase{"WaitScreenIgnoresTheKey", {1, 1, 1, 1}, false, false, true, true, {0, 0, 0, 0}, false, 0},
        BackCase{"SettingsFirst", {1, 1, 1, 1}, false, false, false, true, {1, 0, 0, 0}, false, 0},
        BackCase{"ThenColours", {0, 1, 1, 1}, false, false, false, true, {0, 1, 0, 0}, false, 0},
        BackCase{"ThenMaps", {0, 0, 1, 1}, false, false, false, true, {0, 0, 1, 0}, false, 0},
        BackCase{"ThenShop", {0, 0, 0, 1}, false, false, false, false, {0, 0, 0, 1}, false, 0},
        BackCase{"MatchOpensTheQuitPrompt", {0, 0, 0, 0}, false, false, false, true, {0, 0, 0, 0}, true, 0},
        BackCase{"MainMenuIgnoresTheKey", {0, 0, 0, 0}, false, false, false, false, {0, 0, 0, 0}, false, 0},
        BackCase{"FinishedMatchWithoutTheBoardIsNotLeft",
                 {0, 0, 0, 0},
                 false,
                 true,
                 false,
                 false,
                 {0, 0, 0, 0},
                 false,
                 0}),
    [](const ::testing::TestParamInfo<BackCase>& row) { return std::string(row.param.name); });

TEST_F(BackKey, HoldingTheKeyInAMatchReopensTheQuitPromptEveryFrame) {
  game->setActive(true);
  SimulatedInput::keyDown(Key::Escape);
  for (int k = 1; k <= 4; ++k) {
    frames(1);
    EXPECT_EQ(hostStates(4), static_cast<std::size_t>(k));
    // Each open restarts the fade, so the prompt never gets past the first step of it.
    EXPECT_LT(popup->canvasGroup->alpha(), 0.2f);
  }
  SimulatedInput::keyUp(Key::Escape);
  // After the release the last fade runs to its end: seven frames bring alpha to 1 and the count
  // stays at 4.
  frames(7);
  EXPECT_EQ(hostStates(4), 4u);
  EXPECT_EQ(popup->canvasGroup->alpha(), 1.0f);
}

TEST_F(BackKey, HoldingTheKeyOnTheFinishedBoardLeavesOnce) {
  board->setActive(true);
  game->setActive(true);
  gameDone = true;
  // The link just counts and gameDone stays true, so a leave on every held frame would give 5
  // here.
  holdBack(5);
  EXPECT_EQ(leaves, 1);
  EXPECT_FALSE(popup->gameObject()->activeSelf());
}

TEST_F(BackKey, ClosedSidePanelHidesAfterItsFade) {
  side[2]->OpenMenu();
  frames(10);
  holdBack(1);
  // The panel stays active while it fades, so the hide is checked some frames after the press.
  frames(6);
  EXPECT_FALSE(side[2]->gameObject()->activeSelf());
  // The key now finds nothing to close.
  holdBack(1);
  EXPECT_EQ(side[2]->closes, 1);
}

}  // namespace
