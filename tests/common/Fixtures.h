#pragma once

#include <memory>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"

// The process-wide state most suites set up around a test, each as a member (or local) that puts it
// back when it goes: declare them before the engine so the engine goes first.
namespace testcommon {

// The log off the console and emptied, so a test reads only its own lines.
struct QuietLog {
  QuietLog() {
    engine::Log::setConsole(false);
    engine::Log::clear();
  }
};

// An empty in-memory settings store in place of the current one; the previous store comes back after.
class ScopedMemoryStore {
 public:
  ScopedMemoryStore() {
    auto mem = std::make_unique<engine::MemorySettingsStore>();
    mem_ = mem.get();
    previous_ = engine::SettingsStore::setCurrent(std::move(mem));
  }
  ~ScopedMemoryStore() { engine::SettingsStore::setCurrent(std::move(previous_)); }
  ScopedMemoryStore(const ScopedMemoryStore&) = delete;
  ScopedMemoryStore& operator=(const ScopedMemoryStore&) = delete;

  engine::MemorySettingsStore& memory() const { return *mem_; }

 private:
  engine::MemorySettingsStore* mem_ = nullptr;
  std::unique_ptr<engine::SettingsStore> previous_;
};

// The physics layers as a game mode defines them (its define(), or Default only without one), and
// back to Default only after.
class ScopedLayers {
 public:
  explicit ScopedLayers(void (*define)() = nullptr) {
    engine::PhysicsLayers::reset();
    if (define) define();
  }
  ~ScopedLayers() { engine::PhysicsLayers::reset(); }
  ScopedLayers(const ScopedLayers&) = delete;
  ScopedLayers& operator=(const ScopedLayers&) = delete;
};

}  // namespace testcommon
