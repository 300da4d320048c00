/*
 * Builds the simulated host's settings from JSON text, falling back to defaults instead of
 * reporting failure to the caller. Control runs from loadFromDataFolder through load, which checks
 * the file and reads it whole, to parse, which starts from a default-built config. The small read
 * helpers then each overwrite one field of that config in place, so a bad value costs only its own
 * key.
 */
#include "engine/platform/HostKitConfig.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataFolders.h"

namespace engine {
namespace {

using nlohmann::json;

void badKey(const std::string& origin, const std::string& key, const std::string& expected) {
  Log::error("host kit config " + origin + ": \"" + key + "\" must be " + expected + "; default kept");
}

// Leaves out untouched when the key is absent or holds another type, so the default already in it
// survives; absence is silent, a wrong type is logged.
void readString(const json& doc, const std::string& origin, const char* key, std::string& out) {
  auto it = doc.find(key);
  if (it == doc.end()) return;
  if (it->is_string())
    out = it->get<std::string>();
  else
    badKey(origin, key, "a string");
}

void readBool(const json& doc, const std::string& origin, const char* key, bool& out) {
  auto it = doc.find(key);
  if (it == doc.end()) return;
  if (it->is_boolean())
    out = it->get<bool>();
  else
    badKey(origin, key, "true or false");
}

void readInt(const json& doc, const std::string& origin, const char* key, int minimum, int& out) {
  auto it = doc.find(key);
  if (it == doc.end()) return;
  if (it->is_number_integer()) {
    // Read as 64 bits first so the range check sees the real number: 3000000000 fails against the
    // int maximum of 2147483647 instead of wrapping in the cast. A value such as 12.0 is a float
    // to the JSON library and does not get here.
    auto v = it->get<std::int64_t>();
    if (v >= minimum && v <= std::numeric_limits<int>::max()) {
      out = static_cast<int>(v);
      return;
    }
  }
  badKey(origin, key, "a whole number from " + std::to_string(minimum));
}

}  // namespace

HostKitConfig HostKitConfig::parse(const std::string& text, const std::string& origin) {
  HostKitConfig config;
  // The false turns off exceptions: malformed text comes back as a discarded value, which the next
  // check catches.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::error("host kit config " + origin + " is not a JSON object; using defaults");
    return config;
  }
  // A key read below must also be listed here, or it is reported as ignored although it takes
  // effect.
  static const char* const kKeys[] = {"channel", "age",   "reward",      "status",       "adProj",  "plan",
                                      "ruanZhu", "video", "delayFrames", "delaySeconds", "receiver"};
  for (const auto& [key, value] : doc.items()) {
    bool known = false;
    for (const char* k : kKeys) known = known || key == k;
    if (!known) Log::warning("host kit config " + origin + ": unknown key \"" + key + "\" ignored");
  }
  readString(doc, origin, "channel", config.channel);
  readInt(doc, origin, "age", 0, config.age);
  readBool(doc, origin, "reward", config.reward);
  readInt(doc, origin, "status", std::numeric_limits<int>::min(), config.status);
  readBool(doc, origin, "adProj", config.adProj);
  readInt(doc, origin, "plan", std::numeric_limits<int>::min(), config.plan);
  readString(doc, origin, "ruanZhu", config.ruanZhu);
  readInt(doc, origin, "delayFrames", 0, config.delayFrames);
  readString(doc, origin, "receiver", config.receiver);
  if (auto it = doc.find("video"); it != doc.end()) {
    if (it->is_string() && it->get<std::string>() == "watched")
      config.videoEnd = VideoEnd::Watched;
    else if (it->is_string() && it->get<std::string>() == "skipped")
      config.videoEnd = VideoEnd::Skipped;
    else
      badKey(origin, "video", "\"watched\" or \"skipped\"");
  }
  if (auto it = doc.find("delaySeconds"); it != doc.end()) {
    // Whole numbers pass too, so 2 is as good as 1.5; -0.5 is refused.
    if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0)
      config.delaySeconds = it->get<double>();
    else
      badKey(origin, "delaySeconds", "a number of seconds from 0");
  }
  return config;
}

HostKitConfig HostKitConfig::load(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    Log::info("host kit config " + file.string() + " absent; using defaults");
    return {};
  }
  std::ifstream in(file, std::ios::binary);
  // Opening a directory as a stream can succeed on some systems, so the file type is checked as
  // well.
  if (!std::filesystem::is_regular_file(file, ec) || !in) {
    Log::error("host kit config " + file.string() + " cannot be read; using defaults");
    return {};
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parse(text, file.string());
}

HostKitConfig HostKitConfig::loadFromDataFolder() {
  return load(DataFolders::persistentDir() / "hostkit.json");
}

}  // namespace engine
