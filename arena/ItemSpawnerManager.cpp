/*
 * Scatters pickups from the pool over a disc around this object whenever the arena's feed runs
 * low. At start-up the template names are fetched from the resource catalogue; after that the
 * per-frame check starts a refresh routine, which places feed and then the power-ups, raising the
 * public counters as it goes. Those counters are the state shared with whatever consumes the
 * items, and the feed counter alone decides when a refresh begins.
 */
#include "arena/ItemSpawnerManager.h"

#include "arena/GameManager.h"
#include "arena/ItemTemplates.h"
#include "arena/PoolMgr.h"
#include "arena/ResourcesManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/MathUtil.h"

namespace arena {

using engine::GameObject;
using engine::Vec3;

void ItemSpawnerManager::start() {
  ResourcesManager* catalogue = ResourcesManager::live();
  if (catalogue) {
    for (std::size_t i = 0; i < feedTemplates.size(); ++i)
      feedTemplates[i] = catalogue->GetProp(kFeedNames[i]);
    magnetTemplate = catalogue->GetProp("Magnet");
    shieldTemplate = catalogue->GetProp("Shield");
    speedUpTemplate = catalogue->GetProp("SpeedUp");
  } else {
    engine::Log::error("道具刷新: no resource catalogue in the scene; nothing can be spawned");
  }
  propBase = GameObject::find("Props");
}

void ItemSpawnerManager::update() {
  // One refresh may not be enough: from an empty arena feedCount goes 0, 450, 900, so a second
  // refresh is needed to pass 700.
  if (feedCount < kRefreshThreshold) spawnItemsRoutine = startRoutine(SpawnItems());
}

engine::Routine ItemSpawnerManager::SpawnItems() {
  engine::Log::info("道具刷新！");
  spawn(feedItemCount, {}, true, feedCount);
  co_await engine::nextFrame();
  spawn(magnetItemCount, magnetTemplate, false, magnetCount);
  co_await engine::nextFrame();
  spawn(shieldItemCount, shieldTemplate, false, shieldCount);
  co_await engine::nextFrame();
  spawn(speedUpItemCount, speedUpTemplate, false, speedUpCount);
  co_await engine::nextFrame();
  spawnItemsRoutine.cancel();
}

void ItemSpawnerManager::spawn(int count, const std::string& templ, bool feed, int& counter) {
  PoolMgr& pool = PoolMgr::Instance();
  // The counter is a reference to the member, so the next threshold check sees the new total.
  for (int i = 0; i < count; ++i) {
    const Vec3 at = GetRandomPositionWithDistanceCheck(kEepClearDistance);
    const std::string& name =
        feed ? feedTemplates[static_cast<std::size_t>(engine::Random::range(0, 3))] : templ;
    // A template the catalogue could not give was reported at start-up; it is counted as placed, as the
    // refresh rule counts every draw, but not asked of the pool a thousand times over.
    if (!name.empty()) pool.Get(name, at, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    counter += 1;
  }
}

// The unit-circle draw is scaled by the radius, its y becoming world z: (0.5, -0.2) with radius
// 130 gives an offset of (65, 0, -26).
Vec3 ItemSpawnerManager::GetRandomPosition() {
  const engine::Vec2 c = engine::Random::insideUnitCircle();
  return transform()->position() + Vec3(c.x * spawnRadius, 0.0f, c.y * spawnRadius);
}

Vec3 ItemSpawnerManager::GetRandomPositionWithDistanceCheck(float distanceThreshold) {
  const GameManager* game = GameManager::instance;
  const GameObject* head = game ? game->playerHead.get() : nullptr;
  // After a lost match the player's snake is gone: there is nothing to keep clear of.
  if (!head || head->isDestroyRequested()) return GetRandomPosition();
  const Vec3 player = head->transform()->position();
  Vec3 at = GetRandomPosition();
  int tested = 1;
  // Bounded so that a head covering much of the disc cannot stall the frame. If the 20th candidate
  // is still too close, one more is drawn and returned unchecked, so callers must accept a point
  // near the head.
  while (engine::MathUtil::distance(at, player) < distanceThreshold && tested < kCandidatesPerItem) {
    at = GetRandomPosition();
    ++tested;
  }
  if (engine::MathUtil::distance(at, player) >= distanceThreshold) return at;
  return GetRandomPosition();
}

}  // namespace arena
