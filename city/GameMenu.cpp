/*
 * Runs one city match from set-up to results. Opening the panel starts a coroutine that reads the
 * settings, spawns and dresses the holes and counts down; after that the per-frame update
 * refreshes the standings and the clock until time runs out and gameDone records the result,
 * grants coins and opens the results board. isStartGame and isGameDone carry the phase between
 * these steps. Links to other scene objects are optional, and most helpers quietly skip one that
 * is absent.
 */
#include "city/GameMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include <nlohmann/json.hpp>

#include "city/BotHole.h"
#include "city/BotNameList.h"
#include "city/Hole.h"
#include "city/InMatchReward.h"
#include "city/LeaderCrown.h"
#include "city/MatchSettings.h"
#include "city/Unit.h"
#include "city/VideoSkinSelection.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/tween/Tween.h"
#include "frontend/BoardMenu.h"
#include "frontend/MainMenu.h"
#include "frontend/MatchMode.h"
#include "frontend/MatchRecords.h"
#include "frontend/PlayerLevel.h"
#include "frontend/SavedProgress.h"
#include "services/Constant.h"
#include "services/HostState.h"

namespace city {

using engine::GameObject;
using engine::Log;
using engine::Tween;
using engine::Vec3;
namespace MathUtil = engine::MathUtil;

GameMenu* GameMenu::Instance = nullptr;

namespace {

constexpr const char* kGuest = "游客";

void setText(const engine::Handle<engine::ui::Text>& h, const std::string& text) {
  if (engine::ui::Text* t = h.get()) t->setText(text);
}

// A row past the column's end or without a text is skipped, so columns may be shorter than the
// standings. A null colour keeps the text's present one.
void setRow(const std::vector<engine::Handle<engine::ui::Text>>& column, std::size_t row,
            const std::string& text, const engine::Color* color) {
  if (row >= column.size()) return;
  engine::ui::Text* t = column[row].get();
  if (!t) return;
  t->setText(text);
  if (color) t->setColor(*color);
}

void setShown(GameObject* g, bool shown) {
  if (g) g->setActive(shown);
}

}  // namespace

GameMenu::GameMenu() {
  Instance = this;
  // An argument is a delay in seconds; text that is no number parses as 0.
  registerMethod("OpenMenu", [this](const std::string& arg) {
    if (arg.empty())
      OpenMenu();
    else
      OpenMenu(std::strtof(arg.c_str(), nullptr));
  });
  registerMethod("CloseMenu", [this](const std::string& arg) {
    if (arg.empty())
      CloseMenu();
    else
      CloseMenu(std::strtof(arg.c_str(), nullptr));
  });
  registerMethod("gameDone", [this] { gameDone(); });
  registerMethod("updateScore", [this] { updateScore(); });
  registerMethod("GameOverVideoReward", [this] { GameOverVideoReward(); });
  registerMethod("OnClick", [this] { OnClick(); });
}

GameMenu::~GameMenu() {
  // Cleared only by its owner, so destroying an old menu does not wipe the pointer to a newer one.
  if (Instance == this) Instance = nullptr;
}

void GameMenu::awake() {
  if (!Instance) Instance = this;
}

void GameMenu::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

// Returns the assigned component if it implements I, otherwise searches the scene and stores the
// hit in ref. The flag allows one search per link, so a missing object costs no repeated scans,
// but one created after that search is not picked up. Without an engine the flag stays unset and a
// later call can still search.
template <class I>
I* GameMenu::linked(engine::Handle<engine::Component>& ref, bool& searched) {
  if (engine::Component* c = ref.get())
    if (I* i = dynamic_cast<I*>(c)) return i;
  if (searched || !engine::Engine::exists()) return nullptr;
  searched = true;
  if (I* i = engine::Engine::current().findObjectOfType<I>(true)) {
    ref = dynamic_cast<engine::Component*>(i);
    return i;
  }
  return nullptr;
}

// ---- panel ----

void GameMenu::setScaleY(float y) {
  Vec3 s = transform()->localScale();
  s.y = y;
  transform()->setLocalScale(s);
}

// Reads the panel's full height once, before anything flattens it. A second read after
// setScaleY(0) would store 0, and the panel would then open to no height.
void GameMenu::rememberKeepY() {
  if (keepYRead_) return;
  keepYRead_ = true;
  keepY = transform()->localScale().y;
}

void GameMenu::start() {
  frontend::MatchRecords::migrateOldRecords();
  if (engine::ui::CanvasGroup* panel = deathPanel.get()) panel->setAlpha(0.0f);
  // An OpenMenu that came before the first frame has shown the panel already.
  if (isStartGame || gameStart_) return;
  rememberKeepY();
  setScaleY(0.0f);
  gameObject()->setActive(false);
  isStartGame = false;
}

void GameMenu::OpenMenu() {
  rememberKeepY();
  // A closing tween still running would switch the panel off when it completes, so it is dropped
  // before the opening one starts.
  Tween::cancel(transform());
  setScaleY(0.0f);
  Tween::scaleY(transform(), keepY, kPanelSeconds).setEase(engine::Ease::OutQuad);
  gameObject()->setActive(true);
  setShown(indicatorLayer.get(), true);
  // Opening again replaces a set-up still under way, so two countdowns never run side by side.
  gameStart_.cancel();
  gameStart_ = startRoutine(gameStart());
}

void GameMenu::OpenMenu(float waitTime) {
  invoke("OpenMenu", waitTime, [this] { OpenMenu(); });
}

void GameMenu::CloseMenu() {
  rememberKeepY();
  Tween::cancel(transform());
  setScaleY(keepY);
  // The tween may finish after this menu is gone, so its callback holds a handle and checks it
  // instead of using a bare pointer.
  engine::Handle<GameMenu> self(this);
  Tween::scaleY(transform(), 0.0f, kPanelSeconds).setEase(engine::Ease::OutQuad).setOnComplete([self] {
    if (self) self->gameObject()->setActive(false);
  });
}

void GameMenu::CloseMenu(float waitTime) {
  invoke("CloseMenu", waitTime, [this] { CloseMenu(); });
}

// ---- set-up ----

void GameMenu::readSettings() {
  // A MatchSettings object comes first, then the live main menu. With neither, mode 0 and the
  // gameTime already set apply, and the nickname comes from the saved progress.
  int mode = 0;
  std::string nick;
  if (MatchSettings* s = linked<MatchSettings>(matchSettings, searchedSettings_)) {
    mode = s->gameType();
    gameTime = s->gameTime();
    nick = s->nickname();
  } else if (frontend::MainMenu* menu = frontend::MainMenu::Instance) {
    mode = menu->selectedGameType();
    gameTime = menu->selectedGameTime();
    nick = menu->nickText();
  } else {
    Log::warning("GameMenu: no main menu to read the match settings from; mode 0, " +
                 MathUtil::formatShortest(gameTime) + " s");
    nick = frontend::SavedProgress::nick();
  }
  if (mode < frontend::MatchMode::Classic || mode > frontend::MatchMode::Team) {
    const int nearest = std::clamp(mode, frontend::MatchMode::Classic, frontend::MatchMode::Team);
    Log::warning("GameMenu: there is no mode " + std::to_string(mode) + "; the match uses mode " +
                 std::to_string(nearest));
    mode = nearest;
  }
  // The finite check matters for NaN: the remaining time would be NaN too, its comparison with 0
  // would stay false, and the clock would never end the match.
  if (!std::isfinite(gameTime) || gameTime <= 0.0f) {
    Log::warning("GameMenu: a match length of " + MathUtil::formatShortest(gameTime) +
                 " s makes no match; it lasts 120 s");
    gameTime = 120.0f;
  }
  gameType = mode;
  playerNick_ = nick;
}

// An empty result is a normal outcome: botName then falls back to numbered guests. Bad entries are
// counted and dropped while the rest stay in use.
std::vector<GameMenu::BotName> GameMenu::parseNames() {
  std::vector<BotName> names;
  const BotNameList list = BotNameList::parse(userJson);
  if (!list.isArray) {
    Log::warning(std::string("GameMenu: the bot name list is ") +
                 (userJson.empty() ? "empty" : "not a JSON array") + "; bots are named \"" + kGuest +
                 "\" and a number");
    return names;
  }
  for (const BotNameList::Name& n : list.names) names.push_back({n.first, n.last});
  const std::size_t bad = list.skipped;
  if (bad > 0)
    Log::warning("GameMenu: " + std::to_string(bad) +
                 " entries of the bot name list lack name.first or name.last; "
                 "they are left out");
  if (names.empty())
    Log::warning(std::string("GameMenu: the bot name list has no usable entry; bots are named \"") + kGuest +
                 "\" and a number");
  return names;
}

// The upper bound of range is exclusive, so r runs from 0 to 5: 0 and 1 give a first name, 2 gives
// first and last name, and 3 to 5 give a guest numbered 1000 to 9998. Nothing stops two bots from
// drawing the same name.
std::string GameMenu::botName(const std::vector<BotName>& names) {
  const int r = engine::Random::range(0, 6);
  if (!names.empty() && r <= 2) {
    const BotName& n =
        names[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(names.size())))];
    return r == 2 ? n.first + " " + n.last : n.first;
  }
  return kGuest + std::to_string(engine::Random::range(1000, 9999));
}

// Shows the panels that suit the mode and returns how many holes the match wants: 1 in solo, 8 in
// team mode so that two sides of four form, and otherwise 7 or 8. It reads gameType, so
// readSettings must have run.
int GameMenu::setUpPanels() {
  const bool solo = gameType == frontend::MatchMode::Solo;
  setShown(miniLeaderboardPanel.get(), !solo);
  setShown(leaderboardButton.get(), !solo);
  if (LeaderCrown* crown = linked<LeaderCrown>(crownTrack, searchedCrown_))
    if (auto* c = dynamic_cast<engine::Component*>(crown)) c->gameObject()->setActive(!solo);
  setShown(percentPanel.get(), solo);
  setShown(teamPanel.get(), gameType == frontend::MatchMode::Team);
  if (solo) {
    // Reset first, so that a repeated set-up does not add to the old total.
    sumUnitScore = 0.0f;
    for (const Unit* u : Unit::list) sumUnitScore += u->value();
    return 1;
  }
  if (gameType == frontend::MatchMode::Team) return 8;
  return engine::Random::range(7, 9);
}

// Returns palette indices with the bots first and the player last, matching the order of the holes
// in gameStart. The order passed in holds spawn indices, reused here as colour numbers. With order
// 0 to 4, a palette of 5, player colour 2 and 4 holes, the bots get three of 0, 1, 3 and 4 at
// random and the list ends with 2.
std::vector<int> GameMenu::colourList(std::vector<int> order, int count, engine::Rng& rng) {
  const int palette = static_cast<int>(playerColorArray.size());
  std::vector<int> colours;
  if (palette == 0) {
    Log::error("GameMenu: playerColorArray is empty; every hole is white");
    // colourOf turns -1 into white.
    return std::vector<int>(static_cast<std::size_t>(count), -1);
  }
  int k = frontend::SavedProgress::skinIndexSelect();
  if (k < 0 || k >= palette) {
    const int nearest = std::clamp(k, 0, palette - 1);
    frontend::SavedProgress::warnOnce(
        "palette:skinIndexSelect", "\"skinIndexSelect\" " + std::to_string(k) + " is no colour of the " +
                                       std::to_string(palette) + "-colour palette; the player plays colour " +
                                       std::to_string(nearest));
    k = nearest;
  }
  // The player's colour leaves the candidates before the shuffle, so no bot draws it from there.
  std::erase(order, k);
  if (std::erase_if(order, [palette](int c) { return c >= palette; }) > 0)
    Log::warning(
        "GameMenu: the palette has fewer colours than the map has spawn points; holes share colours");
  rng.orderByRandomKey(order);
  const std::size_t bots = static_cast<std::size_t>(std::max(count - 1, 0));
  for (std::size_t i = 0; colours.size() < bots; ++i) {
    if (i < order.size()) {
      colours.push_back(order[i]);
    } else {
      // Not enough distinct colours: cycle through the palette, the player's colour last.
      const int c = static_cast<int>((i - order.size()) % static_cast<std::size_t>(palette));
      // A step that lands on the player's colour takes the next one. With a palette of 3 and
      // player colour 1, bots past the distinct colours get 0, 2, 2, then 0 again.
      colours.push_back(c == k && palette > 1 ? (c + 1) % palette : c);
    }
  }
  colours.push_back(k);
  return colours;
}

// Picks two team colours and deals the holes out between them. The palette index doubles as the
// team's identity: gameStart stores it in the hole's team, and gameDone passes it on with
// team1Index and team2Index to work out the share.
std::vector<int> GameMenu::teamList(int count) {
  team1Score = 0.0f;
  team2Score = 0.0f;
  const int palette = static_cast<int>(playerColorArray.size());
  std::vector<int> teams(static_cast<std::size_t>(count), -1);
  if (palette < 2) {
    Log::error("GameMenu: team matches need two colours in playerColorArray");
    team1Index = team2Index = palette == 1 ? 0 : -1;
  } else {
    team1Index = engine::Random::range(0, palette);
    // Redraws until the two differ, which can end only because this branch has at least two
    // colours.
    do {
      team2Index = engine::Random::range(0, palette);
    } while (team2Index == team1Index);
  }
  // Sides alternate: of 8 holes, places 0, 2, 4 and 6 join team 1 and the rest team 2, among them
  // the player in the last place.
  for (int i = 0; i < count; ++i) teams[static_cast<std::size_t>(i)] = i % 2 == 0 ? team1Index : team2Index;
  const engine::Color c1 = colourOf(team1Index), c2 = colourOf(team2Index);
  frontend::BoardMenu* b = resultsBoard();
  for (engine::ui::Image* img : {team1Image.get(), b ? b->team1Image.get() : nullptr})
    if (img) img->setColor(c1);
  for (engine::ui::Image* img : {team2Image.get(), b ? b->team2Image.get() : nullptr})
    if (img) img->setColor(c2);
  return teams;
}

engine::Color GameMenu::colourOf(int index) const {
  if (index < 0 || index >= static_cast<int>(playerColorArray.size())) return engine::Color::white;
  return playerColorArray[static_cast<std::size_t>(index)];
}

// Everything up to the first wait runs in one go, so the holes are spawned and named before the
// countdown shows its first number. gameDone can cancel the routine during the waits.
engine::Routine GameMenu::gameStart() {
  frontend::MatchRecords::countStartedMatch();
  std::vector<GameObject*> spawns = GameObject::findGameObjectsWithTag("spawn");
  const int S = static_cast<int>(spawns.size());

  // One draw serves both camera and sun, so the two angle arrays are paired by index and the
  // light's must be at least as long as the camera's.
  const int a = engine::Random::range(0, static_cast<int>(cameraAngleArray.size()));
  if (engine::Camera* cam = engine::Camera::main()) {
    Vec3 e = cam->transform()->eulerAngles();
    e.y = cameraAngleArray[static_cast<std::size_t>(a)];
    cam->transform()->setEulerAngles(e);
  }
  GameObject* sun = directionalLight.get();
  if (!sun)
    if (engine::Light* l = engine::Engine::current().findObjectOfType<engine::Light>()) sun = l->gameObject();
  if (sun) {
    Vec3 e = sun->transform()->eulerAngles();
    e.y = directionalLightAngleArray[static_cast<std::size_t>(a)];
    sun->transform()->setEulerAngles(e);
  }

  if (engine::ui::OffScreenIndicator* arrows = offScreenArrow.get()) arrows->setStyleColors(playerColorArray);
  const std::vector<BotName> names = parseNames();
  readSettings();
  setText(timeText, MathUtil::formatFixed(gameTime, 2));
  // Must follow readSettings, which sets the mode that decides both panels and hole count.
  int count = setUpPanels();

  std::vector<int> order(static_cast<std::size_t>(S));
  std::iota(order.begin(), order.end(), 0);
  engine::Rng rng = engine::Random::fresh();
  // Taking the first places of a shuffled list gives each hole a random spawn point that no other
  // hole gets.
  rng.orderByRandomKey(order);
  if (count > S) {
    Log::error("GameMenu: the map has " + std::to_string(S) + " spawn points for " + std::to_string(count) +
               " holes; " + std::to_string(S) + " holes play");
    count = S;
  }
  std::vector<Hole*> holes;
  for (int k = 0; k < count; ++k) {
    const Vec3 at =
        spawns[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])]->transform()->position();
    GameObject* g =
        engine::Engine::current().templates().instantiate(holeTemplate, at, engine::Quat(1, 0, 0, 0));
    Hole* h = g ? g->getComponent<Hole>() : nullptr;
    if (!h) {
      Log::error("GameMenu: the hole template \"" + holeTemplate + "\" gives no hole");
      if (g) engine::Engine::current().destroy(g);
      // A failed spawn is skipped, so fewer holes than count may play; colours and teams are
      // therefore sized by the holes that exist.
      continue;
    }
    holes.push_back(h);
  }
  const int n = static_cast<int>(holes.size());

  const std::vector<int> colours = colourList(order, n, rng);
  const std::vector<int> teams = gameType == frontend::MatchMode::Team ? teamList(n) : std::vector<int>{};

  for (int i = 0; i < n; ++i) {
    Hole* h = holes[static_cast<std::size_t>(i)];
    const int c = gameType == frontend::MatchMode::Team ? teams[static_cast<std::size_t>(i)]
                                                        : colours[static_cast<std::size_t>(i)];
    if (gameType == frontend::MatchMode::Team) h->team = c;
    // The last hole is the player's, which is why colourList puts the player's colour at the end.
    const bool player = i == n - 1;
    h->isPlayer = player;
    // The bot control is switched off on the player's hole and on for the others, whatever the
    // template has set.
    if (BotHole* b = h->gameObject()->getComponent<BotHole>()) b->setEnabled(!player);
    const std::string label = player ? playerNick_ : botName(names);
    if (engine::ui::WorldLabel* l = h->nickText.get()) l->setText(label);
    if (player) {
      h->autopilot = autopilotPlayer;
      if (InMatchReward* reward = linked<InMatchReward>(gameReward, searchedReward_)) {
        reward->setPlayerHole(h);
        reward->WorldRewardCreate();
      } else {
        Log::info("GameMenu: the scene has no in-match rewards; the match has no pickups");
      }
    } else {
      // Set before showIndicator, which hands this index to the arrow.
      h->colorIndex = c;
      showIndicator(h, true);
    }
    h->setColor(c, colourOf(c));
  }

  // update already runs the clock during the countdown, as it stops only once a match is done, so
  // it needs a start time here.
  startTime = engine::Time::time();
  isGameDone = false;
  int counter = kCountdownFrom;
  while (counter > 0) {
    // Lowered before it is shown: a start value of 4 would show 3, 2, 1 and 0, one second each.
    counter -= 1;
    setText(startTimeText, std::to_string(counter));
    co_await engine::waitSeconds(1.0f);
  }
  setText(startTimeText, "");
  // Restarting the clock keeps the countdown's seconds out of the match length.
  startTime = engine::Time::time();
  isStartGame = true;
  updateScore();
  if (frontend::BoardMenu* b = resultsBoard()) b->CloseMenu();
}

// ---- match ----

void GameMenu::update() {
  if (!isStartGame && isGameDone) return;
  const float now = engine::Time::time();
  if (now - keepTime > kRefreshSeconds) {
    keepTime = now;
    updateScore();
  }
  // With a length of 120 s, a start at 30 and the time now 95.5, this leaves 54.5, shown as 54.50.
  const float remaining = gameTime - (now - startTime);
  setText(timeText, MathUtil::formatFixed(remaining, 2));
  if (remaining <= 0.0f) {
    // The last frame usually overshoots, and the text set above could read a little below zero.
    setText(timeText, "0.00");
    gameDone();
  }
}

// Scores are shown as ten times the raw value, rounded: 12.34 reads 123.
std::string GameMenu::displayedScore(float rawScore) {
  return std::to_string(MathUtil::roundToInt(rawScore * 10.0f));
}

void GameMenu::startLeader(int uniqID) {
  if (LeaderCrown* crown = linked<LeaderCrown>(crownTrack, searchedCrown_)) crown->followHole(uniqID);
}

// Rebuilds the standings from the hole registry, names the leader to the crown, then fills the
// small board and the results board. Rows beyond the last hole are blanked, so old entries do not
// linger.
void GameMenu::updateScore() {
  scoreList.clear();
  const std::vector<Hole*>& holes = Hole::InstanceArray;
  for (const Hole* h : holes) {
    const engine::ui::WorldLabel* label = h->nickText.get();
    scoreList.emplace_back(h->uniqID, label ? label->text() : std::string(), h->score, h->isPlayer, h->color,
                           h->kill, h->dead);
  }
  // A stable sort keeps holes with equal scores in registry order, so tied rows do not swap places
  // between refreshes.
  std::stable_sort(scoreList.begin(), scoreList.end(),
                   [](const rowOrder& a, const rowOrder& b) { return a.score > b.score; });
  if (!scoreList.empty()) startLeader(scoreList.front().uniqID);

  const std::size_t shown = std::min(holes.size(), scoreList.size());
  for (std::size_t k = 0; k < nameTextArray.size(); ++k) {
    if (k < shown) {
      const rowOrder& row = scoreList[k];
      setRow(nameTextArray, k, std::to_string(k + 1) + ". " + row.nick, &row.color);
      setRow(scoreTextArray, k, displayedScore(row.score), &row.color);
    } else {
      setRow(nameTextArray, k, "", nullptr);
      setRow(scoreTextArray, k, "", nullptr);
    }
  }
  if (frontend::BoardMenu* b = resultsBoard()) {
    for (std::size_t j = 0; j < b->nameTextArray.size(); ++j) {
      const rowOrder* row = j < shown ? &scoreList[j] : nullptr;
      const engine::Color* c = row ? &row->color : nullptr;
      setRow(b->nameTextArray, j, row ? std::to_string(j + 1) + ". " + row->nick : "", c);
      setRow(b->scoreTextArray, j, row ? displayedScore(row->score) : "", c);
      setRow(b->killTextArray, j, row ? std::to_string(row->kill) : "", c);
      setRow(b->deadTextArray, j, row ? std::to_string(row->dead) : "", c);
    }
  }
  // The player always sees their own place: from fifth place down it takes the fourth row.
  for (std::size_t k = kMiniRowsNeeded; k < scoreList.size(); ++k) {
    const rowOrder& row = scoreList[k];
    if (!row.isPlayer) continue;
    // The number is the true place: a player in sixth (k = 5) reads "6." directly below the row
    // for third.
    setRow(nameTextArray, kMiniRowsNeeded - 1, std::to_string(k + 1) + ". " + row.nick, &row.color);
    setRow(scoreTextArray, kMiniRowsNeeded - 1, displayedScore(row.score), &row.color);
    break;
  }
}

Hole* GameMenu::playerHole() const {
  for (Hole* h : Hole::InstanceArray)
    if (h->isPlayer) return h;
  return nullptr;
}

// An assigned board wins over the global one; the result may be null, so callers check it.
frontend::BoardMenu* GameMenu::resultsBoard() const {
  if (frontend::BoardMenu* b = board.get()) return b;
  return frontend::BoardMenu::Instance;
}

bool GameMenu::videoSkinSelected() {
  const VideoSkinSelection* s = linked<VideoSkinSelection>(videoSkins, searchedSkins_);
  return s && s->SelectSkins();
}

void GameMenu::showIndicator(Hole* hole, bool shown) {
  engine::ui::OffScreenIndicator* arrows = offScreenArrow.get();
  if (!arrows || !hole) return;
  if (shown)
    arrows->add(hole->transform(), hole->colorIndex);
  else
    arrows->remove(hole->transform());
}

void GameMenu::setBoardOverlay(Overlay which, bool shown) {
  switch (which) {
    case Overlay::IndicatorLayer:
      setShown(indicatorLayer.get(), shown);
      break;
    case Overlay::ScorePanel:
      setShown(scorePanel.get(), shown);
      break;
    case Overlay::PercentPanel:
      setShown(percentPanel.get(), shown);
      break;
  }
}

// ---- game end ----

services::Constant* GameMenu::bridge(const char* what) {
  services::Constant* c = services::Constant::instance;
  if (!c) Log::warning(std::string("GameMenu: no host bridge (Constant) is live; ") + what);
  return c;
}

// Drops an end already scheduled, so the latest delay asked for is the one that counts.
void GameMenu::gameDone(float waitTime) {
  cancelInvoke("gameDone");
  invoke("gameDone", waitTime, [this] { gameDone(); });
}

// Ends the match: reports it to the host, records the player's result, grants the coins and opens
// the board. A missing bridge, player hole or board costs only its own step, and the rest still
// runs.
void GameMenu::gameDone() {
  cancelInvoke("gameDone");
  // One match, one end: the records and coins must not be paid twice.
  if (isGameDone) return;
  // A match that ends during its countdown does not start afterwards.
  gameStart_.cancel();
  if (services::Constant* c = bridge("the match end is not reported"))
    c->changeState(services::HostState::CityMatchEnd);
  frontend::MatchRecords::countFinishedMatch();
  isStartGame = false;
  isGameDone = true;

  if (const Hole* p = playerHole()) {
    frontend::MatchRecords::PlayerResult result;
    result.score = p->score;
    result.percent = p->percent;
    // The team share is filled in only for team matches; other modes leave it at its default.
    if (gameType == frontend::MatchMode::Team)
      result.teamShare =
          frontend::MatchRecords::teamShare(p->team, team1Index, team2Index, team1Score, team2Score);
    rewardVideoScore = frontend::MatchRecords::recordPlayerResult(gameType, result);
  } else {
    Log::warning("GameMenu: the match ended without a player's hole; no records are kept");
  }

  setShown(doubelCoinsButton.get(), true);
  engine::Rng rng = engine::Random::fresh();
  gameovercoinsreward = frontend::MatchRecords::grantMatchCoins(rng);
  frontend::BoardMenu* b = resultsBoard();
  if (b) {
    setText(b->CoinsRewardText, "+" + std::to_string(gameovercoinsreward));
    setShown(b->gameDoneParent.get(), true);
    b->OpenMenu();
  } else {
    Log::warning("GameMenu: the scene has no results board; the standings are not shown");
  }
}

void GameMenu::GameOverVideoReward() {
  services::Constant* c = bridge("no rewarded video can be shown");
  if (!c) return;
  engine::Handle<GameMenu> self(this);
  // The video may finish after the scene has changed, so the callback first checks that this menu
  // still exists.
  c->openVideo([self] {
    if (!self) return;
    GameMenu& m = *self;
    if (frontend::BoardMenu* b = m.resultsBoard())
      setText(b->CoinsRewardText, "+" + std::to_string(m.gameovercoinsreward * 2));
    // gameDone has granted this amount once already, so adding it again makes up the doubled
    // figure on the board: 30 coins show as +60 and 30 more are added.
    frontend::SavedProgress::addCoins(m.gameovercoinsreward);
    // Hiding the button once it has paid keeps the player from claiming the bonus again.
    setShown(m.doubelCoinsButton.get(), false);
  });
}

// Resets Hole and Unit before the load, since their registries are static and do not go away with
// the scene.
void GameMenu::OnClick() {
  Hole::MainReset();
  Unit::MainReset();
  engine::Engine::current().scenes().loadScene(2);
}

void GameMenu::checkPlayerLevel() {
  frontend::PlayerLevel::checkPlayerLevel();
}

}  // namespace city
