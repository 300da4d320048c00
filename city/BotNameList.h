#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace city {

// The bot name list (users.json): a JSON array of {"name": {"title", "first", "last"}}. Entries
// without string name.first and name.last are skipped and counted. Never throws.
struct BotNameList {
  struct Name {
    std::string first, last;
  };
  // False when the text is not a JSON array at all.
  bool isArray = false;
  std::vector<Name> names;
  std::size_t skipped = 0;

  static BotNameList parse(std::string_view json);
};

}  // namespace city
