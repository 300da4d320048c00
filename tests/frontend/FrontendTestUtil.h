#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"

namespace frontendtest {

// A fresh engine and an empty in-memory settings store per test; the previous store comes back after.
class FrontendTest : public ::testing::Test {
 protected:
  FrontendTest() {
    engine::Log::setConsole(false);
    engine::Log::clear();
    auto mem = std::make_unique<engine::MemorySettingsStore>();
    mem_ = mem.get();
    previous_ = engine::SettingsStore::setCurrent(std::move(mem));
  }
  ~FrontendTest() override { engine::SettingsStore::setCurrent(std::move(previous_)); }

  engine::SettingsStore& store() { return *mem_; }
  engine::MemorySettingsStore& memory() { return *mem_; }

  // Log lines of the given level that contain the text.
  static std::size_t logged(engine::LogLevel level, std::string_view text) {
    const auto& all = engine::Log::entries();
    return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [&](const engine::LogEntry& entry) {
      return entry.level == level && entry.text.find(text) != std::string::npos;
    }));
  }
  // Log lines whose whole text is exactly this.
  static std::size_t loggedExactly(std::string_view text) {
    const auto& all = engine::Log::entries();
    return static_cast<std::size_t>(std::count_if(
        all.begin(), all.end(), [&](const engine::LogEntry& entry) { return entry.text == text; }));
  }

  engine::Engine e;

 private:
  engine::MemorySettingsStore* mem_ = nullptr;
  std::unique_ptr<engine::SettingsStore> previous_;
};

}  // namespace frontendtest
