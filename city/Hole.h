#pragma once

#include <string>
#include <vector>

#include "city/CityLayers.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/WorldLabel.h"

namespace city {

class BotHole;
class HoleExit;

// A participant of a city match: the player's hole and every bot hole are this component, told apart
// by isPlayer. It slides over the map; what enters its swallow trigger is switched to LayerOnEnter and
// falls through the ground, and each credited object calls eat, which adds score and makes the hole
// wider, faster and its camera higher. A hole whose rim markers are all covered by another hole's body
// marker is eaten: the eater gets its area, and the victim waits 5 s (or, in deathmatch, is out).
//
// Class-wide registry: InstanceArray, in creation order; a hole's index there is its uniqID and its
// object is named "hole-" and that index.
class Hole : public engine::Component {
 public:
  static std::vector<Hole*> InstanceArray;
  // Empties the registry (the city scene is left).
  static void MainReset();

  static constexpr const char* kNamePrefix = "hole-";
  static constexpr float kRespawnSeconds = 5.0f;
  static constexpr float kGrowthCap = 80.0f;    // x scale above which a hole stops growing
  static constexpr float kCameraCap = 150.0f;   // cameraY above which the camera stops rising
  static constexpr float kGrowSeconds = 0.15f;  // length of the growth animation
  static constexpr float kRingStep = 0.012f;    // height between the rings of successive holes

  int uniqID = -1;
  bool isPlayer = false;
  int team = -1;
  int colorIndex = -1;
  engine::Color color = engine::Color::white;
  float score = 0.0f;
  float percent = 0.0f;
  float speed = 10.0f;
  float scale = 1.0f;
  float cameraY = 15.0f;
  int kill = 0;
  int dead = 0;
  bool isDead = false;
  std::string deadName;
  bool noKilledSwitch = false;
  float directionAngle = 0.0f;
  float angleAux = 0.0f;
  engine::Vec3 cameraVelocity{0.0f};
  // The player's hole steered by its own bot steering instead of the stick (autoplay).
  bool autopilot = false;

  // ---- parts (the hole template's references) ----
  engine::Handle<engine::MeshRenderer> circleImage;  // the ring at the rim
  engine::Handle<engine::MeshRenderer> arrowImage;   // the direction arrow
  engine::Handle<engine::ui::WorldLabel> nickText;   // the floating name
  // The swallow trigger (radius r in local units), found on creation: the first sphere collider of
  // the hole's own object. Further sphere colliders there belong to the swallow zone as well.
  engine::Handle<engine::SphereCollider> sphereCollider;
  std::vector<engine::Handle<engine::SphereCollider>> swallowTriggers;
  std::vector<engine::Handle<HoleExit>> holeExitArray;                  // found on start-up
  engine::Handle<BotHole> botHole;                                      // found on start-up
  std::vector<engine::Handle<engine::GameObject>> childrenObjectArray;  // hidden while a bot waits
  int LayerOnEnter = CityLayers::Falling;

  // The name this hole goes by ("hole-3").
  const std::string& holeName() const;
  // The swallow trigger's radius in local units (0 without one).
  float triggerRadius() const;
  // What eating this hole is worth: r * r * pi * x scale * GameMenu.eatFactor.
  float worth() const;

  void reStart();
  void setColor(int index, const engine::Color& c);
  void eat(float amount);
  // The kill test: true when a hole's body marker covers every rim marker of this one (sets deadName).
  bool playerDeadController();
  void playerDead();
  engine::Routine liveWait();

  void awake() override;
  void start() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onDestroy() override;

 private:
  void steerPlayer();
  void followCamera();
  void setSwallowing(bool on);
  void setChildrenShown(bool shown);

  bool registered_ = false;
  engine::TweenHandle growX_, growZ_;
  engine::RoutineHandle liveWait_;
};

}  // namespace city
