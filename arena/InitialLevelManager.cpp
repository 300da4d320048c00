/*
 * Sells the three permanent snake upgrades and keeps the menu's level, price and currency labels
 * in step with the profile. Upgrade either takes the price from the coin balance or, when coins
 * are short, offers the same step for watching a video. Both ways raise the stored level, then
 * call InitLevel to redraw the labels and set the snake up again, and then let the menu snake
 * grow. Balance changes pass through change, which holds them within 32 bits.
 */
#include "arena/InitialLevelManager.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "arena/ProfileManager.h"
#include "arena/RewardManager.h"
#include "arena/SnakeController.h"
#include "arena/SnakeStateManager.h"
#include "arena/UIManager.h"
#include "engine/core/Log.h"
#include "services/Constant.h"

namespace arena {

using engine::Log;

namespace {

// These strings are both the accepted upgrade names and the profile keys. Their order is fixed:
// levelOf, growMenuSnake and the arrays in InitLevel rely on the same indexes.
constexpr const char* kUpgrades[3] = {"snakeInitialLevel", "snakeSpeedLevel", "snakeMagnetLevel"};
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();

void setText(const engine::Handle<engine::ui::Text>& t, const std::string& s) {
  if (engine::ui::Text* text = t.get()) text->setText(s);
}

ProfileManager* profile() {
  ProfileManager* p = ProfileManager::instance;
  if (!p) Log::warning("InitialLevelManager: no arena profile is loaded");
  return p;
}

services::Constant* bridge() {
  services::Constant* c = services::Constant::instance;
  if (!c) Log::warning("InitialLevelManager: no host bridge (Constant) is live");
  return c;
}

// Arithmetic is done in 64 bits and narrowed here, so a result out of range stops at the nearest
// limit and does not wrap to the other sign.
std::int32_t saturate(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp(v, kIntMin, kIntMax));
}

}  // namespace

InitialLevelManager::InitialLevelManager() {
  registerMethod("Upgrade", [this](const std::string& name) { Upgrade(name); });
  registerMethod("InitLevel", [this]() { InitLevel(); });
  auto number = [](const std::string& arg, const char* what) -> std::int64_t {
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), v);
    // The whole text must be a number. For "12x" parsing succeeds but stops at the x, so the
    // argument counts as 0 and a balance change adds nothing.
    if (ec != std::errc() || p != arg.data() + arg.size()) {
      Log::warning(std::string("InitialLevelManager: ") + what + " takes a whole number, not \"" + arg +
                   "\"");
      return 0;
    }
    return v;
  };
  // The parser is captured by copy because the registered function outlives this constructor.
  registerMethod("ChangeCoin", [this, number](const std::string& a) { ChangeCoin(number(a, "ChangeCoin")); });
  registerMethod("ChangeDiamond",
                 [this, number](const std::string& a) { ChangeDiamond(number(a, "ChangeDiamond")); });
  registerMethod("RewardCoin", [this, number](const std::string& a) { RewardCoin(number(a, "RewardCoin")); });
}

// Fills only the handles that are still empty, so it can be repeated without replacing what an
// earlier call found.
void InitialLevelManager::findPlayer() {
  if (!player)
    if (engine::GameObject* root = engine::GameObject::findWithTag("Player"))
      if (root->transform()->childCount() > 0) player = root->transform()->child(0)->gameObject();
  if (engine::GameObject* p = player.get()) {
    if (!snakeStateManager) snakeStateManager = p->getComponentInChildren<SnakeStateManager>(true);
    if (!snakeController) snakeController = p->getComponentInChildren<SnakeController>(true);
  }
}

void InitialLevelManager::awake() {
  findPlayer();
}

void InitialLevelManager::start() {
  // The player's snake may be built after this component; look again.
  findPlayer();
  if (!player) Log::warning("InitialLevelManager: no player snake (tag \"Player\") in the scene");
  // Runs after the second search because it also initialises the snake through the handle found
  // there.
  InitLevel();
  if (RewardManager* rm = RewardManager::Instance)
    rm->OpenRewardPanel("Gold");
  else
    Log::warning("InitialLevelManager: no reward manager; the coin offer is skipped");
}

std::int64_t InitialLevelManager::Price(std::int64_t level) {
  // Levels of 0 or below cost the same as level 1, so a price is never zero or negative. The
  // 64-bit product leaves room for the highest 32-bit level.
  return kPricePerLevel * std::max<std::int64_t>(level, 1);
}

// A price of 2400 becomes 2.4 and then "2.4K". The fixed format keeps a large price from appearing
// in exponent form, such as 1e+06.
std::string InitialLevelManager::PriceLabel(std::int64_t price) {
  char buf[64];
  // Shortest round-trip digits in plain notation: 0.8, 2.4, 4, 10.4.
  auto [end, ec] =
      std::to_chars(buf, buf + sizeof buf, static_cast<double>(price) / 1000.0, std::chars_format::fixed);
  if (ec != std::errc()) return "?K";
  return std::string(buf, end) + "K";
}

std::int32_t InitialLevelManager::levelOf(const std::string& key) {
  ProfileManager* p = ProfileManager::instance;
  if (!p) return 1;
  if (key == kUpgrades[0]) return p->snakeInitialLevel;
  if (key == kUpgrades[1]) return p->snakeSpeedLevel;
  // Any key other than the first two reads the magnet level, so callers must pass a name that
  // isUpgrade has accepted.
  return p->snakeMagnetLevel;
}

bool InitialLevelManager::isUpgrade(const std::string& name) const {
  return std::find_if(std::begin(kUpgrades), std::end(kUpgrades), [&](const char* k) { return name == k; }) !=
         std::end(kUpgrades);
}

void InitialLevelManager::InitLevel() {
  ProfileManager* p = profile();
  if (p) {
    const std::int32_t levels[3] = {p->snakeInitialLevel, p->snakeSpeedLevel, p->snakeMagnetLevel};
    const engine::Handle<engine::ui::Text>* levelLabels[3] = {&snakeInitialLevel, &snakeSpeedLevel,
                                                              &snakeMagnetLevel};
    const engine::Handle<engine::ui::Text>* priceLabels[3] = {&snakeInitialLevelCoin, &snakeSpeedLevelCoin,
                                                              &snakeMagnetLevelCoin};
    for (int i = 0; i < 3; ++i) setText(*levelLabels[i], "Lv +" + std::to_string(levels[i]));
    UpdateCurrency();
    for (int i = 0; i < 3; ++i) {
      // InitLevel runs after every purchase, so the warning is given once per upgrade.
      if (levels[i] < 1 && !warnedLevel_[i]) {
        warnedLevel_[i] = true;
        Log::warning(std::string("InitialLevelManager: the key \"") + kUpgrades[i] + "\" holds level " +
                     std::to_string(levels[i]) + "; it is priced as level 1");
      }
      setText(*priceLabels[i], PriceLabel(Price(levels[i])));
    }
  }
  // This is outside the profile test: the snake is set up again even when no profile is loaded and
  // the labels stay as they were.
  if (SnakeStateManager* s = snakeStateManager.get()) s->SnakeStateInit();
}

void InitialLevelManager::UpdateCurrency() {
  ProfileManager* p = ProfileManager::instance;
  if (!p) return;
  setText(mainDiamond, std::to_string(p->diamond));
  setText(leaderboardDiamond, std::to_string(p->diamond));
  setText(mainCoin, std::to_string(p->coin));
  setText(leaderboardCoin, std::to_string(p->coin));
}

void InitialLevelManager::raiseLevel(const std::string& key, std::int32_t current) {
  ProfileManager* p = ProfileManager::instance;
  if (!p) return;
  // A level below 1 was priced as 1, so it moves on to 2; the 32-bit top is a ceiling.
  const std::int64_t next = std::max<std::int64_t>(current, 1) + 1;
  if (next > kIntMax) Log::warning("InitialLevelManager: the key \"" + key + "\" is at the 32-bit limit");
  p->SetIntProfile(key, saturate(next));
}

void InitialLevelManager::growMenuSnake(const std::string& key) {
  if (key != kUpgrades[0]) return;
  const ProfileManager* p = ProfileManager::instance;
  // Must be called after raiseLevel, since it tests the new level. Going from 4 to 5 adds length,
  // going from 5 to 6 does not.
  if (!p || p->snakeInitialLevel % 5 != 0) return;
  if (SnakeController* c = snakeController.get())
    c->IncreaseLength();
  else
    Log::warning("InitialLevelManager: no player snake body; the menu snake does not grow");
}

void InitialLevelManager::Upgrade(const std::string& UpgradeName) {
  // An unknown name buys nothing and only refreshes the menu.
  if (!isUpgrade(UpgradeName)) {
    InitLevel();
    return;
  }
  ProfileManager* p = profile();
  if (!p) return;
  const std::int32_t L = levelOf(UpgradeName);
  const std::int64_t price = Price(L);
  const std::int64_t left = static_cast<std::int64_t>(p->coin) - price;
  // Having exactly the price is enough and leaves a balance of 0.
  if (left >= 0) {
    p->SetIntProfile("coin", saturate(left));
    raiseLevel(UpgradeName, L);
    // Follows both profile writes, so the labels show the new balance, the new level and the price
    // of the next step together.
    InitLevel();
    growMenuSnake(UpgradeName);
    return;
  }
  services::Constant* c = bridge();
  if (c) c->showTip("金币不足！");
  // The offer needs a live bridge whose getReward returns true. Otherwise the attempt ends here
  // with nothing changed.
  if (!c || !c->getReward()) return;
  UIManager* ui = UIManager::instance;
  if (!ui) {
    Log::warning("InitialLevelManager: no panel switchboard; the video offer is not shown");
    return;
  }
  ui->OpenOrCloseRewardPanel(true);
  engine::ui::Button* yes = ui->getRewardyes.get();
  if (!yes) {
    Log::warning("InitialLevelManager: the upgrade-reward panel has no accept button");
    return;
  }
  engine::Handle<InitialLevelManager> self(this);
  // The click comes after this call has returned, so the name is copied and not held by reference.
  const std::string key = UpgradeName;
  // The accept button is shared between offers. Without clearing it, one click would also run the
  // handler left by an earlier offer that was not taken.
  yes->onClick.clear();
  yes->onClick.add([self, key] {
    services::Constant* bridgeNow = services::Constant::instance;
    if (!bridgeNow) {
      Log::warning("InitialLevelManager: no host bridge (Constant); no video can be shown");
      return;
    }
    bridgeNow->openVideo([self, key] {
      InitialLevelManager* m = self.get();
      // If the menu has gone by the time the video ends, no level is granted and the panel is left
      // alone.
      if (!m) return;
      // The level when the video completes, not when the button was pressed.
      m->raiseLevel(key, m->levelOf(key));
      m->InitLevel();
      m->growMenuSnake(key);
      UIManager* uiNow = UIManager::instance;
      if (uiNow) uiNow->OpenOrCloseRewardPanel(false);
      if (services::Constant* cNow = services::Constant::instance) cNow->showTip("奖励领取成功！");
      if (uiNow)
        if (engine::ui::Button* b = uiNow->getRewardyes.get()) b->onClick.clear();
    });
  });
}

void InitialLevelManager::change(const char* key, std::int64_t num) {
  ProfileManager* p = profile();
  if (!p) return;
  // Any key other than "coin" is treated as the diamond balance. Only ChangeCoin and ChangeDiamond
  // call this, each with a fixed key.
  const std::int64_t balance = std::string(key) == "coin" ? p->coin : p->diamond;
  const std::int64_t sum = balance + num;
  if (sum > kIntMax || sum < kIntMin)
    Log::warning(std::string("InitialLevelManager: the key \"") + key +
                 "\" would leave 32 bits; it is held at the limit");
  // A negative num lowers the balance, and nothing stops it at zero. Adding 100 to 2147483600
  // stores 2147483647.
  p->SetIntProfile(key, saturate(sum));
  UpdateCurrency();
}

void InitialLevelManager::ChangeCoin(std::int64_t Num) {
  change("coin", Num);
}

void InitialLevelManager::ChangeDiamond(std::int64_t Num) {
  change("diamond", Num);
}

void InitialLevelManager::RewardCoin(std::int64_t Num) {
  services::Constant* c = bridge();
  if (!c) return;
  engine::Handle<InitialLevelManager> self(this);
  // The coins are added only when the video calls back, and only if this component still exists.
  // Otherwise there is neither a payment nor a tip.
  c->openVideo([self, Num] {
    InitialLevelManager* m = self.get();
    if (!m) return;
    m->ChangeCoin(Num);
    if (services::Constant* cNow = services::Constant::instance)
      cNow->showTip("获得" + std::to_string(Num) + "金币奖励！");
  });
}

}  // namespace arena
