#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "arena/ArenaLayers.h"
#include "arena/EffectTemplates.h"
#include "arena/GameManager.h"
#include "arena/ItemTemplates.h"
#include "arena/PoolMgr.h"
#include "arena/ProfileManager.h"
#include "arena/ResourcesManager.h"
#include "arena/SnakeController.h"
#include "arena/SnakeStateManager.h"
#include "arena/SnakeTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "tests/arena/ArenaTemplatesFixture.h"
#include "tests/common/Fixtures.h"

namespace arenatest {

// A bare arena for the snake's own rules: a fresh engine with the snake, item and effect templates,
// an empty in-memory store with the arena profile, the resource catalogue, and a match controller
// that is never started: it only carries the flags the snakes read (its scene set-up would spawn
// rivals around the player, which these tests place by hand).
class SnakeTest : public ::testing::Test {
 protected:
  SnakeTest() { seedAndDefineTemplates(e.templates(), 20261223); }

  ~SnakeTest() override { arena::GameManager::instance = nullptr; }

  // The surviving services of the scene: profile and catalogue (profile values set beforehand with
  // `stored`).
  void services() {
    engine::GameObject* s = engine::GameObject::create("Services");
    s->addComponent<arena::ProfileManager>();
    s->addComponent<arena::ResourcesManager>();
  }

  // The match controller's flags, on an object that never wakes, so its scene set-up never runs.
  arena::GameManager* flags() {
    if (!gm_) {
      engine::GameObject* g = engine::GameObject::create("GameManager");
      g->setActive(false);
      gm_ = g->addComponent<arena::GameManager>();
      arena::GameManager::instance = gm_;
    }
    return gm_;
  }
  void startMatch() { flags()->isGameStart = true; }

  void stored(const std::string& key, int value) { store_.memory().setInt(key, value); }

  // A snake as the match flow makes one: a root tagged `tag`, the head from the pool as its first
  // child, a rival's level and name set before its first frame.
  arena::SnakeController* snake(const std::string& head = "Snake1_head", const std::string& tag = "Enemy",
                                float level = 1.0f, engine::Vec3 at = engine::Vec3(0.0f)) {
    engine::GameObject* root = engine::GameObject::create(tag == "Player" ? "Player" : "Rival");
    root->setTag(tag);
    engine::GameObject* h = arena::PoolMgr::Instance().Get(head, at, engine::Quat(1, 0, 0, 0));
    h->transform()->setParent(root->transform());
    auto* state = h->getComponent<arena::SnakeStateManager>();
    if (tag != "Player") {
      state->name = "Rival" + std::to_string(++rivals_);
      state->currentSnakeLevel = level;
      state->SnakeStateInit();
    }
    frames(1);
    return h->getComponent<arena::SnakeController>();
  }

  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) e.step(dt);
  }

  testcommon::QuietLog quiet_;
  testcommon::ScopedMemoryStore store_;
  testcommon::ScopedLayers layers_{arena::ArenaLayers::define};
  engine::Engine e;
  arena::GameManager* gm_ = nullptr;
  int rivals_ = 0;
};

}  // namespace arenatest
