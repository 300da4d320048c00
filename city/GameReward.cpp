/*
 * Each boost runs in two steps: a request method asks the host bridge for a rewarded video, and
 * the video's callback applies the effect to the hole held in playerHole. Speed and invincibility
 * then start a routine that takes the effect back, and a flag held until then turns new requests
 * away; growth stays for good and has no flag. setPlayerHole has to come first, because the boosts
 * and WorldRewardCreate do nothing without a hole.
 */
#include "city/GameReward.h"

#include <algorithm>

#include "city/Hole.h"
#include "city/MapBounds.h"
#include "city/SelfRotate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "services/Constant.h"

namespace city {

GameReward* GameReward::Instance = nullptr;
std::array<int, 3> GameReward::boostsTaken{};

namespace {

// Logs and returns null when no bridge exists, so each request must test the result before using
// it.
services::Constant* bridge() {
  services::Constant* c = services::Constant::instance;
  if (!c) engine::Log::warning("GameReward: there is no host bridge; no rewarded video can be shown");
  return c;
}

}  // namespace

GameReward::GameReward() {
  Instance = this;
  registerMethod("SpeedReward", [this] { SpeedReward(); });
  registerMethod("NoKilledReward", [this] { NoKilledReward(); });
  registerMethod("BecomeBigReward", [this] { BecomeBigReward(); });
}

void GameReward::awake() {
  Instance = this;
}

void GameReward::onDestroy() {
  // Only the current instance clears the pointer; destroying an older one must not unhook a newer
  // one.
  if (Instance == this) Instance = nullptr;
}

void GameReward::setPlayerHole(Hole* hole) {
  playerHole = hole;
}

void GameReward::SpeedReward() {
  services::Constant* c = bridge();
  if (!c) return;
  // Tested before the video opens, so that nobody watches one for a boost that is already running.
  if (speedWait) {
    c->showTip("等待加速时间结束");
    return;
  }
  // The callback may come long after the request. It goes through a handle instead of this, so a
  // video that ends after the component is gone grants nothing.
  engine::Handle<GameReward> self(this);
  c->openVideo([self] {
    if (GameReward* r = self.get()) r->speedBoost();
  });
}

void GameReward::NoKilledReward() {
  services::Constant* c = bridge();
  if (!c) return;
  if (noKilledWait) {
    c->showTip("等待无敌时间结束");
    return;
  }
  engine::Handle<GameReward> self(this);
  c->openVideo([self] {
    if (GameReward* r = self.get()) r->noKilled();
  });
}

void GameReward::BecomeBigReward() {
  services::Constant* c = bridge();
  if (!c) return;
  engine::Handle<GameReward> self(this);
  c->openVideo([self] {
    if (GameReward* r = self.get()) r->becomeBig();
  });
}

void GameReward::speedBoost() {
  Hole* h = playerHole.get();
  if (!h) return;
  ++boostsTaken[Speed];
  // initSpeed has to stay unchanged until the wait ends, since the bonus is worked out from it
  // again there. At speed 11 the bonus is 5.5, giving 16.5; if eating adds 0.3 meanwhile, the end
  // leaves 11.3.
  initSpeed = h->speed;
  h->speed = h->speed + initSpeed * kSpeedBonus;
  speedWait = true;
  speedRoutine_ = startRoutine(Wait(spWaitTime, [this] {
    speedWait = false;
    // Only the bonus goes: what the hole gained by eating meanwhile stays.
    if (Hole* hole = playerHole.get()) hole->speed = hole->speed - initSpeed * kSpeedBonus;
  }));
}

void GameReward::noKilled() {
  Hole* h = playerHole.get();
  if (!h) return;
  ++boostsTaken[NoKilled];
  // While this switch is on, Hole::playerDead returns at once, so a covered hole loses nothing.
  h->noKilledSwitch = true;
  noKilledWait = true;
  noKilledRoutine_ = startRoutine(NoKilledWait(noKillTime, noKilledText, [this] {
    if (Hole* hole = playerHole.get()) hole->noKilledSwitch = false;
    noKilledWait = false;
  }));
}

void GameReward::becomeBig() {
  Hole* h = playerHole.get();
  if (!h) return;
  ++boostsTaken[BecomeBig];
  // A hole at camera height 21 and speed 11 goes to 27.3 and 11.825. The cap is tested before the
  // rise, so a single growth may end above it.
  if (h->cameraY < Hole::kCameraCap) h->cameraY += h->cameraY * kGrowCameraFactor;
  h->speed += h->speed * kGrowSpeedFactor;
  engine::Transform* t = h->transform();
  const engine::Vec3 s = t->localScale();
  // Only x and z grow, by half over the current width; the vertical scale stays as it is.
  engine::Tween::scaleX(t, s.x * kGrowScale, kGrowSeconds);
  engine::Tween::scaleZ(t, s.z * kGrowScale, kGrowSeconds);
}

engine::Routine GameReward::Wait(float waitTime, std::function<void()> action) {
  co_await engine::waitSeconds(waitTime);
  if (action) action();
}

engine::Routine GameReward::NoKilledWait(float waitTime, engine::Handle<engine::ui::Text> text,
                                         std::function<void()> action) {
  float t = 0.0f;
  while (t < waitTime) {
    // The cast drops the fraction: with 15 s the label starts at 15, turns to 14 as soon as any
    // time has passed, and shows 0 during the last second.
    if (engine::ui::Text* label = text.get()) label->setText(std::to_string(static_cast<int>(waitTime - t)));
    co_await engine::nextFrame();
    t += engine::Time::deltaTime();
  }
  if (action) action();
  if (engine::ui::Text* label = text.get()) label->setText("");
}

const std::vector<WorldData>* GameReward::pickups() const {
  // The component's own list wins over the map's. The pointer refers to a list owned elsewhere,
  // and a map's list may be empty, so callers check for both null and empty.
  if (!worldData.empty()) return &worldData;
  if (!engine::Engine::exists()) return nullptr;
  WorldRewardList* list = engine::Engine::current().findObjectOfType<WorldRewardList>();
  return list ? &list->worldData : nullptr;
}

void GameReward::WorldRewardCreate() {
  Hole* h = playerHole.get();
  const std::vector<WorldData>* list = pickups();
  if (!h || !list || list->empty()) return;
  MapBounds::Box box{};
  const bool bounded = MapBounds::Instance && MapBounds::Instance->box(box);
  const engine::Vec3 origin = h->transform()->position();
  for (const WorldData& d : *list) {
    engine::Vec3 at = origin + engine::Vec3(d.XOffest, d.YOffest, d.ZOffest);
    if (bounded) {
      // Keeps pickups 2 units inside the map in x and z: with xMax 100, an x of 120 becomes 98.
      // The inner max keeps the upper bound from falling below the lower one on a map under 4
      // units wide, which std::clamp does not allow.
      const engine::Vec3 inside(
          std::clamp(at.x, box.xMin + 2.0f, std::max(box.xMin + 2.0f, box.xMax - 2.0f)), at.y,
          std::clamp(at.z, box.zMin + 2.0f, std::max(box.zMin + 2.0f, box.zMax - 2.0f)));
      if (inside != at) {
        engine::Log::warning("GameReward: world pickup \"" + d.name + "\" would lie outside the map at (" +
                             engine::MathUtil::formatShortest(at.x) + ", " +
                             engine::MathUtil::formatShortest(at.z) + "); it is placed at its edge");
        at = inside;
      }
    }
    engine::GameObject* g = engine::Engine::current().templates().instantiate(rewardTemplate, at);
    if (!g) continue;
    if (engine::Renderer* r = g->getComponentInChildren<engine::Renderer>()) r->material().texture = d.sprite;
    if (SelfRotate* s = g->getComponentInChildren<SelfRotate>()) {
      s->name = d.name;
      // The action holds its own copy of the event, so it does not depend on the list entry;
      // mutable lets invoke run on that copy.
      s->action = [event = d.rewardEvent]() mutable { event.invoke(); };
    }
  }
}

}  // namespace city
