#include "engine/platform/Analytics.h"

#include <chrono>
#include <fstream>
#include <random>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataFolders.h"

namespace engine {
namespace {

std::string newSessionId() {
  // Session ids only tell sessions apart; they stay off the game's seeded random streams so that
  // matches with the same seed still play the same.
  std::random_device device;
  std::mt19937_64 gen((static_cast<std::uint64_t>(device()) << 32) ^ device());
  static constexpr char kHex[] = "0123456789abcdef";
  std::uint64_t bits = gen();
  std::string id(16, '0');
  for (char& c : id) {
    c = kHex[bits & 0xf];
    bits >>= 4;
  }
  return id;
}

}  // namespace

Analytics::Analytics(std::filesystem::path file) : file_(std::move(file)) {}

Analytics& Analytics::shared() {
  static Analytics client;
  return client;
}

std::filesystem::path Analytics::file() const {
  return file_.empty() ? DataFolders::persistentDir() / "analytics.jsonl" : file_;
}

std::int64_t Analytics::now() const {
  if (clock_) return clock_();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void Analytics::startSession() {
  session_ = newSessionId();
  nlohmann::json line = {{"event", "session_start"}, {"session", *session_}, {"time", now()}};
  append(line.dump());
}

void Analytics::screenView(const std::string& name) {
  nlohmann::json line = {{"event", "screen_view"}, {"name", name}, {"session", nullptr}, {"time", now()}};
  if (session_) line["session"] = *session_;
  append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void Analytics::append(const std::string& line) {
  std::filesystem::path path = file();
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // A write cut short (a full disk, a kill) leaves a line without its end; the next event would be
  // glued to it and both lost to a reader, so the torn line is ended first. Checked on the first write
  // to a file and after a failed one, the only times the file can end mid-line.
  std::string prefix;
  if (path != checkedPath_) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (in && in.tellg() > 0) {
      in.seekg(-1, std::ios::end);
      char last = '\n';
      if (in.get(last) && last != '\n') {
        prefix = "\n";
        Log::warning("analytics: " + path.string() + " ended in an unfinished line; it is closed first");
      }
    }
  }
  std::ofstream out(path, std::ios::app | std::ios::binary);
  if (out) out << prefix << line << '\n';
  if (out) out.flush();
  if (!out) {
    if (!failing_)
      Log::error("analytics: cannot write " + path.string() + "; events are dropped until it works");
    failing_ = true;
    checkedPath_.clear();
    return;
  }
  failing_ = false;
  checkedPath_ = path;
}

}  // namespace engine
