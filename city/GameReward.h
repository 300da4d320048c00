#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "city/InMatchReward.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace city {

class Hole;

// One world pickup of a map: its name (shown in the offer), where it stands relative to the player's
// hole at set-up, its picture (a texture name) and what claiming it runs.
struct WorldData {
  std::string name;
  float XOffest = 0.0f, YOffest = 0.0f, ZOffest = 0.0f;
  std::string sprite;
  engine::ui::UIEvent<> rewardEvent;
};

// The world pickups a map offers; the map builder puts one on the map's root. GameReward uses it when
// its own list is empty.
class WorldRewardList : public engine::Component {
 public:
  std::vector<WorldData> worldData;
};

// The in-match boosts of the player's hole, each paid for with a rewarded video: a speed boost and
// invincibility for a while (a second request while one runs is refused with a tip), and growth at
// once, as often as wanted. It also places the map's world pickups at the start of the match.
//
// Scene-bound: `Instance` is the newest one created, cleared when it goes.
class GameReward : public engine::Component, public InMatchReward {
 public:
  static GameReward* Instance;

  enum Kind { Speed = 0, NoKilled = 1, BecomeBig = 2 };
  static constexpr std::array<const char*, 3> kIndNames{"speed", "invincible", "grow"};
  // Boosts the player received (videos completed) during this run, by kind: what a match report counts.
  static std::array<int, 3> boostsTaken;

  static constexpr float kSpeedBonus = 0.5f;
  static constexpr float kGrowCameraFactor = 0.3f;
  static constexpr float kGrowSpeedFactor = 0.15f * 0.5f;
  static constexpr float kGrowScale = 1.5f;
  static constexpr float kGrowSeconds = 0.15f;

  engine::Handle<Hole> playerHole;
  float spWaitTime = 15.0f;
  float noKillTime = 15.0f;
  engine::Handle<engine::ui::Text> noKilledText;
  bool speedWait = false;
  float initSpeed = 0.0f;
  bool noKilledWait = false;
  std::vector<WorldData> worldData;
  // The template each world pickup is made from.
  std::string rewardTemplate = "WorldReward";

  GameReward();

  // The buttons and the pickups' claim actions.
  void SpeedReward();
  void NoKilledReward();
  void BecomeBigReward();

  void setPlayerHole(Hole* hole) override;
  void WorldRewardCreate() override;

  engine::Routine Wait(float waitTime, std::function<void()> action);
  engine::Routine NoKilledWait(float waitTime, engine::Handle<engine::ui::Text> text,
                               std::function<void()> action);

  // What each completed video grants.
  void speedBoost();
  void noKilled();
  void becomeBig();

  void awake() override;
  void onDestroy() override;

 private:
  // The list placed this match: the scene's own, else the loaded map's.
  const std::vector<WorldData>* pickups() const;
  engine::RoutineHandle speedRoutine_, noKilledRoutine_;
};

}  // namespace city
