#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

namespace engine {
class GameObject;
}

namespace arena {

// Keeps the arena stocked: whenever its feed count falls below 700 it scatters 450 feed of random kinds and 5
// of each power-up over a disc around itself, keeping clear of the player's head where it can. The snakes'
// contact handling lowers the counters; items come from and return to the pool.
class ItemSpawnerManager : public engine::Component {
 public:
  static constexpr int kRefreshThreshold = 700;
  static constexpr float kEepClearDistance = 35.0f;
  static constexpr int kCandidatesPerItem = 20;

  std::array<std::string, 3> feedTemplates;
  std::string magnetTemplate, shieldTemplate, speedUpTemplate;
  engine::Handle<engine::GameObject> propBase;
  int feedItemCount = 450;
  int magnetItemCount = 5;
  int shieldItemCount = 5;
  int speedUpItemCount = 5;
  float spawnRadius = 130.0f;
  int feedCount = 0;
  int magnetCount = 0;
  int shieldCount = 0;
  int speedUpCount = 0;
  engine::RoutineHandle spawnItemsRoutine;

  // The refresh: feed in its first frame, then magnets, shields and speed-ups one frame each.
  engine::Routine SpawnItems();
  // A spawn point at least distanceThreshold from the player's head, if one of 20 draws is.
  engine::Vec3 GetRandomPositionWithDistanceCheck(float distanceThreshold);
  // A uniformly random point of the spawn disc, on the spawner's height.
  engine::Vec3 GetRandomPosition();

  void start() override;
  void update() override;

 private:
  // `count` copies of a template (count <= 0: none), each adding 1 to `counter`; a random feed kind per copy
  // when feed is true.
  void spawn(int count, const std::string& templ, bool feed, int& counter);
};

}  // namespace arena
