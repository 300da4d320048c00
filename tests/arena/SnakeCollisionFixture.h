#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SnakeFixture.h"
#include "arena/AISnakeController.h"
#include "arena/ArenaLayers.h"
#include "arena/EffectTemplates.h"
#include "arena/GameManager.h"
#include "arena/ItemSpawnerManager.h"
#include "arena/ItemTemplates.h"
#include "arena/LeaderboardManager.h"
#include "arena/PoolMgr.h"
#include "arena/ProfileManager.h"
#include "arena/ResourcesManager.h"
#include "arena/SnakeCollisionManager.h"
#include "arena/SnakeController.h"
#include "arena/SnakeStateManager.h"
#include "arena/SnakeTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"

namespace arenatest {

// The snake arena's contact rules in a small scene: a fresh engine with the snake, item and effect
// templates, an empty in-memory store with the arena profile, the resource catalogue, the live
// leaderboard, the "Enemys" and "Props" parents, an item spawner whose feed count is high enough that
// it never refreshes (tests that want feed place it by hand), and a match controller that only carries
// the flags (it never wakes, so its scene set-up never spawns rivals).
class ContactTest : public SnakeTest {
 protected:
  ContactTest() {
    engine::Random::seed(20261224);
    services();
    engine::GameObject::create("Enemys");
    engine::GameObject::create("Props");
    board = engine::GameObject::create("Leaderboard")->addComponent<arena::LeaderboardManager>();
    spawner = engine::GameObject::create("ItemSpawner")->addComponent<arena::ItemSpawnerManager>();
    spawner->feedCount = kQuietFeed;
    flags();
  }

  static constexpr int kQuietFeed = 100000;

  // A rival at `at` with `level`, standing still (no heading) unless given one; with steering if asked.
  arena::SnakeController* rival(float level, engine::Vec3 at, bool steering = false) {
    arena::SnakeController* s = snake("Snake1_head", "Enemy", level, at);
    if (steering) s->gameObject()->addComponent<arena::AISnakeController>();
    frames(1);
    return s;
  }

  static arena::SnakeCollisionManager* hits(arena::SnakeController* s) {
    return s->gameObject()->getComponent<arena::SnakeCollisionManager>();
  }
  static arena::SnakeStateManager* state(arena::SnakeController* s) {
    return s->gameObject()->getComponent<arena::SnakeStateManager>();
  }
  static engine::Collider* volume(engine::GameObject* g) { return g->getComponent<engine::Collider>(); }
  static engine::Collider* headVolume(arena::SnakeController* s) { return volume(s->gameObject()); }
  static engine::Collider* segmentVolume(arena::SnakeController* s, std::size_t i) {
    return volume(s->bodyParts.at(i).get());
  }
  static float level(arena::SnakeController* s) { return state(s)->getCurrentSnakeLevel(); }
  static engine::Vec3 at(arena::SnakeController* s) { return s->transform()->position(); }
  static engine::GameObject* root(arena::SnakeController* s) {
    return s->transform()->parent()->gameObject();
  }

  // An item from the pool at a point (what the spawner or a bitten segment would place).
  static engine::GameObject* item(const std::string& templ, engine::Vec3 at) {
    return arena::PoolMgr::Instance().Get(templ, at, engine::Quat(1, 0, 0, 0));
  }
  // Active objects with the tag, pooled ones excluded.
  static std::size_t activeWithTag(std::string_view tag) {
    return engine::GameObject::findGameObjectsWithTag(tag).size();
  }
  // A wall slab tagged "Wall" on the wall layer, centred at `at`.
  static engine::GameObject* wall(engine::Vec3 at, engine::Vec3 size) {
    engine::GameObject* w = engine::GameObject::create("Wall");
    w->setTag("Wall");
    w->setLayer(arena::ArenaLayers::Wall);
    w->transform()->setPosition(at);
    w->addComponent<engine::BoxCollider>()->setSize(size);
    return w;
  }

  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

  static std::size_t logged(std::string_view text) {
    const auto& all = engine::Log::entries();
    return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [&](const engine::LogEntry& l) {
      return l.text.find(text) != std::string::npos;
    }));
  }

  static void expectNear(const engine::Vec3& a, const engine::Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
  }

  arena::LeaderboardManager* board = nullptr;
  arena::ItemSpawnerManager* spawner = nullptr;
};

}  // namespace arenatest
