#include "engine/net/Image.h"

#include <climits>

// The decoder is compiled privately into this file (static functions only), so another module that
// embeds the same single-header decoder cannot clash with it at link time. Formats are limited to the
// ones icons come in: less decoder surface for bytes that arrive from the network.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#include <stb/stb_image.h>

namespace engine {

std::optional<Image> Image::decode(std::span<const std::uint8_t> bytes, std::size_t maxPixels) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());

  // Read the header first so an oversized canvas is refused before any pixel memory is taken.
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &w, &h, &channels)) return std::nullopt;
  if (w <= 0 || h <= 0) return std::nullopt;
  if (static_cast<std::size_t>(w) > maxPixels / static_cast<std::size_t>(h)) return std::nullopt;

  stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
  if (pixels == nullptr) return std::nullopt;
  Image image;
  image.width = w;
  image.height = h;
  const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  image.rgba.assign(pixels, pixels + size);
  stbi_image_free(pixels);
  return image;
}

}  // namespace engine
