// The bot name list as the city match reads it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "city/BotNameList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const city::BotNameList list =
      city::BotNameList::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  // Nothing is read from a text that is not an array, and each entry is either a name or skipped.
  if (!list.isArray && (!list.names.empty() || list.skipped != 0)) std::abort();
  return 0;
}
