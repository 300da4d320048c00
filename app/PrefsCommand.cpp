/*
 * Carries out one settings command: it checks the words, parses a new value if there is one, and
 * only then opens the store. Reading commands open it read-only and stop at a reported problem;
 * writing commands tell of a file that was moved aside, change one key and save. Values leave in
 * two forms, bare text for get and JSON for list. The returned int is the exit status, with
 * results on out and errors on err.
 */
#include "app/PrefsCommand.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/store/SqliteSettingsStore.h"

namespace {

using engine::SettingType;
using engine::SettingValue;

constexpr const char* kUsage =
    "usage: gobble prefs list\n"
    "       gobble prefs get KEY\n"
    "       gobble prefs set KEY int|float|string VALUE\n"
    "       gobble prefs delete KEY\n";

// from_chars takes no leading '+', which people type for positive numbers.
std::string_view withoutPlus(std::string_view text) {
  // "+5" becomes "5", but "+-5" keeps its plus and is refused by from_chars; dropping it would let
  // the text pass as -5. A lone "+" is kept and refused as well.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

// Accepts the text only when from_chars uses all of it: "12x" and "1.5" stop early, and 2147483648
// is one above the largest value, so each gives nullopt.
std::optional<std::int32_t> parseInt(std::string_view text) {
  text = withoutPlus(text);
  std::int32_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// "nan" and "inf" are accepted because from_chars reads them and nothing here asks for a finite
// value, so what floatText prints can be set again. A number beyond the float range, such as 1e50,
// is refused instead of becoming infinite.
std::optional<float> parseFloat(std::string_view text) {
  text = withoutPlus(text);
  float v = 0.0f;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// The shortest text that reads back as the same float ("0.8", not "0.800000011920929").
std::string floatText(float v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}

std::string plainText(const SettingValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
  if (const auto* f = std::get_if<float>(&value)) return floatText(*f);
  return std::get<std::string>(value);
}

// JSON string escaping; bytes that are not UTF-8 show as U+FFFD (`get` prints them unchanged).
std::string jsonString(const std::string& s) {
  // The replace handler is needed because dump by default throws on bytes that are not UTF-8,
  // which would break off a listing halfway.
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string jsonValue(const SettingValue& value) {
  if (const auto* f = std::get_if<float>(&value)) {
    // JSON has no NaN or infinities: they are written as the strings `get` prints and `set` reads.
    if (!std::isfinite(*f)) return jsonString(floatText(*f));
    return floatText(*f);
  }
  if (const auto* s = std::get_if<std::string>(&value)) return jsonString(*s);
  return plainText(value);
}

int usage(std::ostream& err) {
  err << kUsage;
  return 2;
}

// What opening did to a damaged file, said once; the store's own log is not shown by the command.
void reportMovedAside(const engine::SqliteSettingsStore& store, std::ostream& err) {
  if (store.movedAsidePath().empty()) return;
  err << "gobble prefs: the settings file " << store.path().string() << " was unusable (" << store.problem()
      << "); kept it as " << store.movedAsidePath().string() << " and recovered " << store.recoveredRows()
      << " of its rows into a new one\n";
}

int saveOrReport(engine::SqliteSettingsStore& store, std::ostream& err) {
  if (store.save()) return 0;
  err << "gobble prefs: could not save the settings file " << store.path().string() << ": "
      << store.lastError() << "; nothing was changed\n";
  // Saving on close is turned off after a failure, so the change still held in the store is not
  // written once the message has said that nothing was changed.
  store.setSaveOnClose(false);
  return 1;
}

}  // namespace

int runPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                    std::ostream& err) {
  if (args.empty()) return usage(err);
  const std::string& verb = args[0];
  if (verb == "help" || verb == "--help" || verb == "-h") {
    out << kUsage;
    return 0;
  }
  // Each verb has its exact number of words, which is what makes the later uses of args[1],
  // args[2] and args[3] valid.
  const bool known = (verb == "list" && args.size() == 1) || (verb == "get" && args.size() == 2) ||
                     (verb == "set" && args.size() == 4) || (verb == "delete" && args.size() == 2);
  if (!known) return usage(err);

  std::optional<SettingValue> newValue;
  if (verb == "set") {
    const std::string& type = args[2];
    std::string error;
    // Parsed before the store is opened, so a bad value does not touch the file. The usage is
    // shown only for an unknown type; a bad number gets just its own message, and both end with
    // status 2.
    newValue = parseSettingValue(type, args[3], error);
    if (!newValue) {
      err << "gobble prefs: " << error << "\n";
      if (type != "int" && type != "float" && type != "string") return usage(err);
      return 2;
    }
  }

  // Reading commands never change a file, not even a damaged one: they report it and fail.
  const bool reading = verb == "list" || verb == "get";
  engine::SqliteSettingsStore store(engine::SqliteSettingsStore::fileIn(dataDir),
                                    reading ? engine::SqliteSettingsStore::Access::ReadOnly
                                            : engine::SqliteSettingsStore::Access::ReadWrite);
  if (reading && !store.problem().empty()) {
    err << "gobble prefs: the settings file " << store.path().string() << " cannot be read ("
        << store.problem() << "); it was left as it is\n";
    return 1;
  }
  if (!reading) {
    // Comes before the isOpen test, so the user learns of a moved file even when the command then
    // fails.
    reportMovedAside(store, err);
    if (!store.isOpen()) {
      err << "gobble prefs: cannot open the settings file " << store.path().string() << ": "
          << store.lastError() << "\n";
      return 1;
    }
  }

  if (verb == "list") {
    for (const auto& e : store.keys())
      out << "{\"key\":" << jsonString(e.key) << ",\"type\":\"" << engine::settingTypeName(e.type)
          << "\",\"value\":" << jsonValue(e.value) << "}\n";
    return 0;
  }
  const std::string& key = args[1];
  if (verb == "get") {
    auto e = store.entry(key);
    if (!e) return 1;
    out << plainText(e->value) << "\n";
    return 0;
  }
  if (verb == "set") {
    // newValue holds a value here, as a failed parse has already returned. The setter follows the
    // type word: 5 given as int and 5 given as float are stored through different calls.
    if (const auto* i = std::get_if<std::int32_t>(&*newValue))
      store.setInt(key, *i);
    else if (const auto* f = std::get_if<float>(&*newValue))
      store.setFloat(key, *f);
    else
      store.setString(key, std::get<std::string>(*newValue));
    return saveOrReport(store, err);
  }
  // delete
  if (!store.deleteKey(key)) {
    err << "gobble prefs: no key '" << key << "'\n";
    return 1;
  }
  return saveOrReport(store, err);
}

std::optional<SettingValue> parseSettingValue(std::string_view type, std::string_view text,
                                              std::string& error) {
  const std::string shown(text);
  if (type == "int") {
    if (auto v = parseInt(text)) return SettingValue{*v};
    error = "'" + shown + "' is not a 32-bit integer";
  } else if (type == "float") {
    if (auto v = parseFloat(text)) return SettingValue{*v};
    error = "'" + shown + "' is not a number in the 32-bit float range";
  } else if (type == "string") {
    // Any text is valid, the empty one included, so this branch sets no error.
    return SettingValue{shown};
  } else {
    error = "unknown type '" + std::string(type) + "' (int, float or string)";
  }
  return std::nullopt;
}

int runPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir) {
  return runPrefsCommand(args, dataDir, std::cout, std::cerr);
}
