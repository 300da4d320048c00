#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace arena {

class AISnakeController;
class FXManager;
class ItemSpawnerManager;
class SnakeController;
class SnakeStateManager;

// Sits on every snake head and decides what a contact of the head's volume means, by the tag of the object
// touched: feed raises the level, a power-up runs a 3 s effect (magnet, shield, speed-up), a wall knocks the
// head back, and another snake's head or body is eaten, bitten off or bounced from, decided by the two
// snakes' levels. Also owns the named routines "Shield" and "Magnet" that the revive and the reward offers
// start on the player's snake (callMethod("Shield") or startRoutine(Shield())).
class SnakeCollisionManager : public engine::Component {
 public:
  static constexpr float kPowerUpSeconds = 3.0f;
  static constexpr float kSpeedUpFactor = 1.5f;
  static constexpr float kMagnetPullPerFixedStep = 5.0f;  // times the fixed step, per pull
  static constexpr float kWallKnockBack = 3.0f;
  static constexpr float kSnakeKnockBack = 2.5f;
  static constexpr float kNockBackSeconds = 0.2f;

  engine::Handle<SnakeStateManager> snakeStateManager;
  engine::Handle<SnakeController> snakeController;
  engine::Handle<AISnakeController> aISnakeController;
  engine::Handle<ItemSpawnerManager> itemSpawnerManager;
  engine::Handle<FXManager> fXManager;
  engine::RoutineHandle eatMagnetRoutine, eatShieldRoutine, eatSpeedUpRoutine;
  engine::RoutineHandle collisionWallRoutine;
  engine::Handle<engine::GameObject> temporaryMagnetFX, temporaryShieldFX, temporarySpeedUpFX;
  bool isEatingMagnet = false;
  bool isEatingShield = false;
  bool isEatingSpeedUp = false;
  bool isShield = false;

  // Feed: the level gained is `level`; one growth when the truncated new level is a multiple of 5.
  void EatFeed(engine::Collider& collider, float level);
  // Pickup routines; the collider is only used in the first step (the pickup goes back to the pool).
  engine::Routine EatMagnet(engine::Collider& collider);
  engine::Routine EatShield(engine::Collider& collider);
  engine::Routine EatSpeedUp(engine::Collider& collider);
  // The named routines.
  engine::Routine Magnet();
  engine::Routine Shield();
  // Knock-back from a wall (straight back) or from another snake's head or segment (away from it).
  void CollisionWall(engine::Collider& collider);
  engine::Routine MoveToTargetPosition(engine::Vec3 targetPosition, float smoothTime);
  void CollisionSnakeHead(engine::Collider& collider);
  void CollisionSnakeBody(engine::Collider& collider);
  // Ends every power-up effect of this snake at once (it was eaten).
  void FXInit();

  // The head's own contact volume (the first collider on the head or below it), found at start-up.
  engine::Collider* headCollider() const { return headCollider_.get(); }
  bool isPlayer() const;

  void awake() override;
  void onEnable() override;
  void start() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  void findParts();
  enum class Cue { Eat, EatSnake, Prop, Wall };
  // A sound cue of the player's snake (rivals make no sound).
  void playCue(Cue cue) const;
  void vibrateCue() const;
  engine::GameObject* showFX(const std::string& name) const;
  enum class PowerUp { Magnet, Shield, SpeedUp };
  // Switches a power-up's state on the snake on or off (the speed-up also scales both speeds).
  void setPowerUp(PowerUp kind, bool on);
  // The routine every power-up runs, eaten (with the pickup, which leaves the field) or granted (none):
  // `busy` keeps a second one of its kind out, `fx` holds its effect on the head, `handle` (when there
  // is one) is the routine's own and is let go at the end.
  engine::Routine powerUp(PowerUp kind, bool& busy, engine::Handle<engine::GameObject>& fx,
                          engine::RoutineHandle* handle, engine::GameObject* pickup);
  void pushEffect(engine::Handle<engine::GameObject>& fx);

  // Marks an eaten rival's root for destruction once this physics step's contacts were delivered.
  void destroySnakeAtFrameEnd(engine::GameObject* root);
  // Eaten in an earlier physics step: the snake waits for its destruction and meets nothing more. The other
  // contacts of the step that ate it still count (both heads' handlers of one contact run).
  bool goneBefore() const;

  engine::Handle<engine::Collider> headCollider_;
  engine::Handle<engine::GameObject> namedShieldFX_;
  std::uint32_t propMask_ = 0;
  bool eaten_ = false;
  double eatenAt_ = 0.0;
};

}  // namespace arena
