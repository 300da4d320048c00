#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/SettingsStore.h"

// `gobble prefs ...`: reads and edits the settings store in the data folder (the default one when
// `dataDir` is empty). `args` are the words after "prefs":
//   list                          one JSON object a line: {"key":"...","type":"int|float|string","value":...}
//   get KEY                       the bare value; nothing and status 1 when the key is missing
// list and get never change a file: a store that cannot be read (damaged, not ours, locked) is
// reported, left as it is, and gives status 1.
//   set KEY int|float|string VALUE  writes and saves; status 2 for a value that does not parse
//   delete KEY                    deletes and saves; status 1 when the key is missing
// Status 0 on success, 1 for a missing key or a store that cannot be read or saved, 2 for bad usage
// (the usage goes to `err`).
int runPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                    std::ostream& err);
// The same on stdout and stderr.
int runPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir);

// The VALUE of `prefs set KEY TYPE VALUE`: a 32-bit integer, a 32-bit float (shortest forms, "nan",
// "inf"; a leading '+' is taken) or any text. std::nullopt with `error` set when it does not parse.
std::optional<engine::SettingValue> parseSettingValue(std::string_view type, std::string_view text,
                                                      std::string& error);
