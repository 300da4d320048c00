#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

// The one log of the process. Messages go to stderr (unless quiet), to an optional file, and to an
// in-memory record that tests read. Game texts are logged verbatim, Chinese included.
class Log {
 public:
  static void info(std::string_view text);
  static void warning(std::string_view text);
  static void error(std::string_view text);
  static void write(LogLevel level, std::string_view text);

  // Everything logged since the last clear(), oldest first. The record keeps the newest 10,000 lines.
  static const std::vector<LogEntry>& entries();
  static void clear();
  // True when some entry of the given level (or any level) contains the text.
  static bool contains(std::string_view text);
  static bool contains(LogLevel level, std::string_view text);
  static std::size_t count(LogLevel level);

  // Console echo is on by default; tests and benchmarks turn it off.
  static void setConsole(bool on);
  // Appends every later line to this file; an empty path closes it. Returns false when it cannot open.
  static bool setFile(const std::string& path);
};

}  // namespace engine
