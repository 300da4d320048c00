/*
 * Writes and reads RGBA pictures through the stb libraries, whose implementations are compiled
 * into this source.
 */
#include "engine/platform/PngFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_ASSERT(x)
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "engine/core/Log.h"

namespace engine {

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  // Widened before multiplying so large sizes do not overflow int; a buffer longer than needed is
  // accepted and its tail ignored.
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    Log::error("cannot write " + path + ": no picture");
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::error("cannot write the picture " + path);
    return false;
  }
  return true;
}

bool readImageFile(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba) {
  int channels = 0;
  // The final 4 asks stb for RGBA whatever the file holds, so channels only reports the original
  // count.
  stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!data) return false;
  rgba.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace engine
