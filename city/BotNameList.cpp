/*
 * Turns the JSON text into a list of names, dropping malformed entries one by one.
 */
#include "city/BotNameList.h"

#include <nlohmann/json.hpp>

namespace city {

BotNameList BotNameList::parse(std::string_view json) {
  BotNameList list;
  // The final false turns exceptions off: broken text comes back as a discarded value, which
  // returns an empty list.
  nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) return list;
  list.isArray = true;
  for (const nlohmann::json& e : doc) {
    const nlohmann::json* name = e.is_object() ? &e : nullptr;
    auto field = [](const nlohmann::json* o, const char* key) -> const nlohmann::json* {
      if (!o || !o->is_object()) return nullptr;
      auto it = o->find(key);
      return it == o->end() ? nullptr : &*it;
    };
    // field passes null through, so a missing level anywhere ends in the one check below.
    name = field(name, "name");
    const nlohmann::json* first = field(name, "first");
    const nlohmann::json* last = field(name, "last");
    if (!first || !last || !first->is_string() || !last->is_string()) {
      ++list.skipped;
      continue;
    }
    list.names.push_back({first->get<std::string>(), last->get<std::string>()});
  }
  return list;
}

}  // namespace city
