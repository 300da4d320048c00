/*
 * Pays out unlock keys and resets the chest afterwards. A press either grants one key at once or
 * passes the video service a callback that grants two. Both routes end in grant(), which swaps the
 * two hand objects, saves the new total, shows the tip and starts the delayed close that swaps
 * them back and hides the panel.
 */
#include "frontend/ShowReward.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/store/SettingsStore.h"
#include "frontend/SaveKeys.h"
#include "services/Constant.h"

namespace frontend {

namespace {

void setShown(engine::Handle<engine::GameObject>& h, bool shown) {
  if (engine::GameObject* g = h.get()) g->setActive(shown);
}

}  // namespace

ShowReward::ShowReward() {
  registerMethod("OpenReward", [this] { OpenReward(); });
  registerMethod("TKVideoOpendYes", [this] { TKVideoOpendYes(); });
  registerMethod("TKVideoOpendNo", [this] { TKVideoOpendNo(); });
  // The argument must be empty, meaning no wait, or begin with an integer, because std::stoi
  // throws on other text.
  registerMethod("close", [this](const std::string& arg) { close(arg.empty() ? 0 : std::stoi(arg)); });
}

void ShowReward::grant(int keys, const char* tip) {
  setShown(HandClose, false);
  setShown(HandOpen, true);
  engine::SettingsStore& s = engine::SettingsStore::current();
  const std::string key(SaveKeys::kUnlockKey);
  // A missing total counts as 0, so a first double grant stores 2.
  s.setInt(key, s.getInt(key, 0) + keys);
  s.save();
  if (services::Constant* c = services::Constant::instance) c->showTip(tip);
  close(1);
}

void ShowReward::grantOne() {
  grant(1, "获得一把解锁钥匙！");
}

void ShowReward::grantTwo() {
  grant(2, "获得两把解锁钥匙！");
}

void ShowReward::OpenReward() {
  const int draw = engine::Random::range(0, 3);
  services::Constant* c = services::Constant::instance;
  if (draw != 2 && c && c->getReward()) {
    // The callback runs later, so it holds a handle and looks the panel up again.
    engine::Handle<ShowReward> self(this);
    c->openVideo([self] {
      if (ShowReward* r = self.get()) r->grantTwo();
    });
    return;
  }
  grantOne();
}

void ShowReward::TKVideoOpendYes() {
  services::Constant* c = services::Constant::instance;
  if (!c) return;
  engine::Handle<ShowReward> self(this);
  c->openVideo([self] {
    if (ShowReward* r = self.get()) r->grantTwo();
  });
}

void ShowReward::TKVideoOpendNo() {
  grantOne();
}

void ShowReward::close(int WaitTime) {
  closing_ = startRoutine(closeAfter(static_cast<float>(WaitTime)));
}

engine::Routine ShowReward::closeAfter(float seconds) {
  co_await engine::waitSeconds(seconds);
  setShown(HandClose, true);
  setShown(HandOpen, false);
  setShown(ShowRewardPanel, false);
}

}  // namespace frontend
