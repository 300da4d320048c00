/*
 * Runs the reward offer: a panel that stops the game, a button that plays a video, and the bonus
 * granted afterwards. The entries of RewardInfos are matched by position to built-in bonuses,
 * which customRewards then holds under each entry's Type. OpenRewardPanel pauses the game and
 * binds the chosen bonus to the button; the video's callback grants it and starts the timed Close,
 * which sets the clock going again. closeRoutine holds the pending close, and a new one cancels it
 * first.
 */
#include "arena/RewardManager.h"

#include <string>

#include "arena/GameManager.h"
#include "arena/InitialLevelManager.h"
#include "arena/LeaderboardManager.h"
#include "arena/SnakeCollisionManager.h"
#include "arena/SnakeStateManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/RectTransform.h"
#include "services/Constant.h"
#include "services/HostState.h"

namespace arena {

using engine::Log;

RewardManager* RewardManager::Instance = nullptr;

namespace {

// Looked up when the bonus runs, not when it is registered, because this manager outlives the
// scene and its snake.
SnakeStateManager* playerState() {
  GameManager* gm = GameManager::instance;
  SnakeStateManager* s = gm ? gm->playerSnakeStateManager.get() : nullptr;
  if (!s) Log::warning("RewardManager: no player snake; the bonus is lost");
  return s;
}

SnakeCollisionManager* playerCollision() {
  GameManager* gm = GameManager::instance;
  SnakeCollisionManager* c = gm ? gm->playerSnakeCollisionManager.get() : nullptr;
  if (!c) Log::warning("RewardManager: no player snake; the bonus is lost");
  return c;
}

}  // namespace

RewardManager::RewardManager() {
  registerMethod("OpenRewardPanel", [this](const std::string& type) { OpenRewardPanel(type); });
  registerMethod("close", [this](const std::string& arg) {
    int seconds = 0;
    try {
      // "3" waits three seconds and an empty argument none. Text without leading digits, or a
      // number too large for int, throws and leaves 0.
      seconds = arg.empty() ? 0 : std::stoi(arg);
    } catch (...) {
      Log::warning("RewardManager: close takes whole seconds, not \"" + arg + "\"; it closes at once");
    }
    close(seconds);
  });
}

void RewardManager::awake() {
  if (Instance && Instance != this) {
    // start checks this mark, so a copy that is about to be destroyed registers nothing.
    duplicate_ = true;
    engine::Engine::current().destroy(gameObject());
    return;
  }
  Instance = this;
  engine::Engine::current().dontDestroyOnLoad(gameObject());
  // The offer pauses the game clock; its animations must go on regardless.
  for (auto& a : Animators)
    if (engine::Animator* anim = a.get()) anim->setUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  registerBonuses();
}

void RewardManager::start() {
  if (duplicate_) return;
  // Fields the scene sets after creation (animators, the offer list) take effect here.
  for (auto& a : Animators)
    if (engine::Animator* anim = a.get()) anim->setUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  // Running this a second time is harmless to the table, since each Type is assigned again and not
  // added twice; a custom reward registered under the same Type in between is replaced.
  registerBonuses();
}

void RewardManager::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void RewardManager::registerBonuses() {
  if (RewardInfos.empty()) return;
  if (RewardInfos.size() < 5)
    Log::warning("RewardManager: the offer list has " + std::to_string(RewardInfos.size()) +
                 " entries, five are expected (Gold, Speed, Shield, Magnet, Level)");
  // The order is the contract with the scene: entry 0 pays coins, 1 speed, 2 shield, 3 magnet, 4
  // levels, whatever their Type says.
  const std::function<void()> bonuses[5] = {
      [] {
        Log::info("0");
        if (InitialLevelManager* shop = engine::Engine::current().findObjectOfType<InitialLevelManager>())
          shop->ChangeCoin(5000);
        else
          Log::warning("RewardManager: no upgrade screen in the scene; the 5000 coins are not paid");
      },
      [] {
        Log::info("1");
        if (SnakeStateManager* s = playerState()) {
          // The factor applies to the current speed, so 4 becomes 6 and a second grant on top of
          // that gives 9. The second field is set to the same value to keep both equal.
          s->currentmoveSpeed *= 1.5f;
          s->currentnodeMoveSpeed = s->currentmoveSpeed;
        }
      },
      [] {
        Log::info("2");
        if (SnakeCollisionManager* c = playerCollision()) {
          c->callMethod("Shield");
        }
      },
      [] {
        Log::info("3");
        if (SnakeCollisionManager* c = playerCollision()) {
          c->callMethod("Magnet");
        }
      },
      [] {
        Log::info("4");
        if (SnakeStateManager* s = playerState()) {
          s->currentSnakeLevel = s->getCurrentSnakeLevel() + 20.0f;
          // The board holds the level that the payout and the standings read.
          if (LeaderboardManager* board = LeaderboardManager::instance)
            board->AddPlayerToLeaderboard(s->name, s->getCurrentSnakeLevel());
        }
      },
  };
  // A list of three entries registers the first three bonuses; entries past the fifth get none
  // here and need RegisterCustomReward.
  for (std::size_t i = 0; i < 5 && i < RewardInfos.size(); ++i)
    RegisterCustomReward(RewardInfos[i].Type, bonuses[i]);
}

// The match controller's flag decides while there is one, so a panel opened elsewhere also blocks
// the offer; open_ serves scenes without a controller.
bool RewardManager::isOpen() const {
  if (const GameManager* gm = GameManager::instance) return gm->isOpenedPanel;
  return open_;
}

void RewardManager::setOpen(bool open) {
  open_ = open;
  if (GameManager* gm = GameManager::instance) gm->isOpenedPanel = open;
}

void RewardManager::RegisterCustomReward(const std::string& Type, std::function<void()> customReward) {
  customRewards[Type] = std::move(customReward);
}

void RewardManager::OpenRewardPanel(const std::string& Type) {
  if (isOpen()) return;
  if (engine::GameObject* panel = RewardPanel.get())
    panel->setActive(true);
  else
    Log::warning("RewardManager: the scene set no RewardPanel");
  UpdateInfo(Type);
  if (services::Constant* c = services::Constant::instance)
    c->changeState(services::HostState::ArenaUpgradeReward);
  // Close undoes the pause and the flag; until then further calls return at the top.
  engine::Time::setTimeScale(0.0f);
  setOpen(true);

  auto it = customRewards.find(Type);
  if (it == customRewards.end()) return;
  engine::ui::Button* yes = YesButton.get();
  if (!yes) {
    Log::warning("RewardManager: the scene set no YesButton; the offer \"" + Type + "\" cannot be taken");
    return;
  }
  // The video may finish after this manager is gone, so the callbacks hold a handle and test it
  // instead of using `this`. The bonus is copied as well, so a later registration under the same
  // Type does not change an offer already open.
  engine::Handle<RewardManager> self(this);
  const std::function<void()> action = it->second;
  // Listeners of an earlier offer would otherwise grant their bonus along with this one.
  yes->onClick.clear();
  yes->onClick.add([self, action, Type] {
    services::Constant* c = services::Constant::instance;
    if (!c) {
      Log::warning("RewardManager: no host bridge (Constant); no video can be shown");
      return;
    }
    c->openVideo([self, action, Type] {
      RewardManager* rm = self.get();
      if (!rm) return;
      if (action) action();
      const std::string tip = rm->UpdateSuccessInfo(Type);
      if (services::Constant* bridge = services::Constant::instance) bridge->showTip(tip);
      Log::info(tip);
      // The panel stays up for the closing delay, and a second press in that time would start
      // another video. Close enables the button again.
      if (engine::ui::Button* b = rm->YesButton.get()) b->setInteractable(false);
      rm->closeRoutine.cancel();
      rm->closeRoutine = rm->startRoutine(rm->Close(kGrantedCloseSeconds));
    });
  });
}

// Fits a picture to the panel with its proportions kept. Above 200 on a side, the longer side
// becomes 200: 400x100 gives 200x50. Otherwise, below 150 on a side, the shorter side becomes 150:
// 100x120 gives 150x180, and 160x100 gives 240x150, wider than 200. 180x160 stays as it is. The
// shrink test comes first, so a shrunk picture is not enlarged again.
engine::Vec2 RewardManager::PictureSize(float w, float h) {
  if (w > 200.0f || h > 200.0f) {
    if (w > h) return {200.0f, 200.0f * h / w};
    return {200.0f * w / h, 200.0f};
  }
  if (w < 150.0f || h < 150.0f) {
    if (w < h) return {150.0f, 150.0f * h / w};
    return {150.0f * w / h, 150.0f};
  }
  return {w, h};
}

void RewardManager::UpdateInfo(const std::string& Type) {
  const RewardInfo* info = nullptr;
  for (const RewardInfo& r : RewardInfos)
    if (r.Type == Type) {
      info = &r;
      break;
    }
  // A Type missing from the list leaves the text and picture untouched.
  if (!info) return;
  if (engine::ui::Text* t = RewardText.get()) t->setText(info->Text);
  engine::ui::Image* img = RewardImage.get();
  if (!img) return;
  img->setSprite(info->Image);
  // The size alone: the picture itself is painted only when it is drawn.
  int width = 0, height = 0;
  // Sizes of zero or less stop here, which also keeps PictureSize from dividing by zero; the
  // rectangle then keeps its former size.
  if (!engine::Engine::current().system<engine::TextureLibrary>().sizeOf(info->Image, width, height) ||
      width <= 0 || height <= 0) {
    Log::warning("RewardManager: no picture \"" + info->Image + "\" for the offer \"" + Type + "\"");
    return;
  }
  if (engine::ui::RectTransform* rt = engine::ui::RectTransform::of(img->gameObject()))
    rt->setSizeDelta(PictureSize(static_cast<float>(width), static_cast<float>(height)));
}

std::string RewardManager::UpdateSuccessInfo(const std::string& Type) const {
  for (const RewardInfo& r : RewardInfos)
    if (r.Type == Type) return r.Tip;
  // A reward registered without a list entry has no tip, so the text is empty.
  return {};
}

void RewardManager::close(int WaitTime) {
  // Only the latest request counts: close(0) during the delay after a grant closes the panel
  // without waiting for the rest of it.
  closeRoutine.cancel();
  closeRoutine = startRoutine(Close(static_cast<float>(WaitTime)));
}

engine::Routine RewardManager::Close(float WaitTime) {
  // Real time: the game clock is stopped while the offer is open.
  if (WaitTime > 0.0f) co_await engine::waitRealSeconds(WaitTime);
  if (engine::GameObject* panel = RewardPanel.get()) panel->setActive(false);
  if (engine::ui::Button* b = YesButton.get()) b->setInteractable(true);
  // The scale is set to 1, not to the value it had before the offer opened.
  engine::Time::setTimeScale(1.0f);
  setOpen(false);
}

}  // namespace arena
