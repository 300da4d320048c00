// A map file all the way to the city it describes: a layout that passes its rules is built into the
// plan of every object, path and spawn, which must finish in bounded time and stay inside the map.
// Each input that parses builds a whole city, so this target runs far fewer inputs a second than
// city_map, which stops at the layout.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "content/CityMapLayout.h"
#include "content/CityMapPlan.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::setConsole(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::clear();
  nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
  if (doc.is_discarded()) return 0;
  std::string error;
  auto layout = content::CityMapLayout::parse(doc, error);
  if (!layout) {
    if (error.empty()) std::abort();  // a refused map always says why
    return 0;
  }
  const content::CityMapPlan plan = content::CityMapPlan::generate(*layout);
  const content::GroundRect b = plan.bounds();
  if (!(b.x0 <= b.x1 && b.z0 <= b.z1)) std::abort();
  return 0;
}
