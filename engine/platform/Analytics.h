#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Usage analytics: sessions and screen views, appended as one JSON object per line to analytics.jsonl
// in the persistent data folder (or a file given at construction). Writing is best effort: the first
// failure is logged, later ones stay quiet until a write succeeds again, and the game never stops.
//   {"event":"session_start","session":"<id>","time":<unix seconds>}
//   {"event":"screen_view","name":"<name>","session":"<id>" or null before any session,"time":...}
class Analytics {
 public:
  using Clock = std::function<std::int64_t()>;  // unix seconds

  // An empty file follows DataFolders::persistentDir() at each write.
  explicit Analytics(std::filesystem::path file = {});

  // The client the game uses.
  static Analytics& shared();

  // Starts a new session with a fresh random id (replacing any running one) and records it.
  void startSession();
  // Records one screen view under the running session. Names are kept as given (UTF-8, Chinese intact);
  // bytes that are not UTF-8 are written as U+FFFD.
  void screenView(const std::string& name);

  // The running session's id, std::nullopt before startSession().
  const std::optional<std::string>& sessionId() const { return session_; }
  std::filesystem::path file() const;
  void setClock(Clock clock) { clock_ = std::move(clock); }

 private:
  void append(const std::string& line);
  std::int64_t now() const;

  std::filesystem::path file_;
  std::optional<std::string> session_;
  Clock clock_;
  bool failing_ = false;
  // The file whose end is known to be a whole line (empty until the first write and after a failure).
  std::filesystem::path checkedPath_;
};

}  // namespace engine
