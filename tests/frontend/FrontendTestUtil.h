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
#include "tests/common/Fixtures.h"

namespace frontendtest {

// A fresh engine and an empty in-memory settings store per test; the previous store comes back after.
class FrontendTest : public ::testing::Test {
 protected:
  engine::SettingsStore& store() { return store_.memory(); }
  engine::MemorySettingsStore& memory() { return store_.memory(); }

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

  testcommon::QuietLog quiet_;
  testcommon::ScopedMemoryStore store_;
  engine::Engine e;
};

}  // namespace frontendtest
