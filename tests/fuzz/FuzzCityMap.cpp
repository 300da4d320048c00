// A map file as the game reads it: JSON, then the layout's rules. A refused file always says why; an
// accepted one keeps every street, block and spawn on the ground of the map.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "content/CityMapLayout.h"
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
    if (error.empty()) std::abort();
    return 0;
  }
  const content::GroundRect map{-layout->size.x * 0.5f, -layout->size.y * 0.5f, layout->size.x * 0.5f,
                                layout->size.y * 0.5f};
  const content::GroundRect ground = map.inset(-layout->margin);
  auto onGround = [&](const content::GroundRect& r) {
    return r.x0 >= ground.x0 && r.x1 <= ground.x1 && r.z0 >= ground.z0 && r.z1 <= ground.z1;
  };
  for (const content::BlockLayout& b : layout->blocks)
    if (!onGround(b.rect)) std::abort();
  for (const content::RoadLayout& r : layout->roads)
    if (!onGround({r.a.x, r.a.y, r.b.x, r.b.y}) || !(r.width > 0.0f)) std::abort();
  for (const engine::Vec2& s : layout->spawns)
    if (!map.contains(s.x, s.y)) std::abort();
  return 0;
}
