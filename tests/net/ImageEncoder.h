#pragma once

#include <cstdint>
#include <vector>

#include "engine/net/Image.h"

// Encodes test pictures, so decoding can be checked against known pixels.
struct ImageEncoder {
  static std::vector<std::uint8_t> png(const engine::Image& image);
  static std::vector<std::uint8_t> bmp(const engine::Image& image);
  // A small picture whose every pixel differs, opaque and translucent ones mixed.
  static engine::Image sample(int width, int height);
};
