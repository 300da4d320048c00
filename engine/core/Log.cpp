/*
 * Messages of each level funnel through write, which adds them to an in-memory list and echoes
 * them to stderr and a file as the shared settings allow. The queries scan that same list, so they
 * see only what trimming and clear have left.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

struct LogState {
  std::vector<LogEntry> entries;
  bool console = true;
  std::FILE* file = nullptr;
};

// Built on first call, so logging also works while other files' statics are being initialised.
LogState& state() {
  static LogState s;
  return s;
}

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

constexpr std::size_t kMaxEntries = 10000;

}  // namespace

void Log::info(std::string_view text) {
  write(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
  write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
  write(LogLevel::Error, text);
}

void Log::write(LogLevel level, std::string_view text) {
  LogState& s = state();
  // A full record drops its oldest tenth in one go instead of shifting on each message: 10000
  // entries become 9000, then 9001 with the new one.
  if (s.entries.size() >= kMaxEntries)
    s.entries.erase(s.entries.begin(), s.entries.begin() + kMaxEntries / 10);
  s.entries.push_back({level, std::string(text)});
  // The explicit length matters because a string_view need not end in a null character.
  if (s.console)
    std::fprintf(stderr, "[%s] %.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
  if (s.file) {
    std::fprintf(s.file, "[%s] %.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
    // Flushing per line keeps the file current if the process dies.
    std::fflush(s.file);
  }
}

const std::vector<LogEntry>& Log::entries() {
  return state().entries;
}
void Log::clear() {
  state().entries.clear();
}

bool Log::contains(std::string_view text) {
  for (const auto& e : state().entries)
    if (e.text.find(text) != std::string::npos) return true;
  return false;
}

bool Log::contains(LogLevel level, std::string_view text) {
  for (const auto& e : state().entries)
    if (e.level == level && e.text.find(text) != std::string::npos) return true;
  return false;
}

std::size_t Log::count(LogLevel level) {
  std::size_t n = 0;
  for (const auto& e : state().entries) n += e.level == level;
  return n;
}

void Log::setConsole(bool on) {
  state().console = on;
}

bool Log::setFile(const std::string& path) {
  LogState& s = state();
  // The old file closes first, so a failed open leaves file output off.
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

}  // namespace engine
