// hostkit.json, the simulated host's answers: any text gives a configuration within its ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/HostKitConfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::setConsole(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::clear();
  const engine::HostKitConfig c =
      engine::HostKitConfig::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  if (c.delayFrames < 0 || c.age < 0 || !std::isfinite(c.delaySeconds) || c.delaySeconds < 0) std::abort();
  return 0;
}
