#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "arena/PoolMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "tests/common/Fixtures.h"

namespace arenabase {

// A fresh engine on an empty in-memory store, with the log kept quiet and cleared; frames of 1/60 s.
class ArenaBaseTest : public ::testing::Test {
 protected:
  ArenaBaseTest() {
    engine::Random::seed(7);
    e = std::make_unique<engine::Engine>();
  }
  ~ArenaBaseTest() override { e.reset(); }

  // Replaces the engine by a new one (the scene and everything in it go); the store is kept.
  void freshEngine() {
    e.reset();
    e = std::make_unique<engine::Engine>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e->step(1.0f / 60.0f);
  }
  engine::MemorySettingsStore& store() { return store_.memory(); }
  static arena::PoolMgr& pool() { return arena::PoolMgr::Instance(); }

  testcommon::QuietLog quiet_;
  testcommon::ScopedMemoryStore store_;
  std::unique_ptr<engine::Engine> e;
};

}  // namespace arenabase
