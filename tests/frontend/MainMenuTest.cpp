/*
 * Runs the main menu, its mode and length selectors and the wait screen frame by frame, checking
 * what they show, store, log and report to the host. A test first writes any stored values it
 * needs, then calls build(), because the menu reads the store in its start, on the first frame.
 * The play-flow fixture adds a small match screen and a wait screen joined by a hook. The hook
 * notes when the bar is full and passes the opening delay on, so the path from the play button to
 * the match can be timed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/CarouselList.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "frontend/LoadingManager.h"
#include "frontend/LoadingWidgets.h"
#include "frontend/MainMenu.h"
#include "frontend/MainScroller.h"
#include "frontend/MainTextScroller.h"
#include "frontend/MenuWidgets.h"
#include "frontend/SaveKeys.h"
#include "frontend/WaitMenu.h"
#include "tests/frontend/MenuTestUtil.h"

using namespace engine;
using namespace frontend;

namespace {

class MainMenus : public frontendtest::MenuTest {
 protected:
  // Builds the menu and runs its first frame (its start).
  void build() {
    // Start runs in the frame after this call, not in the call itself. Store values and the
    // platform must therefore be set before build().
    parts = buildMainMenu(canvas);
    frames(1);
  }
  MainMenu& menu() { return *parts.menu; }
  MainScroller& modes() { return *parts.modeScroller; }
  MainTextScroller& times() { return *parts.timeScroller; }
  const MainScroller::Cell& modeCell(int i) { return *modes().cellParts(i); }
  std::string modeScore(int i) { return modeCell(i).score->text(); }
  std::string modeSecond(int i) { return modeCell(i).second->text(); }
  std::string playIcon() { return menu().iconPlayImage->sprite(); }
  // The panel opens by growing from scale 0 to 1, so its vertical scale tells how far it has
  // opened.
  float scaleY() { return menu().transform()->localScale().y; }

  // Filled by build(); the accessors above dereference its members and may be used only after
  // that. A second build() replaces the whole set.
  MainMenuParts parts;
};

TEST_F(MainMenus, FreshProfileStartShowsDefaultsCreatesTheNickAndOpens) {
  build();
  // Nickname: "游客" and four digits, stored and made durable.
  const std::string nick = store().getString(SaveKeys::kNick);
  // Sizes here are in bytes, not characters, so the prefix is cut by its own size() rather than by
  // 2.
  const std::string prefix = "游客";
  ASSERT_EQ(nick.substr(0, prefix.size()), prefix) << nick;
  const std::string digits = nick.substr(prefix.size());
  ASSERT_EQ(digits.size(), 4u) << nick;
  EXPECT_TRUE(std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) << nick;
  // The accepted range ends at 9998, so 9999 would fail although it has four digits.
  EXPECT_GE(std::stoi(digits), 1000);
  EXPECT_LE(std::stoi(digits), 9998);
  EXPECT_EQ(menu().nickInputField->text(), nick);
  // A lower bound, since other start steps may save as well.
  EXPECT_GE(memory().saveCount(), 1u);
  // Level bar after the first level check.
  EXPECT_EQ(menu().currentLevelText->text(), "1");
  EXPECT_EQ(menu().nextLevelText->text(), "2");
  // A fresh profile has 0 of the 2850 points that lead from level 1 to level 2.
  EXPECT_EQ(menu().pointLevelText->text(), "0/2850");
  // The percent sign stands first and without a space here, unlike the "% 0.0" of the mode cells
  // below.
  EXPECT_EQ(menu().percentLevelText->text(), "%0.0");
  EXPECT_EQ(menu().levelSlider->value(), 0.0f);
  // Mode cells: labels, fresh records, tints, pictures.
  const char* labels[] = {"经典竞赛", "死亡竞赛", "个人", "组队"};
  // Mode 2 has a percent as its main record; mode 3 keeps a score there and puts the team percent
  // on its second line.
  const char* scores[] = {"0", "0", "% 0.0", "0"};
  const char* seconds[] = {"", "", "", "% 0.0"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(modeCell(i).label->text(), labels[i]);
    EXPECT_EQ(modeScore(i), scores[i]) << i;
    EXPECT_EQ(modeSecond(i), seconds[i]) << i;
    EXPECT_EQ(modeCell(i).background->color(),
              i == 0 ? MainScroller::kSelectedTint : MainScroller::kOtherTint);
    EXPECT_EQ(modeCell(i).icon->sprite(), menu().iconSpriteArray[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(playIcon(), menu().iconSpriteArray[0]);
  // Length cells.
  const char* lengths[] = {"120", "130", "140", "90", "100", "110"};
  // The lengths are not sorted: index 0 is 120 seconds, 3 is 90 and 5 is 110. The stored index
  // refers to this order, so moving an entry would change what a stored choice means.
  ASSERT_EQ(times().list->itemCount(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(times().cellText(i)->text(), lengths[i]);
    EXPECT_EQ(times().cellText(i)->color(),
              i == 0 ? MainTextScroller::kSelectedColor : MainTextScroller::kOtherColor);
  }
  EXPECT_EQ(menu().selectedGameType(), 0);
  EXPECT_EQ(menu().selectedGameTime(), 120.0f);
  // Showing the default writes nothing; the key appears once the player makes a change.
  EXPECT_FALSE(store().hasKey(SaveKeys::kMainScrollerIndex));
  // Host state 1 when it became active; the panel opens over 0.25 s.
  EXPECT_EQ(hostStates(1), 1u);
  EXPECT_EQ(scaleY(), 0.0f);
  // Four more frames must fall short of the 0.25 s and the fifth must reach it, so these counts
  // depend on the frame step of the test.
  frames(4);
  EXPECT_LT(scaleY(), 1.0f);
  frames(1);
  EXPECT_EQ(scaleY(), 1.0f);
}

// A platform and whether the analytics log should hold "session_start" after the menu has started
// on it.
struct SessionCase {
  PlatformKind platform;
  bool session;
};
class MainMenuSession : public MainMenus, public ::testing::WithParamInterface<SessionCase> {};

TEST_P(MainMenuSession, AnalyticsSessionStartsOutsideTheAuthoringEnvironmentAndTheWeb) {
  // Set before build(), as the session is expected from the menu's start.
  Platform::setCurrent(GetParam().platform);
  build();
  EXPECT_EQ(analytics().find("session_start") != std::string::npos, GetParam().session) << analytics();
}

INSTANTIATE_TEST_SUITE_P(Platforms, MainMenuSession,
                         ::testing::Values(SessionCase{PlatformKind::Linux, true},
                                           SessionCase{PlatformKind::Android, true},
                                           SessionCase{PlatformKind::EditorWindows, false},
                                           SessionCase{PlatformKind::EditorMac, false},
                                           SessionCase{PlatformKind::Web, false}));

// The stored pair goes into the store before the start; mode and seconds are what the menu must
// then report. The warned flag covers both indices together, so a row needs both inside the range
// or both outside.
struct RestoreCase {
  int storedMode, storedLength;
  int mode;
  float seconds;
  bool warned;
};
class MainMenuRestore : public MainMenus, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(MainMenuRestore, SelectorsRestoreTheStoredIndicesAndFeedModeAndLength) {
  const RestoreCase c = GetParam();
  store().setInt(SaveKeys::kMainScrollerIndex, c.storedMode);
  store().setInt(SaveKeys::kMainTextScrollerIndex, c.storedLength);
  build();
  EXPECT_EQ(modes().selected(), c.mode);
  EXPECT_EQ(menu().selectedGameType(), c.mode);
  EXPECT_EQ(menu().selectedGameTime(), c.seconds);
  EXPECT_EQ(playIcon(), menu().iconSpriteArray[static_cast<std::size_t>(c.mode)]);
  EXPECT_EQ(modeCell(c.mode).background->color(), MainScroller::kSelectedTint);
  // A value from outside is shown as the nearest cell but stays stored until the player picks.
  EXPECT_EQ(store().getInt(SaveKeys::kMainScrollerIndex), c.storedMode);
  EXPECT_EQ(store().getInt(SaveKeys::kMainTextScrollerIndex), c.storedLength);
  // One warning comes from each selector, hence two or none.
  EXPECT_EQ(logged(LogLevel::Warning, "outside 0.."), c.warned ? 2u : 0u);
}

// In the fourth row 7 becomes mode 3, and -3 becomes length index 0, which is 120 s. In the last
// row -1 becomes mode 0, and 6 becomes index 5, which is 110 s.
INSTANTIATE_TEST_SUITE_P(Indices, MainMenuRestore,
                         ::testing::Values(RestoreCase{2, 3, 2, 90.0f, false},
                                           RestoreCase{3, 5, 3, 110.0f, false},
                                           RestoreCase{1, 2, 1, 140.0f, false},
                                           RestoreCase{7, -3, 3, 120.0f, true},
                                           RestoreCase{-1, 6, 0, 110.0f, true}));

TEST_F(MainMenus, PreviousAndNextStopAtTheEndsAndChangesAreStoredAndAnnounced) {
  build();
  // At index 0 a step back changes nothing, so no key is written either.
  modes().previous();
  EXPECT_EQ(modes().selected(), 0);
  EXPECT_FALSE(store().hasKey(SaveKeys::kMainScrollerIndex));

  modes().next();
  EXPECT_EQ(modes().selected(), 1);
  EXPECT_EQ(store().getInt(SaveKeys::kMainScrollerIndex), 1);
  EXPECT_EQ(modes().infoText->text(), "Selected item info: index 1");
  EXPECT_EQ(playIcon(), menu().iconSpriteArray[1]);
  EXPECT_EQ(modeCell(0).background->color(), MainScroller::kOtherTint);
  EXPECT_EQ(modeCell(1).background->color(), MainScroller::kSelectedTint);

  modes().next();
  modes().next();
  modes().next();  // past the last cell: ignored
  EXPECT_EQ(modes().selected(), 3);
  EXPECT_EQ(menu().selectedGameType(), 3);

  // Pressing a cell selects it.
  ASSERT_TRUE(modes().list->cell(2)->getComponent<ui::Button>()->click());
  EXPECT_EQ(modes().selected(), 2);
  EXPECT_EQ(store().getInt(SaveKeys::kMainScrollerIndex), 2);
  EXPECT_EQ(modes().infoText->text(), "Selected item info: index 2");

  times().previous();
  // The list does not wrap round: going back from the first length stays there.
  EXPECT_EQ(times().selected(), 0);
  // From the pressed cell 4 one step reaches 5, the last of six, which means 110 s.
  ASSERT_TRUE(times().list->cell(4)->getComponent<ui::Button>()->click());
  times().next();
  times().next();  // ignored
  EXPECT_EQ(times().selected(), 5);
  EXPECT_EQ(store().getInt(SaveKeys::kMainTextScrollerIndex), 5);
  EXPECT_EQ(menu().selectedGameTime(), 110.0f);
  EXPECT_EQ(times().cellText(5)->color(), MainTextScroller::kSelectedColor);
  EXPECT_EQ(times().cellText(4)->color(), MainTextScroller::kOtherColor);
}

TEST_F(MainMenus, SelectorsShowWholeCellsBesideTheirArrows) {
  build();
  // Pairs a list with the object names of its two arrows, which are looked up by name and so must
  // match the names the menu gives them.
  struct Selector {
    ui::CarouselList* list;
    const char* previous;
    const char* next;
  };
  for (const Selector& sel : {Selector{modes().list.get(), "ModePrevious", "ModeNext"},
                              Selector{times().list.get(), "TimePrevious", "TimeNext"}}) {
    ui::RectTransform* view = ui::RectTransform::of(sel.list->gameObject());
    for (const char* name : {sel.previous, sel.next}) {
      GameObject* arrow = GameObject::find(name);
      ASSERT_NE(arrow, nullptr) << name;
      // An intersection without positive width or height counts as no overlap, so an arrow may
      // touch the edge of the list.
      const ui::Rect overlap = view->screenRect().intersect(ui::RectTransform::of(arrow)->screenRect());
      EXPECT_TRUE(overlap.width <= 0.0f || overlap.height <= 0.0f) << name << " covers the list";
    }
    for (int selected = 0; selected < sel.list->itemCount(); ++selected) {
      // Each position is tried, because a cell could be cut at one selection and whole at another;
      // the frame lets the layout follow.
      sel.list->select(selected, false);
      frames(1);
      const ui::Rect v = view->screenRect();
      int whole = 0;
      for (int i = 0; i < sel.list->itemCount(); ++i) {
        const ui::Rect c = ui::RectTransform::of(sel.list->cell(i))->screenRect();
        const ui::Rect in = v.intersect(c);
        const float shown = in.width * in.height, area = c.width * c.height;
        // A cell must be fully in view or fully out, with 0.01 of area allowed for rounding. A
        // cell of 100 by 100 that is half shown gives 5000, which is neither at most 0.01 nor at
        // least 9999.99, and fails.
        EXPECT_TRUE(shown <= 0.01f || shown >= area - 0.01f)
            << sel.previous << ": cell " << i << " is cut (" << shown / area << " shown) with " << selected;
        whole += shown > 0.01f ? 1 : 0;
      }
      // Two is the limit because the first and last cells have a neighbour on one side only.
      EXPECT_GE(whole, 2) << "the selected cell and at least one neighbour";
    }
  }
}

TEST_F(MainMenus, ModeCellsShowTheRecordsOfTheCurrentMapAndFollowAMapChange) {
  store().setInt(SaveKeys::kMapIndexSelect, 2);
  store().setFloat(SaveKeys::bestScore(2, 0), 12.25f);  // 122.5: halves go to even
  // Points are the stored score times ten: 12.35 gives 123.5 and rounds up to the even 124, while
  // 7.25 below gives 72.5 and rounds down to 72.
  store().setFloat(SaveKeys::bestScore(2, 1), 12.35f);
  store().setFloat(SaveKeys::bestPercent(2, 2), 37.5f);
  store().setFloat(SaveKeys::bestScore(2, 2), 99.0f);  // mode 2 shows its percent, not this
  store().setFloat(SaveKeys::bestScore(2, 3), 7.25f);
  // The team record is stored as a fraction and shown times 100, so 0.755 reads "% 75.5"; the
  // percent of mode 2 is stored as already scaled, 37.5.
  store().setFloat(SaveKeys::bestTeamPercent(2, 3), 0.755f);
  // Belongs to map 0 and must stay out of sight until that map is selected.
  store().setFloat(SaveKeys::bestScore(0, 0), 3.0f);
  build();
  EXPECT_EQ(modeScore(0), "122");
  EXPECT_EQ(modeScore(1), "124");
  EXPECT_EQ(modeScore(2), "% 37.5");
  EXPECT_EQ(modeScore(3), "72");
  EXPECT_EQ(modeSecond(3), "% 75.5");
  EXPECT_EQ(modeSecond(0), "");

  store().setInt(SaveKeys::kMapIndexSelect, 0);
  // Calls update by name, so the cells read the map again without a frame passing; true means the
  // method was found.
  EXPECT_TRUE(modes().callMethod("update"));
  EXPECT_EQ(modeScore(0), "30");
  EXPECT_EQ(modeScore(2), "% 0.0");
  EXPECT_EQ(modeSecond(3), "% 0.0");

  // A map number from outside shows the nearest map's records, logged once.
  store().setInt(SaveKeys::kMapIndexSelect, 9);
  // The nearest map to 9 is 3, so this record of 1.0 is the one shown, as "10".
  store().setFloat(SaveKeys::bestScore(3, 0), 1.0f);
  // The second refresh meets the same bad value and must not log it again.
  modes().updateCells();
  modes().updateCells();
  EXPECT_EQ(modeScore(0), "10");
  EXPECT_EQ(store().getInt(SaveKeys::kMapIndexSelect), 9);
  EXPECT_EQ(logged(LogLevel::Warning, "\"mapIndexSelect\" holds 9"), 1u);
}

TEST_F(MainMenus, NicknameIsKeptEditedAndClearedAsThePlayerLeavesIt) {
  store().setString(SaveKeys::kNick, "小明");
  build();
  EXPECT_EQ(menu().nickInputField->text(), "小明");
  EXPECT_EQ(store().getString(SaveKeys::kNick), "小明");

  const std::size_t saves = memory().saveCount();
  menu().nickInputField->setText("大黑洞");
  // The test raises the end-of-edit event itself, as nothing here leaves the field. One edit must
  // cost exactly one save.
  menu().nickInputField->onEndEdit.invoke(menu().nickInputField->text());
  EXPECT_EQ(store().getString(SaveKeys::kNick), "大黑洞");
  EXPECT_EQ(memory().saveCount(), saves + 1);

  // Cleared: the empty nickname is stored, and the next start keeps it.
  menu().nickInputField->setText("");
  menu().OnChangeNick();
  // getString alone could not tell a stored empty nickname from a missing one. The difference
  // matters: a missing key makes the next start create a guest name.
  EXPECT_TRUE(store().hasKey(SaveKeys::kNick));
  EXPECT_EQ(store().getString(SaveKeys::kNick), "");
  // The old menu goes at once, so the second build() starts with a single menu that reads the
  // store anew.
  e.destroyImmediate(menu().gameObject());
  build();
  EXPECT_EQ(menu().nickInputField->text(), "");
  EXPECT_EQ(store().getString(SaveKeys::kNick), "");
}

TEST_F(MainMenus, ANickStoredFromOutsideIsShownTidiedAndKeptUntilEdited) {
  // The space after \x01 ends the hex escape; a letter from a to f directly behind it would be
  // taken as part of the number.
  const std::string wild = "line\none\x01 and a name far longer than the field takes";
  store().setString(SaveKeys::kNick, wild);
  build();
  const std::string shown = menu().nickInputField->text();
  // The line break and the control character are dropped first and the rest is cut to 12
  // characters. Cutting first would leave just "lineone an".
  EXPECT_EQ(shown, "lineone and ");
  EXPECT_EQ(menu().nickText(), shown);
  EXPECT_EQ(store().getString(SaveKeys::kNick), wild);
  EXPECT_EQ(logged(LogLevel::Warning, "does not fit the nickname field"), 1u);
}

// The play flow: the menu closes, the wait screen opens 0.4 s after the press, its bar waits, fills, and
// 0.4 s after it is full the match screen opens while the wait screen closes.
class PlayFlow : public MainMenus {
 protected:
  // A minimal panel that notes when its opening begins, which lets the delay passed to OpenMenu be
  // measured. An openedAt of -1 means it has not opened.
  class MatchScreen : public ScalePanel {
   public:
    float openedAt = -1.0f;

   protected:
    void onOpen() override { openedAt = Time::time(); }
  };

  void SetUp() override {
    build();
    GameObject* g = GameObject::create("GameMenu", canvas);
    match = g->addComponent<MatchScreen>();
    // Hidden from the outset, so it can become active only through the hook.
    g->setActive(false);
    // The hook runs when the bar is full. It records the call before handing the delay on to the
    // match screen.
    wait = buildWaitMenu(canvas, [this](float waitTime) {
      hookCalls.push_back({Time::time(), waitTime});
      match->OpenMenu(waitTime);
    });
    frames(1);  // the wait screen hides itself
    frames(5);  // the menu is open
  }

  struct Call {
    // When the hook ran, and the delay in seconds it was given.
    float time, waitTime;
  };
  WaitMenuParts wait;
  MatchScreen* match = nullptr;
  std::vector<Call> hookCalls;
};

TEST_F(PlayFlow, WaitScreenFillsItsBarThenOpensTheMatchWithAFourTenthsDelay) {
  // Makes the drawn delay and duration repeatable; the checks below use ranges and do not depend
  // on this seed.
  Random::seed(7);
  ASSERT_FALSE(wait.menu->gameObject()->activeSelf());
  const float pressed = Time::time();
  parts.playButton->click();
  EXPECT_EQ(hostStates(2), 1u);

  // Each time is taken on the first frame its condition holds; -1 stands for not yet.
  float waitOpened = -1.0f, menuHidden = -1.0f, waitHidden = -1.0f, firstFill = -1.0f;
  // The cap of 400 frames keeps a wait screen that does not close from hanging the test.
  for (int i = 0; i < 400 && waitHidden < 0.0f; ++i) {
    frames(1);
    const float now = Time::time();
    if (menuHidden < 0.0f && !menu().gameObject()->activeSelf()) menuHidden = now;
    if (waitOpened < 0.0f && wait.menu->gameObject()->activeSelf()) waitOpened = now;
    if (firstFill < 0.0f && wait.bar->value() > 0.0f) firstFill = now;
    // The wait screen is also inactive before it opens, so its closing counts only after it has
    // opened and the hook has run.
    if (waitOpened >= 0.0f && !hookCalls.empty() && !wait.menu->gameObject()->activeSelf()) waitHidden = now;
  }
  // OpenMenu sets these two, so they are read after the screen has opened.
  const float delay = wait.menu->fillDelay(), duration = wait.menu->fillDuration();
  EXPECT_GE(delay, 0.5f);
  EXPECT_LE(delay, 1.2f);
  EXPECT_GE(duration, 2.5f);
  EXPECT_LE(duration, 5.0f);

  // The menu is gone after 0.25 s and the wait screen comes at 0.4 s, leaving about 0.15 s with
  // neither in view.
  EXPECT_NEAR(menuHidden - pressed, 0.25f, 1e-3f);
  EXPECT_NEAR(waitOpened - pressed, 0.4f, 1e-3f);
  // The bar stays empty through the delay, then fills over the duration.
  EXPECT_GT(firstFill - waitOpened, delay - 1e-3f);
  // Progress shows only at frame ends, so the first fill may be seen up to one frame step late.
  EXPECT_LE(firstFill - waitOpened, delay + kDt + 1e-3f);
  ASSERT_EQ(hookCalls.size(), 1u);
  const float full = hookCalls[0].time;
  EXPECT_GE(full - waitOpened, delay + duration - 1e-3f);
  EXPECT_LT(full - waitOpened, delay + duration + kDt);
  EXPECT_EQ(hookCalls[0].waitTime, 0.4f);
  EXPECT_EQ(wait.bar->value(), 1.0f);
  // The match screen opens 0.4 s later; the wait screen's 0.4 s close ends with it.
  EXPECT_NEAR(match->openedAt - full, 0.4f, 1e-3f);
  EXPECT_NEAR(waitHidden - full, 0.4f, 1e-3f);
  EXPECT_TRUE(match->gameObject()->activeSelf());
  EXPECT_EQ(hostStates(2), 1u);
}

TEST_F(PlayFlow, AuthoringEnvironmentWaitsBrieflyAndEachOpenRestartsTheBar) {
  Platform::setCurrent(PlatformKind::EditorMac);
  wait.menu->OpenMenu();
  EXPECT_EQ(wait.menu->fillDelay(), 0.0f);
  EXPECT_EQ(wait.menu->fillDuration(), 0.05f);
  EXPECT_EQ(wait.bar->value(), 0.0f);
  // With no delay and a fill of 0.05 s a single frame is enough to fill the bar.
  frames(1);
  ASSERT_EQ(hookCalls.size(), 1u);
  EXPECT_EQ(wait.bar->value(), 1.0f);

  // A new open empties the bar at once and cancels a fill under way.
  Platform::setCurrent(PlatformKind::Linux);
  wait.menu->OpenMenu();
  // The shortest possible wait is 0.5 + 2.5 = 3 s, and these frames must stay below it.
  frames(30);  // at least 0.5 s of delay: not full yet
  wait.menu->OpenMenu();
  EXPECT_EQ(wait.bar->value(), 0.0f);
  const float reopened = Time::time();
  // The frame limit has to cover the longest wait, 1.2 + 5 = 6.2 s.
  for (int i = 0; i < 200 && hookCalls.size() < 2; ++i) frames(1);
  ASSERT_EQ(hookCalls.size(), 2u);
  // Timed from the second open: a surviving first fill would call the hook too early.
  EXPECT_GE(hookCalls[1].time - reopened, wait.menu->fillDelay() + wait.menu->fillDuration() - 1e-3f);
  // Further frames would reveal a leftover fill as a third call.
  frames(40);
  EXPECT_EQ(hookCalls.size(), 2u);
}

TEST_F(PlayFlow, WithoutAMatchControllerAFullBarOnlyClosesTheWaitScreen) {
  Platform::setCurrent(PlatformKind::EditorWindows);
  // Removed after the build, so the bar fills with no one to hand over to.
  wait.menu->openGameMenu = nullptr;
  wait.menu->OpenMenu();
  // Must cover the 0.05 s fill and the 0.4 s close.
  frames(12);
  EXPECT_FALSE(wait.menu->gameObject()->activeSelf());
  EXPECT_EQ(logged(LogLevel::Warning, "no match controller is wired"), 1u);
}

TEST_F(MainMenus, HomeLoadsTheMainSceneThroughTheSceneLoader) {
  e.scenes().addScene("Main", [] {});
  build();
  // Without a scene loader the request ends in a warning and no scene is switched.
  menu().BackHome();
  EXPECT_EQ(logged(LogLevel::Warning, "no scene loader"), 1u);

  buildLoadingManager();
  frames(1);
  parts.homeButton->click();
  frames(60);  // the loader's two seconds and the switch
  EXPECT_EQ(e.scenes().activeSceneName(), "Main");
}

}  // namespace
