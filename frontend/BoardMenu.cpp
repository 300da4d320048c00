/*
 * Runs the end-of-match results board and builds its widgets in code. buildBoardMenu creates the
 * component and fills its widget handles; the match controller is found later, through matchLink.
 * Opening hides the match overlays at once and fades the board in, while closing brings an overlay
 * back only when the fade has ended. Both fades drive the one CanvasGroup on the root, so each
 * cancels the fade before it. The level-points bonus is not kept here: it is read from the match
 * controller and written back to it.
 */
#include "frontend/BoardMenu.h"

#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "frontend/MatchMode.h"
#include "frontend/PlayerLevel.h"
#include "services/Constant.h"
#include "services/HostState.h"

namespace frontend {

using engine::Log;
using Overlay = BoardMatch::Overlay;

BoardMenu* BoardMenu::Instance = nullptr;

BoardMenu::BoardMenu() {
  Instance = this;
}

BoardMenu::~BoardMenu() {
  // A newer board may already have taken the pointer; without this test, destroying the old board
  // would clear the new one.
  if (Instance == this) Instance = nullptr;
}

void BoardMenu::awake() {
  registerMethod("OpenMenu", [this] { OpenMenu(); });
  registerMethod("CloseMenu", [this] { CloseMenu(); });
  registerMethod("startCheckRewardVideoScore", [this] { startCheckRewardVideoScore(); });
  registerMethod("OnClickRewardVideo", [this] { OnClickRewardVideo(); });
  registerMethod("AdCallbackhandler", [this] { AdCallbackhandler(); });
  registerMethod("OnClickContinue", [this] { OnClickContinue(); });
}

void BoardMenu::start() {
  // A game end that came before the board's first frame has already opened it.
  if (opened_) return;
  if (engine::GameObject* g = gameDoneParent.get()) g->setActive(false);
  setAlpha(0.0f);
  gameObject()->setActive(false);
}

// Tries the stored handle first, then searches the scene and stores what it finds, so later calls
// skip the search. The result can be null, and the methods here fetch it anew for each operation
// because the controller can go away in between.
BoardMatch* BoardMenu::matchLink() {
  if (engine::Component* c = match.get())
    if (auto* m = dynamic_cast<BoardMatch*>(c)) return m;
  if (engine::Engine::exists())
    if (BoardMatch* m = engine::Engine::current().findObjectOfType<BoardMatch>(true)) {
      // The handle needs a Component, which BoardMatch itself is not, so this casts across to the
      // other base of the same object.
      match = dynamic_cast<engine::Component*>(m);
      return m;
    }
  if (!warnedNoMatch_) {
    Log::warning("BoardMenu: no match controller in the scene; the board shows no match state");
    warnedNoMatch_ = true;
  }
  return nullptr;
}

void BoardMenu::setAlpha(float a) {
  if (engine::ui::CanvasGroup* g = canvasGroup.get()) g->setAlpha(a);
}

// Tweens the group's alpha from its current value. Without a group, done runs before this returns,
// so CloseMenu still hides the board.
void BoardMenu::fadeTo(float to, std::function<void()> done) {
  engine::ui::CanvasGroup* group = canvasGroup.get();
  if (!group) {
    if (done) done();
    return;
  }
  // The group can be destroyed within the 0.3 s, so the callbacks hold a handle: the getter then
  // yields 0 and the setter does nothing.
  engine::Handle<engine::ui::CanvasGroup> h(group);
  engine::TweenHandle t = engine::Tween::to(
      group, [h] { return h ? h->alpha() : 0.0f; },
      [h](float v) {
        if (h) h->setAlpha(v);
      },
      to, kFadeSeconds);
  if (done) t.setOnComplete(std::move(done));
}

void BoardMenu::showOverlay(BoardMatch* m, Overlay which, bool shown) {
  if (m) m->setBoardOverlay(which, shown);
}

void BoardMenu::OpenMenu() {
  opened_ = true;
  // A closing fade may still be running; left alone it would pull the alpha back to 0, and its
  // completion would hide the board just opened.
  if (engine::ui::CanvasGroup* g = canvasGroup.get()) engine::Tween::cancel(g);
  setAlpha(0.0f);
  fadeTo(1.0f, {});

  BoardMatch* m = matchLink();
  showOverlay(m, Overlay::IndicatorLayer, false);
  showOverlay(m, Overlay::ScorePanel, false);
  showOverlay(m, Overlay::PercentPanel, false);

  // Without a match controller the mode counts as 0, which shows neither result group, and the
  // overlay calls above do nothing.
  const int gameType = m ? m->boardGameType() : 0;
  if (engine::GameObject* g = percentPanel.get()) g->setActive(gameType == MatchMode::Solo);
  if (engine::GameObject* g = teamRect.get()) g->setActive(gameType == MatchMode::Team);

  startCheckRewardVideoScore();

  gameObject()->setActive(true);
  if (services::Constant* bridge = services::Constant::instance)
    bridge->changeState(services::HostState::CityResults);
  else
    Log::warning("BoardMenu: no host bridge (Constant) is live; state 7 not sent");
}

void BoardMenu::CloseMenu() {
  BoardMatch* m = matchLink();
  if (!m || !m->boardIsStartGame()) return;
  if (engine::ui::CanvasGroup* g = canvasGroup.get()) engine::Tween::cancel(g);
  // Starts from fully opaque, whatever alpha an interrupted opening fade had reached.
  setAlpha(1.0f);
  // The board may be destroyed during the fade, so the handle is tested before `this` is touched;
  // the match is looked up again for the same reason.
  engine::Handle<engine::Component> self(this);
  fadeTo(0.0f, [this, self] {
    if (!self) return;
    BoardMatch* link = matchLink();
    showOverlay(link, Overlay::IndicatorLayer, true);
    // Mode 2 gets the percent panel back, every other mode the score panel. The indicator layer
    // returns in both cases.
    const bool solo = link && link->boardGameType() == 2;
    showOverlay(link, solo ? Overlay::PercentPanel : Overlay::ScorePanel, true);
    gameObject()->setActive(false);
  });
}

void BoardMenu::OpenMenu(float waitTime) {
  invoke("OpenMenu", waitTime, [this] { OpenMenu(); });
}

void BoardMenu::CloseMenu(float waitTime) {
  invoke("CloseMenu", waitTime, [this] { CloseMenu(); });
}

// Runs on opening and again after each bonus grant. The level check comes before the bar is shown,
// so the bar is drawn after any change the check makes.
void BoardMenu::startCheckRewardVideoScore() {
  PlayerLevel::checkPlayerLevel();
  levelBar.show(LevelBar::Motion::RiseOverTime);
  BoardMatch* m = matchLink();
  const float bonus = m ? m->boardRewardVideoScore() : 0.0f;
  // Half to even: 12.5 shows as "+12" and 13.5 as "+14". Only the label is rounded;
  // AdCallbackhandler grants the unrounded value.
  if (engine::ui::Text* t = rewardScoreText.get())
    t->setText("+" + engine::MathUtil::formatFixed(engine::MathUtil::roundHalfEven(bonus), 0));
  if (engine::ui::Button* b = rewardScoreButton.get()) b->setInteractable(true);
}

void BoardMenu::OnClickRewardVideo() {
  AdCallbackhandler();
}

// The bonus is read once, before it is halved: with 50 stored, the first call grants 50 and leaves
// 25, the next grants 25 and leaves 12.5. The refresh at the end shows the new figure and leaves
// the button on, so it can be pressed again.
void BoardMenu::AdCallbackhandler() {
  BoardMatch* m = matchLink();
  if (!m) return;
  const float bonus = m->boardRewardVideoScore();
  PlayerLevel::addLevelPoints(bonus);
  m->setBoardRewardVideoScore(bonus * 0.5f);
  startCheckRewardVideoScore();
}

void BoardMenu::OnClickContinue() {
  if (BoardMatch* m = matchLink()) m->OnClick();
}

// ---- widgets ----

namespace {

using engine::Color;
using engine::Vec2;
using engine::ui::Placement;
using engine::ui::TextAnchor;
using engine::ui::UiFactory;

const Color kPanel{0.09f, 0.12f, 0.22f, 0.96f};
const Color kRow{1.0f, 1.0f, 1.0f, 0.06f};
const Color kHeader{0.75f, 0.80f, 0.92f, 1.0f};
const Color kGold{1.0f, 0.80f, 0.20f, 1.0f};
const Color kBlue{0.27f, 0.62f, 0.96f, 1.0f};
const Color kGreen{0.22f, 0.75f, 0.40f, 1.0f};

// A box of `size` whose top-left corner sits at (x, y) below the parent's top-left corner.
Placement topLeft(float x, float y, Vec2 size) {
  Placement p;
  p.anchorMin = p.anchorMax = Vec2(0.0f, 1.0f);
  p.pivot = Vec2(0.0f, 1.0f);
  p.size = size;
  // Positions count upwards from the anchor, so the downward offset is negated: y = 390 becomes
  // -390.
  p.position = Vec2(x, -y);
  return p;
}

// Labels do not take presses, and text wider than its box runs on in one line instead of wrapping,
// as a long nickname may.
engine::ui::Text* label(engine::Transform* parent, const std::string& name, const Placement& p,
                        const std::string& text, int fontSize, Color color,
                        TextAnchor align = TextAnchor::MiddleLeft) {
  engine::ui::Text* t = UiFactory::text(parent, name, p, text, fontSize, color, align);
  t->setRaycastTarget(false);
  t->setHorizontalOverflow(engine::ui::HorizontalWrapMode::Overflow);
  return t;
}

}  // namespace

// Lays the board out from the top down, each section's top derived from the one before. With 8
// rows the first row is at 74 + 34 = 108, the result strip at 108 + 272 + 10 = 390, the coins at
// 442 and the level bar at 506. Each further row moves everything after the table down by 34,
// while the panel stays 700 high and the continue button stays anchored to its bottom edge.
BoardMenuWidgets buildBoardMenu(engine::Transform* canvas, int rows) {
  if (rows < 1) {
    Log::warning("buildBoardMenu: " + std::to_string(rows) + " standings rows asked; building 1");
    rows = 1;
  }
  BoardMenuWidgets out;
  engine::GameObject* root = UiFactory::panel(canvas, "BoardMenu", Placement::fill(), Color{0, 0, 0, 0.55f});
  // The constructor makes this board the Instance straight away. `match` is left unset here, so
  // unless it is set later, matchLink searches the scene on first use.
  auto* board = root->addComponent<BoardMenu>();
  out.board = board;
  board->canvasGroup = root->addComponent<engine::ui::CanvasGroup>();

  engine::GameObject* done = UiFactory::panel(root->transform(), "gameDone",
                                              Placement::at(Vec2(0.5f), Vec2(980.0f, 700.0f)), kPanel);
  board->gameDoneParent = done;
  engine::Transform* area = done->transform();
  label(area, "Title", topLeft(0, 14, Vec2(980, 48)), "比赛结束", 36, Color::white, TextAnchor::MiddleCenter);

  // Standings: rank and name, score, kills, deaths.
  constexpr float kNameX = 44, kScoreX = 480, kIllX = 660, kDeadX = 810, kTableTop = 74, kRowH = 34;
  label(area, "NameHeader", topLeft(kNameX, kTableTop, Vec2(300, 30)), "玩家", 22, kHeader);
  label(area, "ScoreHeader", topLeft(kScoreX, kTableTop, Vec2(140, 30)), "分数", 22, kHeader);
  label(area, "KillHeader", topLeft(kIllX, kTableTop, Vec2(110, 30)), "击杀", 22, kHeader);
  label(area, "DeadHeader", topLeft(kDeadX, kTableTop, Vec2(110, 30)), "死亡", 22, kHeader);
  for (int i = 0; i < rows; ++i) {
    const float y = kTableTop + 34 + static_cast<float>(i) * kRowH;
    const std::string n = std::to_string(i);
    engine::GameObject* row = UiFactory::panel(area, "Row" + n, topLeft(24, y, Vec2(932, kRowH - 4)),
                                               i % 2 ? Color{0, 0, 0, 0} : kRow);
    if (auto* img = row->getComponent<engine::ui::Image>()) img->setRaycastTarget(false);
    // The four label arrays grow together, so index i must stay the same row in each of them.
    board->nameTextArray.emplace_back(
        label(area, "Name" + n, topLeft(kNameX, y, Vec2(380, kRowH - 4)), "", 24, Color::white));
    board->scoreTextArray.emplace_back(
        label(area, "Score" + n, topLeft(kScoreX, y, Vec2(150, kRowH - 4)), "", 24, Color::white));
    board->killTextArray.emplace_back(
        label(area, "Kill" + n, topLeft(kIllX, y, Vec2(120, kRowH - 4)), "", 24, Color::white));
    board->deadTextArray.emplace_back(
        label(area, "Dead" + n, topLeft(kDeadX, y, Vec2(120, kRowH - 4)), "", 24, Color::white));
  }
  // The percent and team groups share this spot, since OpenMenu shows at most one of them.
  const float resultTop = kTableTop + 34 + static_cast<float>(rows) * kRowH + 10;

  // Mode 2: the share of the map swallowed.
  engine::GameObject* percent =
      UiFactory::panel(area, "percentPanel", topLeft(40, resultTop, Vec2(900, 40)), Color{0, 0, 0, 0});
  board->percentPanel = percent;
  board->percentSlider =
      UiFactory::slider(percent->transform(), "percentSlider", Placement::at(Vec2(0.0f, 0.5f), Vec2(700, 22)),
                        Color{0, 0, 0, 0.5f}, kGreen, false);
  board->percentText =
      label(percent->transform(), "percentText", Placement::at(Vec2(1.0f, 0.5f), Vec2(180, 36)), "% 0.0", 26,
            Color::white, TextAnchor::MiddleRight);
  percent->setActive(false);

  // Mode 3: the two teams' shares.
  engine::GameObject* team =
      UiFactory::panel(area, "teamRect", topLeft(40, resultTop, Vec2(900, 40)), Color{0, 0, 0, 0});
  board->teamRect = team;
  engine::Transform* tt = team->transform();
  board->team1Image =
      UiFactory::image(tt, "team1Image", Placement::at(Vec2(0.0f, 0.5f), Vec2(32, 32)), Color::white);
  board->team1Text = label(tt, "team1Text", Placement::at(Vec2(0.0f, 0.5f), Vec2(120, 36), Vec2(40, 0)),
                           "%0.0", 24, Color::white, TextAnchor::MiddleCenter);
  board->teamSlider = UiFactory::slider(tt, "teamSlider", Placement::at(Vec2(0.5f, 0.5f), Vec2(480, 22)),
                                        Color{1, 1, 1, 0.35f}, kBlue, false);
  board->team2Text = label(tt, "team2Text", Placement::at(Vec2(1.0f, 0.5f), Vec2(120, 36), Vec2(-40, 0)),
                           "%0.0", 24, Color::white, TextAnchor::MiddleCenter);
  board->team2Image =
      UiFactory::image(tt, "team2Image", Placement::at(Vec2(1.0f, 0.5f), Vec2(32, 32)), Color::white);
  team->setActive(false);

  // Coins won and the double-coins offer.
  const float coinsTop = resultTop + 52;
  label(area, "CoinsCaption", topLeft(40, coinsTop, Vec2(120, 40)), "金币", 26, kGold);
  board->CoinsRewardText =
      label(area, "CoinsRewardText", topLeft(140, coinsTop, Vec2(160, 40)), "+0", 30, kGold);
  out.doubelCoinsButton =
      UiFactory::button(area, "doubelCoinsButton", topLeft(320, coinsTop - 2, Vec2(200, 44)), "双倍金币",
                        kGold, Color{0.2f, 0.1f, 0.0f, 1.0f});
  out.doubelCoinsButton->gameObject()->setActive(false);

  // The level bar and the level-points bonus.
  const float levelTop = coinsTop + 64;
  engine::GameObject* levelArea =
      UiFactory::panel(area, "LevelBar", topLeft(40, levelTop, Vec2(480, 80)), Color{0, 0, 0, 0});
  board->levelBar = LevelBar::build(levelArea->transform());
  label(area, "BonusCaption", topLeft(560, levelTop + 4, Vec2(160, 40)), "经验奖励", 24, kHeader);
  board->rewardScoreButton = UiFactory::button(
      area, "rewardScoreButton", topLeft(720, levelTop, Vec2(200, 48)), "+0", kBlue, Color::white);
  // Relies on the button factory making a child named "Text" with a Text component;
  // startCheckRewardVideoScore writes the bonus there.
  board->rewardScoreText = board->rewardScoreButton->gameObject()
                               ->transform()
                               ->find("Text")
                               ->gameObject()
                               ->getComponent<engine::ui::Text>();
  // Holds a handle, so a click after the board is gone does nothing.
  board->rewardScoreButton->onClick.add([h = engine::Handle<BoardMenu>(board)] {
    if (h) h->OnClickRewardVideo();
  });

  board->continueButton =
      UiFactory::button(area, "continueButton", Placement::at(Vec2(0.5f, 0.0f), Vec2(240, 56), Vec2(0, 44)),
                        "继续", kGreen, Color::white);
  board->continueButton->onClick.add([h = engine::Handle<BoardMenu>(board)] {
    if (h) h->OnClickContinue();
  });
  return out;
}

}  // namespace frontend
