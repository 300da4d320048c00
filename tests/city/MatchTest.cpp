/*
 * Plays whole matches against the game menu and checks what reaches the panel, the board, the
 * holes and the stored records. The standings tests fill the hole registry by hand through
 * holesWith; the tests of a running match lay out spawn points and let the set-up make the holes.
 * Simulated time moves only through frames(), seconds() and startMatch(), so the waits in a test
 * add up to a place on the match clock. Holes, store and log outlive a single match, so a test
 * that plays several rounds calls freshScene() between them. Stored choices are written before the
 * match is set up, because the set-up reads them.
 */
#include <regex>
#include <set>

#include "engine/math/MathUtil.h"
#include "frontend/SaveKeys.h"
#include "tests/city/MatchFixture.h"

using namespace engine;
using city::GameMenu;
using city::Hole;
using citytest::CityTest;

namespace {

class MatchTest : public CityTest {
 protected:
  // Holes straight into the registry (no set-up routine), started, with labels and colours.
  std::vector<Hole*> holesWith(const std::vector<float>& scores, int player) {
    // The result keeps creation order, so out[i] is the hole given scores[i], whatever rank it
    // takes later.
    std::vector<Hole*> out;
    for (std::size_t i = 0; i < scores.size(); ++i)
      out.push_back(hole(30.0f * static_cast<float>(i), -60.0f));
    // One frame lets the new holes start before their fields are filled in; written earlier, the
    // values could be overwritten by the start itself.
    frames(1);
    for (std::size_t i = 0; i < scores.size(); ++i) {
      Hole* h = out[i];
      h->score = scores[i];
      // A player index outside the list makes every hole a bot.
      h->isPlayer = static_cast<int>(i) == player;
      h->nickText->setText(h->isPlayer ? "Me" : "b" + std::to_string(i));
      h->setColor(static_cast<int>(i), palette()[i]);
      // Kills equal the index and deaths the index plus 10, so a board row can be traced back to
      // its hole: 4 and 14 belong to hole 4.
      h->kill = static_cast<int>(i);
      h->dead = static_cast<int>(i) + 10;
    }
    return out;
  }
  static std::string text(const Handle<ui::Text>& t) { return t ? t->text() : "<none>"; }
};

// Halves go to the even neighbour: 12.25 gives 122.5 and shows 122, 7.25 gives 72.5 and shows 72,
// where rounding up would show 123 and 73. Both values are exact in binary, so they are true ties.
TEST_F(MatchTest, DisplayedScoreIsTenTimesRoundedHalfToEven) {
  struct Case {
    float raw;
    const char* shown;
  };
  for (Case c : {Case{12.25f, "122"}, Case{7.25f, "72"}, Case{12.35f, "124"}, Case{3.0f, "30"},
                 Case{0.04f, "0"}, Case{0.0f, "0"}, Case{142.3f, "1423"}})
    EXPECT_EQ(GameMenu::displayedScore(c.raw), c.shown) << c.raw;
}

// Holes are ranked by falling score and ties keep registry order, so of the two bots on 5, b0
// stands before b2. The panel has four rows here; when the player ranks below them, the last row
// shows the player with the true rank.
TEST_F(MatchTest, StandingsAreStableAndThePlayerAlwaysShows) {
  Match m = match();
  // Registry order 0..6; the player (index 5) is sixth, two bots tie on 5.
  std::vector<Hole*> holes = holesWith({5.0f, 9.0f, 5.0f, 1.0f, 2.0f, 1.5f, 3.0f}, 5);
  m.menu->updateScore();

  // Sorted, the scores are 9, 5, 5, 3, 2, 1.5, 1. Fourth place belongs to b6 with 3, but the
  // player in sixth takes that row, hence "6. Me" with 15.
  const char* names[] = {"1. b1", "2. b0", "3. b2", "6. Me"};
  const char* scores[] = {"90", "50", "50", "15"};
  const int colours[] = {1, 0, 2, 5};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(text(m.menu->nameTextArray[k]), names[k]);
    EXPECT_EQ(text(m.menu->scoreTextArray[k]), scores[k]);
    EXPECT_EQ(m.menu->nameTextArray[k]->color(), palette()[colours[k]]);
    EXPECT_EQ(m.menu->scoreTextArray[k]->color(), palette()[colours[k]]);
  }
  // Hole 1 holds the top score of 9.
  EXPECT_EQ(m.crown->playerUniqID, 1) << "the crown follows the leader";

  // The board lists every hole in order with kills and deaths; rows past the holes are blank.
  frontend::BoardMenu& b = *m.board;
  // Eight rows for seven holes leave row 7 to be checked as blank. The assert stops the test
  // before the loops index into a shorter array.
  ASSERT_EQ(b.nameTextArray.size(), 8u);
  const char* boardNames[] = {"1. b1", "2. b0", "3. b2", "4. b6", "5. b4", "6. Me", "7. b3"};
  // Registry indices by rank. Unlike the small panel, the board keeps b6 in fourth place and the
  // player in sixth.
  const int order[] = {1, 0, 2, 6, 4, 5, 3};
  for (int j = 0; j < 7; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(text(b.nameTextArray[j]), boardNames[j]);
    EXPECT_EQ(text(b.killTextArray[j]), std::to_string(order[j]));
    EXPECT_EQ(text(b.deadTextArray[j]), std::to_string(order[j] + 10));
    EXPECT_EQ(b.deadTextArray[j]->color(), palette()[order[j]]);
  }
  for (const auto* column : {&b.nameTextArray, &b.scoreTextArray, &b.killTextArray, &b.deadTextArray})
    EXPECT_EQ(text((*column)[7]), "");

  // Up in third place the player's row is the ordinary one.
  holes[5]->score = 6.0f;
  // With 6 the player ranks second behind 9, so the last row goes back to whoever is really
  // fourth: 9, 6, 5, 5 puts b2 there.
  m.menu->updateScore();
  EXPECT_EQ(text(m.menu->nameTextArray[1]), "2. Me");
  EXPECT_EQ(text(m.menu->nameTextArray[3]), "4. b2");
}

// A panel of five rows with one hole: row 0 is filled and the other four must be blanked.
TEST_F(MatchTest, ASingleHoleLeavesTheOtherRowsBlank) {
  Match m = match(2, 120.0f, 5);
  holesWith({2.5f}, 0);
  // Old text goes into every row first, so the blanks below prove that updateScore clears unused
  // rows and does not merely leave them untouched.
  for (auto& t : m.menu->nameTextArray) t->setText("stale");
  m.menu->updateScore();
  EXPECT_EQ(text(m.menu->nameTextArray[0]), "1. Me");
  EXPECT_EQ(text(m.menu->scoreTextArray[0]), "25");
  for (int k = 1; k < 5; ++k) {
    EXPECT_EQ(text(m.menu->nameTextArray[k]), "");
    EXPECT_EQ(text(m.menu->scoreTextArray[k]), "");
  }
  EXPECT_EQ(text(m.board->nameTextArray[1]), "");
}

// Follows the vertical scale through a delayed opening and a closing. With a delay of 0.4 s the
// checks fall at 0.3 s (still hidden), 0.5 s (partly grown) and 0.8 s (full height).
TEST_F(MatchTest, ThePanelGrowsOpenAndShrinksShut) {
  spawns(8);
  Match m = match(0, 60.0f);
  // Flattened by hand so that the growth is measured from zero.
  m.menu->transform()->setLocalScale(Vec3(1.0f, 0.0f, 1.0f));
  m.menu->OpenMenu(0.4f);
  seconds(0.3f);
  EXPECT_FALSE(m.menu->gameObject()->activeSelf()) << "the delayed form waits";
  seconds(0.2f);
  EXPECT_TRUE(m.menu->gameObject()->activeSelf());
  EXPECT_TRUE(m.menu->indicatorLayer->activeSelf());
  EXPECT_GT(m.menu->transform()->localScale().y, 0.0f);
  EXPECT_LT(m.menu->transform()->localScale().y, 1.0f) << "still growing";
  seconds(0.3f);
  EXPECT_FLOAT_EQ(m.menu->transform()->localScale().y, 1.0f);
  EXPECT_FALSE(Hole::InstanceArray.empty()) << "opening starts the set-up";
  // Closing first shrinks the panel and then deactivates it; 0.3 s is enough for both.
  m.menu->CloseMenu();
  seconds(0.3f);
  EXPECT_FLOAT_EQ(m.menu->transform()->localScale().y, 0.0f);
  EXPECT_FALSE(m.menu->gameObject()->activeSelf());
}

// A record key without a map number is moved under map 0, so "bestScore-1" becomes
// "0-bestScore-1". The key for mode 3 is not carried over.
TEST_F(MatchTest, StartUpHidesThePanelAndMovesOldRecords) {
  store().setFloat("bestScore-1", 50.0f);
  store().setFloat("bestScore-3", 70.0f);
  Match m = match();
  EXPECT_FALSE(m.menu->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(m.menu->transform()->localScale().y, 0.0f);
  // The height the panel opens to is kept here while the scale itself is set to 0.
  EXPECT_FLOAT_EQ(m.menu->keepY, 1.0f);
  EXPECT_FLOAT_EQ(m.menu->deathPanel->alpha(), 0.0f);
  EXPECT_FALSE(m.menu->isStartGame);
  EXPECT_FLOAT_EQ(store().getFloat("0-bestScore-1"), 50.0f);
  EXPECT_FALSE(store().hasKey("0-bestScore-3"));
}

// What the set-up makes of each mode on a map with eight spawn points.
TEST_F(MatchTest, SetUpCreatesNamesAndColoursTheHolesByMode) {
  // A bot is named either from the list or as a guest with exactly four digits; regex_match must
  // cover the whole label.
  const std::regex guest("游客[0-9]{4}");
  const std::set<std::string> listed{"勇敢", "快乐", "勇敢 旅人", "快乐 星辰"};
  for (int mode = 0; mode < 4; ++mode) {
    SCOPED_TRACE(mode);
    freshScene();
    GameObject* cam = camera->gameObject();
    // A yaw of 10 is no quarter turn, so the check after the set-up shows that the camera was
    // really turned.
    cam->transform()->setEulerAngles(Vec3(45.0f, 10.0f, 0.0f));
    store().setInt("skinIndexSelect", 4);
    spawns(8);
    // These sizes feed the solo total further down: volume 2 with factor 2, and volume 0.25 with
    // the factor left as it is.
    prop(0, 0, Vec3(1, 2, 1), false)->eatFactor = 2.0f;
    prop(5, 0, Vec3(0.5f, 1, 0.5f), false);
    Match m = match(mode, 90.0f);
    m.menu->OpenMenu();

    EXPECT_EQ(store().getInt("gameStartCount"), 1);
    EXPECT_EQ(m.menu->gameType, mode);
    EXPECT_EQ(m.menu->startTimeText->text(), "3");
    EXPECT_EQ(m.menu->timeText->text(), "90.00");
    const float yaw = cam->transform()->eulerAngles().y;
    // deltaAngle measures across the wrap, so a yaw of 359.999 still counts as 0.
    EXPECT_TRUE(std::fabs(MathUtil::deltaAngle(0.0f, yaw)) < 0.01f ||
                std::fabs(MathUtil::deltaAngle(90.0f, yaw)) < 0.01f ||
                std::fabs(MathUtil::deltaAngle(180.0f, yaw)) < 0.01f ||
                std::fabs(MathUtil::deltaAngle(270.0f, yaw)) < 0.01f)
        << yaw;

    const auto& holes = Hole::InstanceArray;
    const std::size_t n = holes.size();
    // Solo has the player alone and the team mode fills all eight spawn points, while the other
    // two modes may come out at seven or eight.
    if (mode == 2)
      EXPECT_EQ(n, 1u);
    else if (mode == 3)
      EXPECT_EQ(n, 8u);
    else
      EXPECT_TRUE(n == 7u || n == 8u) << n;
    ASSERT_GE(n, 1u);
    std::set<int> colours;
    for (std::size_t i = 0; i < n; ++i) {
      Hole* h = holes[i];
      EXPECT_EQ(h->uniqID, static_cast<int>(i));
      EXPECT_EQ(h->holeName(), "hole-" + std::to_string(i));
      // The player is created last. That place decides the bot component, the arrow, the label
      // and, in the team mode, the side.
      const bool player = i + 1 == n;
      EXPECT_EQ(h->isPlayer, player);
      EXPECT_EQ(h->gameObject()->getComponent<city::BotHole>()->enabled(), !player);
      EXPECT_EQ(m.arrows->has(h->transform()), !player);
      const std::string& label = h->nickText->text();
      if (player)
        EXPECT_EQ(label, "Me");
      else
        EXPECT_TRUE(listed.count(label) || std::regex_match(label, guest)) << label;
      EXPECT_EQ(h->color, palette()[static_cast<std::size_t>(h->colorIndex)]);
      EXPECT_EQ(h->circleImage->material().color, h->color);
      colours.insert(h->colorIndex);
    }
    if (mode == 3) {
      const GameMenu& g = *m.menu;
      EXPECT_NE(g.team1Index, g.team2Index);
      // Teams alternate by index, even on the first and odd on the second, so eight holes split
      // four to four.
      for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(holes[i]->team, i % 2 == 0 ? g.team1Index : g.team2Index);
      EXPECT_EQ(holes.back()->team, g.team2Index) << "the player, last of eight, is on the second team";
      EXPECT_EQ(g.team1Image->color(), palette()[g.team1Index]);
      EXPECT_EQ(m.board->team2Image->color(), palette()[g.team2Index]);
    } else {
      EXPECT_EQ(holes.back()->colorIndex, 4) << "the player plays the chosen colour";
      // A set drops duplicates, so its size equals n only when no two holes share a colour.
      EXPECT_EQ(colours.size(), n) << "every hole has its own colour";
    }
    const bool solo = mode == 2;
    EXPECT_EQ(m.menu->miniLeaderboardPanel->activeSelf(), !solo);
    EXPECT_EQ(m.menu->leaderboardButton->activeSelf(), !solo);
    EXPECT_EQ(m.crown->gameObject()->activeSelf(), !solo);
    EXPECT_EQ(m.menu->teamPanel->activeSelf(), mode == 3);
    if (solo) {
      // The total is volume times factor times 0.15, summed over the props: (4 + 0.25) * 0.15 =
      // 0.6375. It is what a solo player must eat for 100 percent.
      EXPECT_FLOAT_EQ(m.menu->sumUnitScore, (2.0f * 2.0f + 0.25f) * 0.15f);
    }

    // The countdown: "3", "2", "1", "0", a second each, then the match runs. The clock already runs
    // from the end of the set-up.
    for (const char* shown : {"2", "1", "0"}) {
      // The text changes each second, but the match must not count as started while "0" is still
      // showing.
      seconds(1.0f);
      EXPECT_EQ(m.menu->startTimeText->text(), shown);
      EXPECT_FALSE(m.menu->isStartGame);
    }
    // Three of the 90 seconds have gone during the countdown.
    EXPECT_NEAR(std::stof(m.menu->timeText->text()), 87.0f, 0.03f);
    // A little over one second, so that frame rounding cannot leave the last tick undone.
    seconds(1.02f);
    EXPECT_EQ(m.menu->startTimeText->text(), "");
    EXPECT_TRUE(m.menu->isStartGame);
    EXPECT_NEAR(m.menu->startTime, Time::time(), 0.05f);
    seconds(0.4f);  // the board's closing fade shows the mode's panel
    EXPECT_NEAR(std::stof(m.menu->timeText->text()), 89.6f, 0.03f) << "restarted at the match start";
    EXPECT_EQ(m.menu->percentPanel->activeSelf(), solo);
    EXPECT_EQ(m.menu->scorePanel->activeSelf(), !solo);
    EXPECT_TRUE(m.menu->indicatorLayer->activeSelf());
  }
}

// Lets a 5 second match run out and checks everything paid and stored at its end. The score of
// 14.23 beats an empty record but leaves an earlier best of 20 standing.
TEST_F(MatchTest, TheClockEndsTheMatchOnceWithRecordsLevelPointsAndCoins) {
  struct Case {
    float priorBest;
    float expectedBest;
  };
  for (Case c : {Case{0.0f, 14.23f}, Case{20.0f, 20.0f}}) {
    SCOPED_TRACE(c.priorBest);
    freshScene();
    store().setInt("mapIndexSelect", 2);
    // The first case leaves the key out altogether, so it covers a profile with no record.
    if (c.priorBest > 0) store().setFloat("2-bestScore-0", c.priorBest);
    spawns(8);
    Match m = match(0, 5.0f);
    startMatch(m);
    Hole* player = m.menu->playerHole();
    ASSERT_NE(player, nullptr);
    player->score = 14.23f;
    // startMatch leaves the match 0.1 s in, so this reaches 4.9 s of 5, and the next wait passes
    // the end at 5.2 s.
    seconds(4.8f);
    EXPECT_FALSE(m.menu->isGameDone);
    seconds(0.3f);
    GameMenu& g = *m.menu;
    EXPECT_TRUE(g.isGameDone);
    EXPECT_FALSE(g.isStartGame);
    EXPECT_EQ(g.timeText->text(), "0.00");
    EXPECT_EQ(store().getInt("gameDoneCount"), 1);
    EXPECT_FLOAT_EQ(store().getFloat("2-bestScore-0"), c.expectedBest);
    // The sum for the map takes the raw score, while the overall sum takes the displayed scale,
    // ten times as much.
    EXPECT_FLOAT_EQ(store().getFloat("2-levelSumScore"), 14.23f);
    EXPECT_FLOAT_EQ(store().getFloat("levelSumScore"), 142.3f);
    // Opening the board ran the level check of a fresh profile: level 1, the points kept.
    EXPECT_EQ(store().getInt("levelCurrent"), 1);
    EXPECT_FLOAT_EQ(store().getFloat("levelCurrentSumScore"), 142.3f);
    // Half of the 142.3 points just earned.
    EXPECT_FLOAT_EQ(g.rewardVideoScore, 71.15f);
    // The reward varies from 50 to 99, so its range is checked and the exact amount is compared
    // with the one the menu remembers.
    const int coins = store().getInt("Coins");
    EXPECT_GE(coins, 50);
    EXPECT_LE(coins, 99);
    EXPECT_EQ(coins, g.gameovercoinsreward);
    EXPECT_EQ(m.board->CoinsRewardText->text(), "+" + std::to_string(coins));
    EXPECT_TRUE(g.doubelCoinsButton->activeSelf());
    EXPECT_TRUE(m.board->gameObject()->activeSelf());
    EXPECT_TRUE(m.board->gameDoneParent->activeSelf());
    // Looks in the entries already saved, since reading through store() would not show whether the
    // records were written out.
    bool flushed = false;
    for (const SettingEntry& s : memory().savedEntries()) flushed |= s.key == "2-levelSumScore";
    EXPECT_TRUE(flushed) << "the records are saved";

    // Nothing ends twice: another call and more frames pay nothing.
    g.gameDone();
    g.gameDone(0.5f);
    // Long enough for the call delayed by 0.5 s to have run if it were still accepted.
    seconds(1.0f);
    EXPECT_EQ(store().getInt("gameDoneCount"), 1);
    EXPECT_EQ(store().getInt("Coins"), coins);
    EXPECT_FLOAT_EQ(store().getFloat("levelSumScore"), 142.3f);
    EXPECT_EQ(g.timeText->text(), "0.00");
  }
}

// The played map is the stored index clamped to 0 to 3: 7 plays map 3, -2 plays map 0 and 1 stays
// 1. Records must use the clamped number, or they would land under a map that was not played.
TEST_F(MatchTest, RecordsGoUnderTheMapThatWasPlayed) {
  struct Case {
    int stored;
    int played;
  };
  for (Case c : {Case{7, 3}, Case{-2, 0}, Case{1, 1}}) {
    SCOPED_TRACE(c.stored);
    freshScene();
    store().setInt("mapIndexSelect", c.stored);
    spawns(8);
    Match m = match(1, 5.0f);
    startMatch(m);
    m.menu->playerHole()->score = 3.5f;
    seconds(5.1f);
    ASSERT_TRUE(m.menu->isGameDone);
    const std::string played = std::to_string(c.played);
    EXPECT_FLOAT_EQ(store().getFloat(played + "-bestScore-1"), 3.5f);
    EXPECT_FLOAT_EQ(store().getFloat(played + "-levelSumScore"), 3.5f);
    // Only a clamped choice has a second key that could have been written by mistake.
    if (c.stored != c.played) {
      const std::string stored = std::to_string(c.stored);
      EXPECT_FALSE(store().hasKey(stored + "-bestScore-1"));
      EXPECT_FALSE(store().hasKey(stored + "-levelSumScore"));
      EXPECT_EQ(store().getInt("mapIndexSelect"), c.stored) << "the stored choice is left as it was";
    }
  }
}

// Clearing the map schedules the end 3 s later, but the clock may come first. In the 60 s match
// the delay decides; in the 5 s match, cleared at 2.5, it would fall at 5.5, so the clock ends it
// at 5.0.
TEST_F(MatchTest, SoloCompletionEndsThreeSecondsLaterUnlessTheClockComesFirst) {
  struct Case {
    float length;
    float clearedAt;  // seconds into the match when the map is cleared
    float doneAfter;  // seconds after that
  };
  for (Case c : {Case{60.0f, 0.1f, 3.0f}, Case{5.0f, 2.5f, 2.5f}}) {
    SCOPED_TRACE(c.length);
    freshScene();
    spawns(2);
    prop(0, 0, Vec3(2, 1, 1), false);
    prop(9, 0, Vec3(1, 1, 1), false);
    Match m = match(2, c.length);
    startMatch(m);  // 0.1 s into the match
    // The 0.1 s already spent in startMatch is taken off, which leaves no wait in the first case.
    seconds(c.clearedAt - 0.1f);
    GameMenu& g = *m.menu;
    // Volumes 2 and 1 times 0.15 make 0.45, so eating 0.15 is a third and a further 0.3 completes
    // the map.
    ASSERT_FLOAT_EQ(g.sumUnitScore, 0.45f);
    Hole* player = g.playerHole();
    player->eat(0.15f);
    EXPECT_EQ(g.percentText->text(), "% 33.3");
    EXPECT_EQ(m.board->percentText->text(), "% 33.3");
    player->eat(0.3f);
    EXPECT_EQ(m.board->percentText->text(), "% 100.0");
    EXPECT_FLOAT_EQ(g.percentSlider->value(), 1.0f);
    // Checks 0.1 s before the expected end and then 0.1 s after it.
    seconds(c.doneAfter - 0.1f);
    EXPECT_FALSE(g.isGameDone);
    seconds(0.2f);
    EXPECT_TRUE(g.isGameDone);
    // Runs past the moment the delayed end was due in the second case, to show that the match is
    // not counted twice.
    seconds(3.5f);
    EXPECT_EQ(store().getInt("gameDoneCount"), 1) << "a pending end does not run after the clock's";
    EXPECT_FLOAT_EQ(store().getFloat("0-bestPercent-2"), 100.0f);
    EXPECT_FLOAT_EQ(store().getFloat("0-bestScore-2"), 0.45f);
  }
}

// Each bite adds the eater's whole running score to its team's tally, and the bar shows the first
// team's part of both tallies.
TEST_F(MatchTest, TeamTalliesDriveTheBarAndTheTeamRecord) {
  spawns(8);
  Match m = match(3, 60.0f);
  startMatch(m);
  GameMenu& g = *m.menu;
  const auto& holes = Hole::InstanceArray;
  ASSERT_EQ(holes.size(), 8u);
  EXPECT_EQ(g.team1Score, 0.0f);
  holes[0]->eat(2.0f);  // team 1: its running score 2
  holes[2]->eat(1.0f);  // team 1: 1 more
  holes[7]->eat(1.0f);  // the player, team 2
  EXPECT_FLOAT_EQ(g.team1Score, 3.0f);
  EXPECT_FLOAT_EQ(g.team2Score, 1.0f);
  holes[0]->eat(1.0f);  // the tally grows by the running score 3, not by 1
  EXPECT_FLOAT_EQ(g.team1Score, 6.0f);
  // Tallies of 6 and 1 give 6/7, or 85.7 percent, and leave 14.3 for the other side.
  EXPECT_FLOAT_EQ(g.teamSlider->value(), 6.0f / 7.0f);
  EXPECT_FLOAT_EQ(m.board->teamSlider->value(), 6.0f / 7.0f);
  EXPECT_EQ(g.team1Text->text(), "%85.7");
  EXPECT_EQ(m.board->team2Text->text(), "%14.3");
  // Ends the match directly, well before its 60 s are up.
  g.gameDone();
  // The record is the share of the player's own team, here the second with 1 of 7.
  EXPECT_FLOAT_EQ(store().getFloat("0-bestTeamPercent-3"), 1.0f / 7.0f);
}

// With both tallies at 0 there is no share to work out, so the key must be absent; a stored 0
// would look like a real result.
TEST_F(MatchTest, TeamMatchWithoutTalliesStoresNoShare) {
  spawns(8);
  Match m = match(3, 60.0f);
  startMatch(m);
  m.menu->gameDone();
  EXPECT_FALSE(store().hasKey("0-bestTeamPercent-3"));
  EXPECT_TRUE(store().hasKey("0-levelSumScore")) << "the other records are kept as usual";
}

TEST_F(MatchTest, DoubleCoinsVideoPaysTheRewardAgain) {
  spawns(8);
  Match m = match(0, 60.0f);
  // This component is the host bridge; its presence is what separates this test from the next one.
  GameObject::create("bridge")->addComponent<services::Constant>();
  startMatch(m);
  m.menu->gameDone();
  const int reward = m.menu->gameovercoinsreward;
  ASSERT_EQ(store().getInt("Coins"), reward);
  // The call pays the same amount a second time and then hides the button, so the offer is gone
  // once used.
  m.menu->GameOverVideoReward();
  EXPECT_EQ(store().getInt("Coins"), 2 * reward);
  EXPECT_EQ(m.board->CoinsRewardText->text(), "+" + std::to_string(2 * reward));
  EXPECT_FALSE(m.menu->doubelCoinsButton->activeSelf());
}

TEST_F(MatchTest, WithoutAHostBridgeTheOfferIsLoggedAndPaysNothing) {
  spawns(8);
  Match m = match(0, 60.0f);
  startMatch(m);
  m.menu->gameDone();
  const int coins = store().getInt("Coins");
  m.menu->GameOverVideoReward();
  EXPECT_EQ(store().getInt("Coins"), coins);
  // Nothing was paid, so the offer stays on the panel.
  EXPECT_TRUE(m.menu->doubelCoinsButton->activeSelf());
  EXPECT_EQ(logged(LogLevel::Warning, "no rewarded video can be shown"), 1u);
}

TEST_F(MatchTest, LeavingClearsTheRegistriesAndReloadsTheCityScene) {
  int cityLoads = 0;
  // Scenes are numbered in the order they are added, which makes the city index 2.
  e->scenes().addScene("health", [] {});
  e->scenes().addScene("game", [] {});
  e->scenes().addScene("city", [&] { ++cityLoads; });
  spawns(8);
  prop(0, 0, Vec3(1));
  Match m = match(0, 60.0f);
  startMatch(m);
  ASSERT_FALSE(Hole::InstanceArray.empty());
  ASSERT_FALSE(city::Unit::list.empty());
  // The registries must be empty as soon as the call returns, before any frame runs; holes or
  // units left in these static lists would carry over into the next match.
  m.menu->OnClick();
  EXPECT_TRUE(Hole::InstanceArray.empty());
  EXPECT_TRUE(city::Unit::list.empty());
  EXPECT_EQ(city::Unit::counter, 0);
  // The new scene is in place after one more frame.
  frames(1);
  EXPECT_EQ(cityLoads, 1);
  EXPECT_EQ(e->scenes().activeSceneIndex(), 2);
  EXPECT_EQ(GameMenu::Instance, nullptr) << "the old match went with its scene";
}

// Bad settings are replaced and logged: mode 9 becomes 3, a length of -3 becomes 120 s and colour
// 42 becomes 10. The stored value itself is not corrected.
TEST_F(MatchTest, OutOfRangeChoicesFallBackAndAreLoggedOnce) {
  store().setInt("skinIndexSelect", 42);
  spawns(8);
  Match m = match(9, -3.0f);
  // Set before OpenMenu, which reads the names; text that is no JSON array leaves every bot with a
  // guest name.
  m.menu->userJson = "{not json";
  m.menu->OpenMenu();
  EXPECT_EQ(m.menu->gameType, 3);
  EXPECT_FLOAT_EQ(m.menu->gameTime, 120.0f);
  EXPECT_EQ(logged(LogLevel::Warning, "there is no mode 9"), 1u);
  EXPECT_EQ(logged(LogLevel::Warning, "makes no match"), 1u);
  EXPECT_EQ(logged(LogLevel::Warning, "bot name list is not a JSON array"), 1u);
  for (const Hole* h : Hole::InstanceArray)
    if (!h->isPlayer) {
      EXPECT_TRUE(std::regex_match(h->nickText->text(), std::regex("游客[0-9]{4}")));
    }

  // Store and log both carry over here: colour 42 is read again, and the count of 2 below is one
  // warning from each run.
  freshScene(false);
  spawns(8);
  Match again = match(0, 60.0f);
  again.menu->OpenMenu();
  EXPECT_EQ(again.menu->playerHole()->colorIndex, 10) << "the nearest colour of the palette";
  EXPECT_EQ(logged(LogLevel::Warning, "\"skinIndexSelect\" 42 is no colour"), 2u) << "once in each run";
  EXPECT_EQ(store().getInt("skinIndexSelect"), 42) << "the stored choice is left as it was";
}

// Three spawn points give three holes. The player keeps a place among them, still as the last one,
// and the shortage is logged once as an error.
TEST_F(MatchTest, TooFewSpawnPointsPlayWithFewerHoles) {
  spawns(3);
  Match m = match(0, 60.0f);
  m.menu->OpenMenu();
  EXPECT_EQ(Hole::InstanceArray.size(), 3u);
  EXPECT_TRUE(Hole::InstanceArray.back()->isPlayer);
  EXPECT_EQ(logged(LogLevel::Error, "spawn points"), 1u);
}

}  // namespace
