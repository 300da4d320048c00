/*
 * Runs a match as a small state machine held in the isPlaying, isGameOver, isResurrectioned and
 * isWin flags. Setup finds the scene objects, then fills the arena with rivals levelled around the
 * player. GameStart launches the countdown and the repeating reward offers. A first death pauses
 * for the revive choice, while a second death, a refusal or the clock running out leads to
 * GameOver, which pays coins and freezes time. From there Restart reloads the scene.
 */
#include "arena/GameManager.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "arena/AISnakeController.h"
#include "arena/LeaderboardManager.h"
#include "arena/PoolMgr.h"
#include "arena/ProfileManager.h"
#include "arena/ResourcesManager.h"
#include "arena/RewardManager.h"
#include "arena/SnakeCollisionManager.h"
#include "arena/SnakeStateManager.h"
#include "arena/UIManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "frontend/LoadingManager.h"
#include "services/Constant.h"
#include "services/HostState.h"

namespace arena {

using engine::GameObject;
using engine::Log;
using engine::Vec3;

GameManager* GameManager::instance = nullptr;

const std::array<std::string, 41> GameManager::rivalNames = {
    "Nessa",    "幸运",    "Gee",    "阿拉拉",   "Bridget", "Can",       "Pilar",   "波波",    "Corbyn",
    "熊大大",   "熊老二",  "熊花花", "Braelynn", "Steef",   "Burroughs", "啊啊啊",  "Valiant", "Verlin",
    "柯丽丽",   "Brielle", "Triska", "莫得莫得", "Xael",    "大力",      "Shahnaz", "波妮妮",  "Honon",
    "盖亚~",    "Caoilte", "芜湖",   "Moon",     "Whitby",  "白白白",    "小青龙",  "玄武",    "六重罪",
    "卡布奇洛", "79号",    "Cana",   "Sachiye",  "Kun"};

namespace {

services::Constant* bridge() {
  services::Constant* c = services::Constant::instance;
  if (!c) Log::warning("GameManager: no host bridge (Constant) is live");
  return c;
}

// Without a bridge the state code is dropped after the warning and the match carries on.
void report(int code) {
  if (services::Constant* c = bridge()) c->changeState(code);
}

}  // namespace

// These strings are the names the methods are called by, in the way revive calls "Shield" on the
// collision manager. Renaming a method is harmless, but changing its string breaks callers that
// use it.
GameManager::GameManager() {
  registerMethod("GameStart", [this]() { GameStart(); });
  registerMethod("Resurrection", [this]() { Resurrection(); });
  registerMethod("NoResurrection", [this]() { NoResurrection(); });
  registerMethod("Restart", [this]() { Restart(); });
}

void GameManager::awake() {
  if (instance && instance != this) {
    // start tests this flag, so a second manager creates no rivals even if its start step still
    // runs after the destroy request.
    duplicate_ = true;
    engine::Engine::current().destroy(gameObject());
    return;
  }
  instance = this;
  report(services::HostState::ArenaCreated);
}

void GameManager::onDestroy() {
  // A duplicate being destroyed must neither clear the live manager's pointer nor undo a pause
  // that belongs to its match.
  if (instance != this) return;
  instance = nullptr;
  // The match's pauses belong to the match: whatever scene comes next runs at normal speed.
  engine::Time::setTimeScale(1.0f);
}

void GameManager::start() {
  if (duplicate_) return;
  setUp();
}

// The order matters: the rivals' parent and the head templates must be known before spawning, and
// the player must be found before its level can be read.
void GameManager::setUp() {
  enemysParent = GameObject::find("Enemys");
  if (!enemysParent) {
    Log::warning("GameManager: the scene has no \"Enemys\"; one is created for the rivals");
    enemysParent = GameObject::create("Enemys");
  }
  mainCanvas = GameObject::find("MainCanvas");
  gameCanvas = GameObject::find("GameCanvas");
  gameOverCanvas = GameObject::find("GameOverCanvas");
  // If no such label is found, a timerText that was already assigned is kept.
  if (GameObject* t = GameObject::find("CountDownText")) timerText = t->getComponent<engine::ui::Text>();
  if (!timerText) Log::warning("GameManager: no clock label \"CountDownText\"");
  if (GameObject* g = gameCanvas.get()) g->setActive(false);

  if (ResourcesManager* res = ResourcesManager::instance)
    enemyHeads = res->Heads;
  else
    Log::warning("GameManager: no resource catalogue; no rival heads are known");

  player = GameObject::findWithTag("Player");
  if (GameObject* p = player.get()) {
    // The first child of the tagged object is taken as the head. Its position is what keeps new
    // rivals at a distance.
    if (p->transform()->childCount() > 0) playerHead = p->transform()->child(0)->gameObject();
    playerSnakeStateManager = p->getComponentInChildren<SnakeStateManager>(true);
    playerSnakeCollisionManager = p->getComponentInChildren<SnakeCollisionManager>(true);
  } else {
    Log::warning("GameManager: no object tagged \"Player\"");
  }

  float level = 1.0f;
  if (SnakeStateManager* s = playerSnakeStateManager.get()) {
    // Rivals are drawn around the player's starting level, so the player's state is set up first
    // when its own start-up step has not run yet.
    if (s->getCurrentSnakeLevel() <= 0.0f) s->SnakeStateInit();
    level = s->getCurrentSnakeLevel();
  }
  for (int i = 0; i < initialNumberOfEnemies; ++i) SpawnEnemy(level);
}

// ---- rivals ----

std::string GameManager::pickName() const {
  // Names are compared with the children of the rivals' parent, since each rival's root object
  // carries its name. Every try draws afresh, so a taken name can come up twice. The number of
  // tries equals the number of names, which bounds the loop, and after that the fallback is
  // returned without a check.
  const GameObject* parent = enemysParent.get();
  const int n = static_cast<int>(possibleNames.size());
  for (int i = 0; i < n; ++i) {
    const std::string& candidate = possibleNames[static_cast<std::size_t>(engine::Random::range(0, n))];
    if (!parent || !parent->transform()->find(candidate)) return candidate;
  }
  Log::warning("无法找到唯一的名称，达到最大重试次数。");
  return kFallbackName;
}

void GameManager::SpawnEnemy(float playerLevel) {
  // A player at level 20 meets opening rivals of levels 10 to 35.
  spawn(playerLevel, -10, 15);
}

void GameManager::RestartSpawnEnemy(float playerLevel) {
  if (isGameOver) return;
  // Later rivals start weaker: for a player at level 30 they get levels 10 to 27. Once the match
  // is over none are added.
  spawn(playerLevel, -20, -3);
}

void GameManager::spawn(float playerLevel, int minOffset, int maxOffset) {
  if (enemyHeads.empty()) {
    Log::warning("GameManager: no rival head templates; no rival is created");
    return;
  }
  const std::string name = pickName();
  const std::string& templ =
      enemyHeads[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(enemyHeads.size())))];
  const Vec3 playerPos = playerHead ? playerHead->transform()->position() : Vec3(0.0f);
  // The spawn circle is centred on the world origin, not on the player, whose position only marks
  // the area to keep clear.
  const Vec3 pos = GetRandomPosition(Vec3(0.0f), spawnRadius, playerSpawnRadius, playerPos);

  GameObject* root = GameObject::create(name, enemysParent ? enemysParent->transform() : nullptr);
  root->setTag("Enemy");
  root->transform()->setPosition(pos);

  GameObject* head = PoolMgr::Instance().Get(templ, pos, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (!head) {
    Log::warning("GameManager: the head template \"" + templ + "\" gave no object; the rival is dropped");
    // Dropping the root as well keeps an empty rival from staying under the parent and occupying
    // its name.
    engine::Engine::current().destroy(root);
    return;
  }
  head->transform()->setParent(root->transform());
  // A head back from the pool may still carry the steering of its previous life; one is enough.
  if (!head->getComponent<AISnakeController>()) head->addComponent<AISnakeController>();
  SnakeStateManager* state = head->getComponent<SnakeStateManager>();
  if (!state) {
    Log::warning("GameManager: the head template \"" + templ + "\" has no SnakeStateManager");
    return;
  }
  state->name = name;
  // The upper bound of range is exclusive, hence the + 1. With offsets -10 to 15 and a player at
  // level 4, r = -10 gives -6, which is raised to 1, and r = 15 gives 19.
  const int r = engine::Random::range(minOffset, maxOffset + 1);
  state->currentSnakeLevel = std::max(1.0f, static_cast<float>(r) + playerLevel);
  state->SnakeStateInit();
  Log::info("生成新敌人！");
}

Vec3 GameManager::GetRandomPosition(Vec3 center, float maxDistance, float minDistance, Vec3 playerPosition) {
  // Points are drawn in a sphere, flattened to the ground and rejected until one is far enough
  // from the player. The attempt limit keeps this from looping forever when the two radii leave
  // little or no room.
  for (int i = 0; i < kSpawnAttempts; ++i) {
    Vec3 p = center + engine::Random::insideUnitSphere() * maxDistance;
    p.y = 0.0f;
    if (glm::distance(p, playerPosition) > minDistance && glm::distance(p, center) <= maxDistance) return p;
  }
  // After the last failed attempt the centre itself is used, with no distance test.
  return center;
}

// ---- the match ----

void GameManager::GameStart() {
  Log::info("开始游戏!");
  report(services::HostState::ArenaMatchStart);
  if (GameObject* m = mainCanvas.get()) m->setActive(false);
  if (GameObject* g = gameCanvas.get()) g->setActive(true);
  // A repeated start replaces the running clock, so two countdowns never drain the match together.
  countDownRoutine.cancel();
  countDownRoutine = startRoutine(Countdown());
  isGameStart = true;
  // The live board shows the standings from the first frame, not from the first piece of feed.
  if (LeaderboardManager* board = LeaderboardManager::instance) board->UpdateInGameLeaderboardText();
  if (RewardManager* rm = RewardManager::Instance)
    rm->OpenRewardPanel("Level");
  else
    Log::warning("GameManager: no reward manager; the level offer is skipped");
  isPlaying = true;
  // Cancelling first keeps a repeated start from stacking a second series of offers. In an
  // unpaused match they come 15, 40 and 65 seconds after the start, so three fit into the default
  // 80 seconds.
  cancelInvoke("OpenRewardPanel");
  invokeRepeating("OpenRewardPanel", kFirstOfferSeconds, kOfferEverySeconds, [this] { OpenRewardPanel(); });
}

engine::Routine GameManager::Countdown() {
  float timer = gameDuration;
  // The step that takes timer to zero or below makes UpdateTimerText call GameOver, which sets
  // isGameOver and cancels this routine from within. Every other way of ending the match stops the
  // loop through the same flag.
  while (timer > 0.0f && !isGameOver) {
    timer -= engine::Time::deltaTime();
    UpdateTimerText(timer);
    co_await engine::nextFrame();
  }
}

std::string GameManager::FormatClock(float time) {
  // For 75.9 seconds this gives 1 minute and 15 seconds, shown as "01:15". Because both parts are
  // floored, the last fraction of a second already reads "00:00" while the match is still running.
  const double minutes = std::floor(static_cast<double>(time) / 60.0);
  const double seconds = std::floor(std::fmod(static_cast<double>(time), 60.0));
  // The clock is shown every frame: whole non-negative values are written as integers, which is what
  // the printf form below gives for them; the rest (negative, huge, not a number) goes through it.
  if (minutes >= 0.0 && minutes < 1e9 && !std::signbit(minutes) && seconds >= 0.0 && !std::signbit(seconds)) {
    std::string out = std::to_string(static_cast<long long>(minutes));
    // Only padding is added, so long times keep all their digits: 6000 seconds reads "100:00".
    if (out.size() < 2) out.insert(0, 1, '0');
    const int s = static_cast<int>(seconds);
    out += ':';
    out += static_cast<char>('0' + s / 10);
    out += static_cast<char>('0' + s % 10);
    return out;
  }
  char buf[64];
  // A time of -5 gives minutes -1 and seconds -5, written as "-1:-5". The buffer size bounds the
  // output for huge values.
  std::snprintf(buf, sizeof buf, "%02.0f:%02.0f", minutes, seconds);
  return buf;
}

void GameManager::UpdateTimerText(float time) {
  if (time <= 0.0f) {
    if (engine::ui::Text* t = timerText.get()) t->setText("00:00");
    // Running out the clock is the winning end. The flag must be set before GameOver, which reads
    // it to choose the payout, the title and whether the player is destroyed.
    isWin = true;
    GameOver();
    return;
  }
  if (engine::ui::Text* t = timerText.get()) t->setText(FormatClock(time));
}

void GameManager::OpenRewardPanel() {
  // The repeating call keeps firing while the revive choice is open, and this test stops an offer
  // from appearing over it.
  if (!isPlaying) return;
  static const char* const kinds[] = {"Speed", "Shield", "Magnet"};
  const int pick = engine::Random::range(0, 3);
  if (RewardManager* rm = RewardManager::Instance)
    rm->OpenRewardPanel(kinds[pick]);
  else
    Log::warning("GameManager: no reward manager; the offer is skipped");
}

int GameManager::playerScore() const {
  const LeaderboardManager* board = LeaderboardManager::instance;
  if (!board) return 0;
  // The score comes from the leaderboard entry, not from the snake itself, so it is the same
  // number the boards show.
  auto it = board->leaderboard.find(LeaderboardManager::kPlayerName);
  return it == board->leaderboard.end() ? 0 : LeaderboardManager::truncatedLevel(it->second);
}

// Pays two coins per score point and returns what the balance really gained. With 100 coins and a
// score of 12 the balance becomes 124 and the result is 24.
int GameManager::payCoins(int score) {
  ProfileManager* profile = ProfileManager::instance;
  if (!profile) {
    Log::warning("GameManager: no profile; the match coins are not paid");
    return 0;
  }
  // A balance stored as another type reads as 0: paying into it would replace it by the payout.
  if (profile->storedAsOtherType("coin")) {
    if (!coinUnpaidLogged_)
      Log::warning("GameManager: \"coin\" is not stored as an int; the match's coins are not paid into it");
    coinUnpaidLogged_ = true;
    return 0;
  }
  // A stored balance near the 32-bit limit must not wrap into a debt.
  const std::int64_t sum = static_cast<std::int64_t>(profile->coin) + 2 * static_cast<std::int64_t>(score);
  const std::int64_t top = std::numeric_limits<std::int32_t>::max();
  const std::int64_t bottom = std::numeric_limits<std::int32_t>::min();
  if (sum > top) Log::warning("GameManager: the key \"coin\" would pass the 32-bit limit; it is held there");
  const std::int32_t now = static_cast<std::int32_t>(std::clamp(sum, bottom, top));
  // Taken before the write, while coin still holds the old balance. If the sum was held at the
  // limit this is less than twice the score: a balance of 2147483640 with a score of 10 gains only
  // 7.
  const int paid = static_cast<int>(static_cast<std::int64_t>(now) - profile->coin);
  profile->SetIntProfile("coin", now);
  return paid;
}

void GameManager::GameOver() {
  // One match, one payout: a second end (a late revive timeout, a death after the clock) is ignored.
  if (isGameOver) {
    Log::info("GameManager: the match is already over");
    return;
  }
  Log::info("Game Over!");
  report(services::HostState::ArenaMatchEnd);
  if (LeaderboardManager* board = LeaderboardManager::instance)
    board->UpdateEndGameLeaderboard();
  else
    Log::warning("GameManager: no leaderboard; the end table is not filled");
  // Read after the end table is updated and before a losing player is destroyed, so the payout
  // cannot depend on what that destruction does to the board.
  const int S = playerScore();
  coinsPaid_ = 0;
  if (isWin) {
    // This is the winner's extra share, and the common share follows below. A score of 12 pays 48
    // coins on a win and 24 on a loss.
    coinsPaid_ += payCoins(S);
  } else if (GameObject* p = player.get()) {
    engine::Engine::current().destroy(p);
  }
  coinsPaid_ += payCoins(S);
  if (engine::ui::Text* t = resultText.get()) {
    t->setText(isWin ? kWinTitle : kLossTitle);
    t->setColor(isWin ? engine::Color::fromBytes(255, 213, 79) : engine::Color::fromBytes(255, 138, 128));
  }
  if (engine::ui::Text* t = coinsPaidText.get()) t->setText("+" + std::to_string(coinsPaid_));

  // Time stays frozen behind the end panel until Restart or onDestroy sets the scale back to 1.
  engine::Time::setTimeScale(0.0f);
  if (GameObject* g = gameCanvas.get()) g->setActive(false);
  if (UIManager* ui = UIManager::instance) {
    ui->OpenOrCloseResurrectionPanel(false);
    ui->OpenOrCloseGameOverPanel(true);
  } else {
    Log::warning("GameManager: no panel switchboard; the game-over panel is not shown");
  }
  // From here on a second GameOver, a revive and replacement rivals are all refused, because each
  // of them tests this flag.
  isGameOver = true;
  isPlaying = false;
  countDownRoutine.cancel();
  cancelInvoke("OpenRewardPanel");
}

void GameManager::ResurrectionOrNot() {
  if (isGameOver) return;
  // The revive is offered once per match, so a death after it has been used goes straight to the
  // losing end.
  if (isResurrectioned) {
    NoResurrection();
    return;
  }
  // The snake is only switched off, not destroyed, so that revive can switch the same object back
  // on.
  if (GameObject* p = player.get()) p->setActive(false);
  if (UIManager* ui = UIManager::instance)
    ui->OpenOrCloseResurrectionPanel(true);
  else
    Log::warning("GameManager: no panel switchboard; the revive panel is not shown");
  engine::Time::setTimeScale(0.0f);
  isPlaying = false;
}

void GameManager::Resurrection() {
  services::Constant* c = bridge();
  if (!c) return;
  // The video may finish after this manager has been destroyed, for instance by a scene change.
  // The callback therefore goes through a handle and does nothing when it is empty.
  engine::Handle<GameManager> self(this);
  c->openVideo([self] {
    if (GameManager* gm = self.get()) gm->revive();
  });
}

void GameManager::revive() {
  // A video finishing after the countdown already ended the match revives nothing.
  if (isGameOver) {
    Log::warning("GameManager: the revive video finished after the match ended; no revive");
    return;
  }
  // A second finished video must not grant another shield or multiply the speed again.
  if (isResurrectioned) return;
  isResurrectioned = true;
  if (GameObject* p = player.get()) p->setActive(true);
  engine::Time::setTimeScale(1.0f);
  if (SnakeCollisionManager* col = playerSnakeCollisionManager.get()) {
    col->callMethod("Shield");
  }
  if (SnakeStateManager* s = playerSnakeStateManager.get()) {
    // The boost builds on the current speed, and both values are kept equal: a move speed of 8
    // becomes 12 in both fields.
    s->currentmoveSpeed *= 1.5f;
    s->currentnodeMoveSpeed = s->currentmoveSpeed;
  }
  if (UIManager* ui = UIManager::instance) {
    ui->OpenOrCloseResurrectionPanel(false);
    ui->OpenOrCloseGameOverPanel(false);
  }
  if (services::Constant* c = bridge()) c->showTip("复活成功！");
  isPlaying = true;
}

void GameManager::NoResurrection() {
  // Cleared first because GameOver reads it to pick the payout and the title.
  isWin = false;
  GameOver();
}

void GameManager::Restart() {
  // The match usually ends with time frozen, so normal speed is restored before the scene loads.
  engine::Time::setTimeScale(1.0f);
  // Reloading the active scene by its name restarts whichever arena is being played, with a new
  // manager and fresh flags.
  const std::string scene = engine::Engine::current().scenes().activeSceneName();
  if (frontend::LoadingManager* loader = frontend::LoadingManager::instance) {
    loader->Load(scene);
  } else {
    Log::warning("GameManager: no scene loader; \"" + scene + "\" is loaded directly");
    engine::Engine::current().scenes().loadScene(scene);
  }
}

}  // namespace arena
