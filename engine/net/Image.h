#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// A decoded picture: width * height pixels, 4 bytes each (R, G, B, A), rows top to bottom.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // Icons are small; this cap keeps a hostile file (a tiny PNG that claims a huge canvas) from
  // making us allocate gigabytes. 4096 x 4096 pixels is 64 MiB of RGBA.
  static constexpr std::size_t kDefaultMaxPixels = std::size_t{4096} * 4096;

  // Decodes PNG, JPEG, BMP or GIF (first frame) bytes. Returns nothing for any other content, for a
  // damaged file, or when width * height exceeds maxPixels.
  static std::optional<Image> decode(std::span<const std::uint8_t> bytes,
                                     std::size_t maxPixels = kDefaultMaxPixels);
};

}  // namespace engine
