/*
 * Runs the end-of-match board against a fake match controller, with real engine objects standing
 * for the overlays. The fixture builds both, steps one frame so that the board hides itself, and
 * gives the tests helpers for stepping time and replaying a game end. Opening the board hides the
 * overlays, refreshes level and bonus and starts a fade-in; closing fades it out and brings back
 * the overlays that fit the mode. Level progress lives in the store, while the bonus on offer is
 * held by the match and read back by the board.
 */
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "frontend/BoardMatch.h"
#include "frontend/BoardMenu.h"
#include "frontend/PlayerLevel.h"
#include "services/Constant.h"
#include "tests/frontend/FrontendTestUtil.h"

using namespace engine;
using frontend::BoardMatch;
using frontend::BoardMenu;

namespace {

// The match controller as the board sees it: its mode, its running flag, the bonus it holds and its
// three overlays as real objects.
class FakeMatch : public Component, public BoardMatch {
 public:
  int gameType = 0;
  bool isStartGame = false;
  float rewardVideoScore = 0.0f;
  int leaves = 0;
  // Indexed by the numeric value of Overlay, so the fixture has to fill it in the enum's order.
  GameObject* overlays[3] = {};

  int boardGameType() const override { return gameType; }
  bool boardIsStartGame() const override { return isStartGame; }
  float boardRewardVideoScore() const override { return rewardVideoScore; }
  void setBoardRewardVideoScore(float v) override { rewardVideoScore = v; }
  void setBoardOverlay(Overlay which, bool shown) override {
    overlays[static_cast<int>(which)]->setActive(shown);
  }
  // Only counts, so a test can see that the board passed the continue press on.
  void OnClick() override { ++leaves; }

  bool shown(Overlay which) const { return overlays[static_cast<int>(which)]->activeSelf(); }
};

using Overlay = BoardMatch::Overlay;

class BoardMenuTest : public frontendtest::FrontendTest {
 protected:
  // The bridge and the match are created before the board, so both are already there when the
  // board first runs a frame.
  BoardMenuTest() {
    bridge = GameObject::create("Constant")->addComponent<services::Constant>();
    GameObject* g = GameObject::create("GameMenu");
    match = g->addComponent<FakeMatch>();
    // The order must match the Overlay values, since FakeMatch turns an Overlay straight into an
    // index.
    const char* names[] = {"IndicatorLayer", "ScorePanel", "PercentPanel"};
    for (int i = 0; i < 3; ++i) match->overlays[i] = GameObject::create(names[i], g->transform());
    canvas = ui::UiFactory::canvas("Canvas");
    widgets = frontend::buildBoardMenu(canvas->transform());
    board = widgets.board;
    frames(1);  // the board's start hides it
  }

  void frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) e.step(dt);
  }
  float alpha() const { return board->canvasGroup->alpha(); }
  std::string bonusLabel() const { return board->rewardScoreText->text(); }
  // What the match controller does at game end before it opens the board (raw score s).
  void gameEnd(float rawScore) {
    // A raw score of 100 adds 1000 level points and leaves half of that, 500, as the bonus.
    frontend::PlayerLevel::addLevelPoints(rawScore * 10.0f);
    match->rewardVideoScore = rawScore * 10.0f * 0.5f;
    match->isStartGame = false;
    // The result parent starts inactive and is switched on here, before the board opens.
    board->gameDoneParent->setActive(true);
    board->OpenMenu();
  }
  bool overlaysHidden() const {
    return !match->shown(Overlay::IndicatorLayer) && !match->shown(Overlay::ScorePanel) &&
           !match->shown(Overlay::PercentPanel);
  }

  services::Constant* bridge = nullptr;
  // A raw pointer: a test that destroys the match has to clear it and must not use the helpers
  // that read it.
  FakeMatch* match = nullptr;
  ui::Canvas* canvas = nullptr;
  frontend::BoardMenuWidgets widgets;
  BoardMenu* board = nullptr;
};

TEST_F(BoardMenuTest, TheBuiltBoardStartsHiddenWithItsRowsAndControls) {
  EXPECT_EQ(BoardMenu::Instance, board);
  EXPECT_FALSE(board->gameObject()->activeSelf());
  EXPECT_FALSE(board->gameDoneParent->activeSelf());
  EXPECT_EQ(alpha(), 0.0f);

  ASSERT_EQ(board->nameTextArray.size(), 8u);
  for (const auto* column : {&board->scoreTextArray, &board->killTextArray, &board->deadTextArray})
    EXPECT_EQ(column->size(), 8u);
  for (std::size_t i = 0; i < 8; ++i)
    for (const auto* column :
         {&board->nameTextArray, &board->scoreTextArray, &board->killTextArray, &board->deadTextArray}) {
      ui::Text* t = (*column)[i].get();
      ASSERT_NE(t, nullptr);
      EXPECT_TRUE(t->text().empty());
      EXPECT_TRUE(t->transform()->isChildOf(board->gameDoneParent->transform()));
    }
  // Guards against rows that share one text object, which the null and emptiness checks above
  // would not reveal.
  EXPECT_NE(board->nameTextArray[0].get(), board->nameTextArray[1].get());
  for (const auto* h : {&board->levelBar.currentLevelText, &board->levelBar.nextLevelText,
                        &board->levelBar.pointLevelText, &board->levelBar.percentLevelText})
    EXPECT_TRUE(*h);
  EXPECT_TRUE(board->levelBar.levelSlider && board->percentText && board->percentSlider &&
              board->teamSlider && board->team1Text && board->team2Text && board->team1Image &&
              board->team2Image && board->CoinsRewardText && board->rewardScoreButton &&
              board->continueButton);
  ASSERT_NE(widgets.doubelCoinsButton, nullptr);
  EXPECT_FALSE(widgets.doubelCoinsButton->gameObject()->activeSelf());
  // The second argument sets the number of rows; the default checked above is 8.
  EXPECT_EQ(frontend::buildBoardMenu(canvas->transform(), 3).board->nameTextArray.size(), 3u);
}

TEST_F(BoardMenuTest, OpeningShowsTheModesResultGroupAndHidesTheMatchOverlays) {
  struct Case {
    int gameType;
    bool percent, team;
  };
  // Modes 0 and 1 show neither group, mode 2 shows the percent panel and mode 3 the team one.
  const Case cases[] = {{0, false, false}, {1, false, false}, {2, true, false}, {3, false, true}};
  for (const Case& c : cases) {
    // The overlays are switched on first, because the previous case left them hidden and the check
    // below would pass by itself.
    for (GameObject* o : match->overlays) o->setActive(true);
    match->gameType = c.gameType;
    // Cleared in each case so that the count below covers a single opening.
    Log::clear();
    board->OpenMenu();
    EXPECT_TRUE(board->gameObject()->activeSelf()) << c.gameType;
    EXPECT_EQ(board->percentPanel->activeSelf(), c.percent) << c.gameType;
    EXPECT_EQ(board->teamRect->activeSelf(), c.team) << c.gameType;
    EXPECT_TRUE(overlaysHidden()) << c.gameType;
    EXPECT_EQ(loggedExactly("changeState7"), 1u) << c.gameType;
    // From the second case on the board was already fully visible, so this also shows that
    // reopening restarts the fade from zero.
    EXPECT_EQ(alpha(), 0.0f);
    // Eight frames are 0.16 s, inside the fade; the ten after them bring it to 0.36 s, by which
    // time it has ended.
    frames(8);
    EXPECT_GT(alpha(), 0.0f);
    EXPECT_LT(alpha(), 1.0f);
    frames(10);
    EXPECT_EQ(alpha(), 1.0f) << c.gameType;
  }
}

TEST_F(BoardMenuTest, EachBonusPressGrantsTheOfferAndHalvesIt) {
  // One level needs 2850 points here, and the presses below end at 1937.5, so no level-up disturbs
  // the sums.
  store().setInt("levelCurrent", 1);
  store().setFloat("levelNextScore", 2850.0f);
  board->CoinsRewardText->setText("+73");  // the match controller's, left alone by the board
  gameEnd(100.0f);
  EXPECT_EQ(store().getFloat("levelCurrentSumScore"), 1000.0f);
  EXPECT_EQ(bonusLabel(), "+500");
  EXPECT_TRUE(board->rewardScoreButton->interactable());
  EXPECT_EQ(board->levelBar.pointLevelText->text(), "1000/2850");

  struct Press {
    float points;
    const char* label;
  };
  // Each press adds the current offer and then halves it: 1000 + 500 = 1500 leaves 250, and 1750 +
  // 125 = 1875 leaves 62.5, shown as +62.
  const Press presses[] = {{1500.0f, "+250"}, {1750.0f, "+125"}, {1875.0f, "+62"}, {1937.5f, "+31"}};
  for (const Press& p : presses) {
    ASSERT_TRUE(board->rewardScoreButton->click());  // no video: the grant is immediate
    EXPECT_EQ(store().getFloat("levelCurrentSumScore"), p.points);
    EXPECT_EQ(bonusLabel(), p.label);
    EXPECT_TRUE(board->rewardScoreButton->interactable());
  }
  // Only the label is rounded; the stored bonus keeps its fraction, 62.5 / 2 = 31.25.
  EXPECT_EQ(match->rewardVideoScore, 31.25f);
  EXPECT_EQ(board->CoinsRewardText->text(), "+73");
}

TEST_F(BoardMenuTest, TheBonusLabelRoundsHalfToEven) {
  // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4; 1234.49 is no tie and simply
  // rounds down.
  const std::pair<float, const char*> cases[] = {
      {2.5f, "+2"}, {3.5f, "+4"}, {0.0f, "+0"}, {1234.49f, "+1234"}};
  for (const auto& [bonus, label] : cases) {
    match->rewardVideoScore = bonus;
    board->startCheckRewardVideoScore();
    EXPECT_EQ(bonusLabel(), label) << bonus;
  }
}

TEST_F(BoardMenuTest, ABonusPastTheRequirementRaisesOneLevelPerRefresh) {
  store().setInt("levelCurrent", 1);
  store().setFloat("levelNextScore", 2850.0f);
  // Exactly the requirement: reaching it is enough to rise, and 2850 - 2850 leaves 0.
  store().setFloat("levelCurrentSumScore", 2850.0f);
  match->rewardVideoScore = 12000.0f;
  board->OpenMenu();  // the refresh on open consumes the requirement already met
  EXPECT_EQ(store().getInt("levelCurrent"), 2);
  EXPECT_EQ(store().getFloat("levelCurrentSumScore"), 0.0f);

  board->OnClickRewardVideo();  // 12000 points: one level in the refresh that follows the press
  EXPECT_EQ(store().getInt("levelCurrent"), 3);
  // Level 2 costs 5700, so 12000 - 5700 = 6300 remains, which is below the 8550 that level 3 asks
  // for.
  EXPECT_EQ(store().getFloat("levelCurrentSumScore"), 6300.0f);
  EXPECT_EQ(store().getFloat("levelNextScore"), 8550.0f);
  EXPECT_EQ(board->levelBar.currentLevelText->text(), "3");
  EXPECT_EQ(board->levelBar.nextLevelText->text(), "4");
  board->startCheckRewardVideoScore();  // the surplus waits for the next refresh
  EXPECT_EQ(store().getInt("levelCurrent"), 3);
  // 9000 passes the 8550 needed, so this refresh does raise the level.
  store().setFloat("levelCurrentSumScore", 9000.0f);
  board->startCheckRewardVideoScore();
  EXPECT_EQ(store().getInt("levelCurrent"), 4);
}

TEST_F(BoardMenuTest, TheLevelBarRisesOverTheRiseTime) {
  store().setInt("levelCurrent", 1);
  store().setFloat("levelNextScore", 2850.0f);
  store().setFloat("levelCurrentSumScore", 1425.0f);
  board->OpenMenu();
  // 1425 of 2850 is one half; the label shows the final share at once, while the slider climbs to
  // it over the following frames.
  EXPECT_EQ(board->levelBar.percentLevelText->text(), "%50.0");
  frames(28);  // about half of 1.1 s
  const float mid = board->levelBar.levelSlider->value();
  // The bounds are wide, so the test asks only that the slider is on its way and not yet at 0.5.
  EXPECT_GT(mid, 0.1f);
  EXPECT_LT(mid, 0.45f);
  // 58 frames in all make 1.16 s, just past the rise time.
  frames(30);
  EXPECT_FLOAT_EQ(board->levelBar.levelSlider->value(), 0.5f);
}

TEST_F(BoardMenuTest, ClosingActsOnlyWhileTheMatchRuns) {
  match->gameType = 0;
  board->OpenMenu();
  frames(20);
  // The match is not running, so the call must neither start a fade nor bring the overlays back.
  board->CloseMenu();  // after game end: nothing happens
  frames(20);
  EXPECT_TRUE(board->gameObject()->activeSelf());
  EXPECT_EQ(alpha(), 1.0f);
  EXPECT_TRUE(overlaysHidden());

  struct Case {
    int gameType;
    Overlay panel;
  };
  // Only mode 2 brings back the percent panel; modes 0 and 3 bring back the score panel.
  const Case cases[] = {{0, Overlay::ScorePanel}, {2, Overlay::PercentPanel}, {3, Overlay::ScorePanel}};
  for (const Case& c : cases) {
    match->gameType = c.gameType;
    // The flag is lowered again for each case, because the previous one left the match running.
    match->isStartGame = false;
    board->OpenMenu();
    frames(20);
    match->isStartGame = true;
    board->CloseMenu();
    // The call itself leaves the alpha as it was; the fade advances only with the frames that
    // follow.
    EXPECT_EQ(alpha(), 1.0f);
    frames(8);
    EXPECT_TRUE(board->gameObject()->activeSelf()) << "hidden only when the fade is done";
    // The overlays wait for the end of the fade as well, so they do not appear over a board that
    // is still visible.
    EXPECT_TRUE(overlaysHidden());
    frames(10);
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_FALSE(board->gameObject()->activeSelf()) << c.gameType;
    EXPECT_TRUE(match->shown(Overlay::IndicatorLayer)) << c.gameType;
    EXPECT_TRUE(match->shown(c.panel)) << c.gameType;
    // The panel of the other kind must stay hidden, so a close that simply switched on all three
    // overlays would fail here.
    const Overlay other = c.panel == Overlay::ScorePanel ? Overlay::PercentPanel : Overlay::ScorePanel;
    EXPECT_FALSE(match->shown(other)) << c.gameType;
  }
}

TEST_F(BoardMenuTest, TheCloseAtMatchStartShowsTheOverlaysOfANeverShownBoard) {
  // With the overlays off beforehand, the ones seen below can only have been switched on by the
  // close.
  for (GameObject* o : match->overlays) o->setActive(false);
  match->gameType = 2;
  match->isStartGame = true;
  board->CloseMenu();
  frames(20);
  EXPECT_FALSE(board->gameObject()->activeSelf());
  EXPECT_TRUE(match->shown(Overlay::IndicatorLayer));
  EXPECT_TRUE(match->shown(Overlay::PercentPanel));
  EXPECT_FALSE(match->shown(Overlay::ScorePanel));
}

TEST_F(BoardMenuTest, DelayedOpenIsNotCancelledByALaterDirectClose) {
  match->isStartGame = true;
  board->OpenMenu(0.5f);
  board->CloseMenu();
  // 0.4 s have passed, short of the 0.5 s delay; the next ten frames reach 0.6 s and the pending
  // open fires.
  frames(20);
  EXPECT_FALSE(board->gameObject()->activeSelf());
  frames(10);
  EXPECT_TRUE(board->gameObject()->activeSelf());
  // The open came last, so its hiding of the overlays wins over the earlier close.
  EXPECT_TRUE(overlaysHidden());
}

TEST_F(BoardMenuTest, ContinueLeavesThroughTheMatchController) {
  gameEnd(3.0f);
  frames(20);
  ASSERT_TRUE(board->continueButton->click());
  EXPECT_EQ(match->leaves, 1);
}

TEST_F(BoardMenuTest, AnOpenBeforeTheFirstFrameIsNotUndoneByStartUp) {
  frontend::BoardMenuWidgets late = frontend::buildBoardMenu(canvas->transform());
  late.board->gameDoneParent->setActive(true);
  // Opened before any frame has run for this board, so its start comes afterwards and must not
  // hide it as it hid the fixture's board.
  late.board->OpenMenu();
  frames(20);
  EXPECT_TRUE(late.board->gameObject()->activeSelf());
  EXPECT_TRUE(late.board->gameDoneParent->activeSelf());
  EXPECT_EQ(late.board->canvasGroup->alpha(), 1.0f);
}

TEST_F(BoardMenuTest, TheMatchIsFoundWhenNotSetAndMissingPartsAreTolerated) {
  EXPECT_EQ(board->matchLink(), match);  // found in the scene, then kept
  EXPECT_EQ(board->match.get(), match);

  e.destroy(match->gameObject());
  e.destroy(bridge->gameObject());
  // A frame passes so that both destroys have taken effect before the board is used without its
  // partners.
  frames(1);
  match = nullptr;
  // Clears earlier messages, so the counts below belong to the four calls that follow.
  Log::clear();
  board->OpenMenu();
  board->OnClickRewardVideo();
  board->OnClickContinue();
  board->CloseMenu();
  frames(20);
  // Without a match the board still opens, but the close does nothing and leaves it visible.
  EXPECT_TRUE(board->gameObject()->activeSelf());
  // With no match to hold a bonus, the label falls back to zero.
  EXPECT_EQ(bonusLabel(), "+0");
  // Several of the calls above want the match, yet its absence is reported once and not per call.
  EXPECT_EQ(logged(LogLevel::Warning, "BoardMenu: no match controller"), 1u);
  EXPECT_EQ(logged(LogLevel::Warning, "state 7 not sent"), 1u);
}

}  // namespace
