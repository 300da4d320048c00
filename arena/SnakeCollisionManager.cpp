#include "arena/SnakeCollisionManager.h"

#include <cmath>
#include <vector>

#include "arena/AISnakeController.h"
#include "arena/ArenaLayers.h"
#include "arena/FXManager.h"
#include "arena/GameManager.h"
#include "arena/ItemSpawnerManager.h"
#include "arena/LeaderboardManager.h"
#include "arena/MusicManager.h"
#include "arena/PoolMgr.h"
#include "arena/ProfileManager.h"
#include "arena/SnakeBodyManager.h"
#include "arena/SnakeController.h"
#include "arena/SnakeStateManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"

namespace arena {

using engine::Collider;
using engine::GameObject;
using engine::Log;
using engine::Time;
using engine::Vec3;
namespace MathUtil = engine::MathUtil;

namespace {

float levelOf(const SnakeStateManager& s) {
  return s.getCurrentSnakeLevel();
}

// The snake's root: the head's parent (a head placed without one is its own root).
GameObject* rootOf(const engine::Component& head) {
  engine::Transform* parent = head.transform()->parent();
  return parent ? parent->gameObject() : head.gameObject();
}

bool isPlayerHead(const engine::Component& head) {
  engine::Transform* parent = head.transform()->parent();
  return parent && parent->gameObject()->compareTag("Player");
}

// The head-on rule's shrink: halves the body, re-reading the count on every pass.
void shrinkHalf(SnakeController& snake) {
  for (int k = 0; k < static_cast<int>(snake.bodyParts.size()) - 1; ++k) snake.DecreaseLength();
}

// True when the truncated level is a multiple of 5; computed in double so huge levels cannot overflow.
bool landsOnGrowth(float level) {
  return std::fmod(std::trunc(static_cast<double>(level)), 5.0) == 0.0;
}

}  // namespace

bool SnakeCollisionManager::goneBefore() const {
  return eaten_ && engine::Engine::current().clock().fixedTime != eatenAt_;
}

bool SnakeCollisionManager::isPlayer() const {
  return isPlayerHead(*this);
}

void SnakeCollisionManager::awake() {
  registerMethod("Shield", [this] { startRoutine(Shield()); });
  registerMethod("Magnet", [this] { eatMagnetRoutine = startRoutine(Magnet()); });
}

void SnakeCollisionManager::onEnable() {
  // Back from a deactivation (the player's snake after the revive offer): the power-up routines were cut off
  // without their end steps. Ending them here keeps a stale flag from refusing the revive's shield and a
  // looping aura from staying on the head for good. A cut-off speed-up keeps its speed factor, as an eaten
  // snake does.
  SnakeStateManager* s = snakeStateManager.get();
  if (isShield) {
    pushEffect(namedShieldFX_);
    isShield = false;
    if (s) s->isShield = false;
  }
  if (isEatingMagnet) {
    pushEffect(temporaryMagnetFX);
    isEatingMagnet = false;
    if (s) s->isMagnet = false;
  }
  if (isEatingShield) {
    pushEffect(temporaryShieldFX);
    isEatingShield = false;
    if (s) s->isShield = false;
  }
  if (isEatingSpeedUp) {
    if (GameObject* fx = temporarySpeedUpFX.get()) fx->setActive(false);
    isEatingSpeedUp = false;
    if (s) s->isSpeedUp = false;
  }
}

void SnakeCollisionManager::start() {
  findParts();
}

void SnakeCollisionManager::findParts() {
  GameObject* head = gameObject();
  snakeStateManager = head->getComponent<SnakeStateManager>();
  snakeController = head->getComponent<SnakeController>();
  aISnakeController = head->getComponent<AISnakeController>();
  fXManager = head->getComponent<FXManager>();
  if (!itemSpawnerManager)
    itemSpawnerManager = engine::Engine::current().findObjectOfType<ItemSpawnerManager>();
  if (!headCollider_) headCollider_ = head->getComponentInChildren<Collider>(true);
  propMask_ = engine::PhysicsLayers::maskOf(ArenaLayers::Prop);
}

void SnakeCollisionManager::onTriggerEnter(Collider& other) {
  const GameManager* game = GameManager::instance;
  if (!game || !game->isGameStart || goneBefore()) return;
  // The rival steering is attached after the head was created (the match flow adds it to a pooled head), so
  // it is looked up again until found.
  if (!aISnakeController) aISnakeController = gameObject()->getComponent<AISnakeController>();
  GameObject* touched = other.gameObject();
  const std::string& tag = touched->tag();
  if (tag == "SnakeHead") {
    CollisionSnakeHead(other);
  } else if (tag == "SnakeBody") {
    CollisionSnakeBody(other);
  } else if (tag == "Wall") {
    CollisionWall(other);
  } else if (tag == "Feed1.0") {
    EatFeed(other, 1.0f);
  } else if (tag == "Feed1.3") {
    EatFeed(other, 1.3f);
  } else if (tag == "Feed1.7") {
    EatFeed(other, 1.7f);
  } else if (tag == "Magnet" || tag == "Shield" || tag == "SpeedUp") {
    SnakeStateManager* state = snakeStateManager.get();
    if (!state) return;
    // A power-up touched while its effect runs is left in the arena.
    if (tag == "Magnet" && !state->isMagnet)
      eatMagnetRoutine = startRoutine(EatMagnet(other));
    else if (tag == "Shield" && !state->isShield)
      eatShieldRoutine = startRoutine(EatShield(other));
    else if (tag == "SpeedUp" && !state->isSpeedUp)
      eatSpeedUpRoutine = startRoutine(EatSpeedUp(other));
  }
}

// ---- feed ----

void SnakeCollisionManager::EatFeed(Collider& collider, float level) {
  SnakeStateManager* state = snakeStateManager.get();
  ItemSpawnerManager* spawner = itemSpawnerManager.get();
  SnakeController* body = snakeController.get();
  LeaderboardManager* board = LeaderboardManager::instance;
  if (!state) return Log::error("EatFeed时初始化为完成!");
  state->setCurrentSnakeLevel(levelOf(*state) + level);
  if (!spawner) return Log::error("EatFeed时初始化为完成!");
  spawner->feedCount -= 1;
  if (!board) return Log::error("EatFeed时初始化为完成!");
  board->AddPlayerToLeaderboard(state->name, levelOf(*state));
  if (!body) return Log::error("EatFeed时初始化为完成!");
  body->Eat();
  if (isPlayer()) playCue(Cue::Eat);
  PoolMgr::Instance().Push(collider.gameObject());
  if (landsOnGrowth(levelOf(*state))) body->IncreaseLength();
}

// ---- power-ups ----

namespace {
// What tells the power-ups apart besides their state: the effect shown on the head and the spawner's
// count of that kind of pickup on the field. In PowerUp order.
struct PowerUpFacts {
  const char* fx;
  int ItemSpawnerManager::*onField;
};
constexpr PowerUpFacts kPowerUps[] = {{"Magnet", &ItemSpawnerManager::magnetCount},
                                      {"Shield", &ItemSpawnerManager::shieldCount},
                                      {"SpeedUp", &ItemSpawnerManager::speedUpCount}};
}  // namespace

engine::Routine SnakeCollisionManager::EatMagnet(Collider& collider) {
  return powerUp(PowerUp::Magnet, isEatingMagnet, temporaryMagnetFX, &eatMagnetRoutine,
                 collider.gameObject());
}

engine::Routine SnakeCollisionManager::Magnet() {
  return powerUp(PowerUp::Magnet, isEatingMagnet, temporaryMagnetFX, &eatMagnetRoutine, nullptr);
}

engine::Routine SnakeCollisionManager::EatShield(Collider& collider) {
  return powerUp(PowerUp::Shield, isEatingShield, temporaryShieldFX, &eatShieldRoutine,
                 collider.gameObject());
}

engine::Routine SnakeCollisionManager::Shield() {
  return powerUp(PowerUp::Shield, isShield, namedShieldFX_, nullptr, nullptr);
}

engine::Routine SnakeCollisionManager::EatSpeedUp(Collider& collider) {
  return powerUp(PowerUp::SpeedUp, isEatingSpeedUp, temporarySpeedUpFX, &eatSpeedUpRoutine,
                 collider.gameObject());
}

void SnakeCollisionManager::setPowerUp(PowerUp kind, bool on) {
  SnakeStateManager* s = snakeStateManager.get();
  if (!s) return;
  switch (kind) {
    case PowerUp::Magnet:
      s->isMagnet = on;
      break;
    case PowerUp::Shield:
      s->isShield = on;
      break;
    case PowerUp::SpeedUp:
      s->isSpeedUp = on;
      if (on) {
        s->currentmoveSpeed *= kSpeedUpFactor;
        s->currentnodeMoveSpeed *= kSpeedUpFactor;
      } else {
        s->currentmoveSpeed /= kSpeedUpFactor;
        s->currentnodeMoveSpeed /= kSpeedUpFactor;
      }
      break;
  }
}

engine::Routine SnakeCollisionManager::powerUp(PowerUp kind, bool& busy, engine::Handle<GameObject>& fx,
                                               engine::RoutineHandle* handle, GameObject* pickup) {
  if (busy) co_return;
  busy = true;
  const PowerUpFacts& facts = kPowerUps[static_cast<std::size_t>(kind)];
  fx = showFX(facts.fx);
  setPowerUp(kind, true);
  if (pickup) {
    if (ItemSpawnerManager* spawner = itemSpawnerManager.get()) spawner->*facts.onField -= 1;
    PoolMgr::Instance().Push(pickup);
  }
  if (isPlayer()) playCue(Cue::Prop);
  if (kind == PowerUp::Magnet) {
    // Every second frame, pulls the props in range a step towards the head.
    const float end = Time::time() + kPowerUpSeconds;
    while (Time::time() < end) {
      const SnakeStateManager* s = snakeStateManager.get();
      const float range = s ? s->magneticRange : 0.0f;
      const Vec3 at = transform()->position();
      const float step = Time::fixedDeltaTime() * kMagnetPullPerFixedStep;
      if (range > 0.0f && propMask_ != 0)
        for (Collider* c : engine::Physics::overlapSphere(at, range, propMask_)) {
          engine::Transform* t = c->transform();
          t->setPosition(MathUtil::moveTowards(t->position(), at, step));
        }
      co_await engine::nextFrame();
      co_await engine::nextFrame();
    }
  } else {
    co_await engine::waitSeconds(kPowerUpSeconds);
  }
  // The speed-up effect is switched off where it is, as FXInit does; the others go back to the pool.
  if (kind == PowerUp::SpeedUp) {
    if (GameObject* g = fx.get()) g->setActive(false);
  } else {
    pushEffect(fx);
  }
  setPowerUp(kind, false);
  busy = false;
  if (handle) handle->cancel();
}

void SnakeCollisionManager::pushEffect(engine::Handle<GameObject>& fx) {
  // Only an effect still out on this head goes back: one that already returned (or was taken again by someone
  // else) would otherwise be queued twice and handed out to two users at once.
  GameObject* g = fx.get();
  fx.reset();
  if (!g || !g->activeSelf() || g->transform()->parent() != transform()) return;
  PoolMgr::Instance().Push(g);
}

void SnakeCollisionManager::FXInit() {
  pushEffect(temporaryMagnetFX);
  pushEffect(temporaryShieldFX);
  if (GameObject* fx = temporarySpeedUpFX.get()) fx->setActive(false);
  isEatingMagnet = false;
  isEatingShield = false;
  isEatingSpeedUp = false;
  if (SnakeStateManager* s = snakeStateManager.get()) {
    s->isShield = false;
    s->isMagnet = false;
    s->isSpeedUp = false;
  }
}

// ---- knock-back ----

void SnakeCollisionManager::CollisionWall(Collider& collider) {
  showFX("Wall");
  if (isPlayer()) {
    playCue(Cue::Wall);
    vibrateCue();
  }
  collisionWallRoutine.cancel();
  const Vec3 head = transform()->position();
  Vec3 target;
  if (collider.gameObject()->compareTag("Wall")) {
    target = head - transform()->forward() * kWallKnockBack;
    if (AISnakeController* ai = aISnakeController.get()) ai->NegativeDirection();
  } else {
    Vec3 away = head - collider.transform()->position();
    // Two volumes at the very same point have no direction between them: back off along the heading.
    away = MathUtil::sqrMagnitude(away) > 1e-12f ? MathUtil::normalized(away) : -transform()->forward();
    target = head + away * kSnakeKnockBack;
    if (AISnakeController* ai = aISnakeController.get()) ai->ChangeDirection();
  }
  target.y = head.y;
  collisionWallRoutine = startRoutine(MoveToTargetPosition(target, kNockBackSeconds));
}

engine::Routine SnakeCollisionManager::MoveToTargetPosition(Vec3 targetPosition, float smoothTime) {
  const Vec3 from = transform()->position();
  const float started = Time::time();
  while (Time::time() - started < smoothTime) {
    transform()->setPosition(MathUtil::lerp(from, targetPosition, (Time::time() - started) / smoothTime));
    co_await engine::nextFrame();
  }
  collisionWallRoutine = engine::RoutineHandle();
}

// ---- snakes ----

void SnakeCollisionManager::CollisionSnakeHead(Collider& collider) {
  SnakeController* other = collider.gameObject()->getComponentInParent<SnakeController>();
  SnakeController* own = snakeController.get();
  SnakeStateManager* ownState = snakeStateManager.get();
  if (!other || other == own || !own || !ownState) return;
  SnakeStateManager* otherState = other->gameObject()->getComponent<SnakeStateManager>();
  SnakeCollisionManager* otherHits = other->gameObject()->getComponent<SnakeCollisionManager>();
  if (!otherState || (otherHits && otherHits->goneBefore())) return;
  const float a = levelOf(*otherState);
  const float b = levelOf(*ownState);
  if (a < b) {
    Log::info("吃头！");
    if (otherState->isShield) return CollisionWall(collider);
    own->Eat();
    showFX("Eat");
    if (isPlayer()) {
      playCue(Cue::EatSnake);
      vibrateCue();
    }
    shrinkHalf(*other);
    if (!isPlayerHead(*other)) destroySnakeAtFrameEnd(rootOf(*other));
  } else if (a > b) {
    Log::info("被吃头！");
    if (ownState->isShield) {
      if (otherHits && headCollider_) otherHits->CollisionWall(*headCollider_);
      return;
    }
    shrinkHalf(*own);
    FXInit();
    if (isPlayer()) {
      if (GameManager::instance) GameManager::instance->ResurrectionOrNot();
    } else {
      eaten_ = true;
      eatenAt_ = engine::Engine::current().clock().fixedTime;
      ownState->Death();
      destroySnakeAtFrameEnd(rootOf(*this));
    }
  } else {
    CollisionWall(collider);
  }
}

void SnakeCollisionManager::CollisionSnakeBody(Collider& collider) {
  // The touched segment: the volume's own object, or the segment it belongs to.
  GameObject* segment = collider.gameObject();
  if (!segment->getComponent<SnakeBodyManager>())
    if (SnakeBodyManager* part = segment->getComponentInParent<SnakeBodyManager>())
      segment = part->gameObject();
  engine::Transform* owner = segment->transform()->parent();
  SnakeController* other =
      owner ? owner->gameObject()->getComponentInChildren<SnakeController>(true) : nullptr;
  SnakeController* own = snakeController.get();
  SnakeStateManager* ownState = snakeStateManager.get();
  if (!other || other == own || !own || !ownState) return;
  SnakeStateManager* otherState = other->gameObject()->getComponent<SnakeStateManager>();
  const SnakeCollisionManager* otherHits = other->gameObject()->getComponent<SnakeCollisionManager>();
  if (!otherState || (otherHits && otherHits->goneBefore())) return;
  const float a = levelOf(*otherState);
  const float b = levelOf(*ownState);
  if (a >= b) {
    Log::info("对方等级大于己方而弹开");
    return CollisionWall(collider);
  }
  Log::info("吃身子");
  if (otherState->isShield) return CollisionWall(collider);
  own->Eat();
  showFX("Eat");
  if (isPlayer()) {
    playCue(Cue::EatSnake);
    vibrateCue();
  }
  int index = -1;
  for (std::size_t i = 0; i < other->bodyParts.size(); ++i)
    if (other->bodyParts[i].get() == segment) {
      index = static_cast<int>(i);
      break;
    }
  if (index < 0) return;
  const int count = static_cast<int>(other->bodyParts.size());
  for (int k = 0; k < count - index; ++k) other->DecreaseLength();
}

void SnakeCollisionManager::destroySnakeAtFrameEnd(GameObject* root) {
  // Both heads' handlers of one contact must run, so the eaten snake's root goes after this physics step's
  // contacts were delivered (the engine skips the handlers of an object already marked for destruction, which
  // would lose the eaten rival's own side: its death and its replacement). Until then the eaten snake takes
  // part in no later contact (goneBefore).
  engine::Handle<GameObject> target(root);
  invoke("DestroySnake", 0.0f, [target] {
    if (GameObject* g = target.get()) engine::Engine::current().destroy(g);
  });
}

// ---- cues ----

GameObject* SnakeCollisionManager::showFX(const std::string& name) const {
  FXManager* fx = fXManager.get();
  return fx ? fx->ShowFX(name) : nullptr;
}

void SnakeCollisionManager::playCue(Cue cue) const {
  MusicManager* music = MusicManager::instance;
  if (!music) return;
  switch (cue) {
    case Cue::Eat:
      music->PlayOneShot(music->eat);
      break;
    case Cue::EatSnake:
      music->PlayOneShot(music->eatSnake);
      break;
    case Cue::Prop:
      music->PlayOneShot(music->prop);
      break;
    case Cue::Wall:
      music->PlayOneShot(music->wall);
      break;
  }
}

void SnakeCollisionManager::vibrateCue() const {
  if (ProfileManager::instance && ProfileManager::instance->vibrate) Log::info("振动！");
}

}  // namespace arena
