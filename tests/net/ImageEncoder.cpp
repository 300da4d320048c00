/*
 * Turns an RGBA image into PNG or BMP bytes in memory through stb_image_write, whose file output
 * is compiled out, and builds small patterned pictures to encode. Both encoders pass the library
 * the same callback, which grows the vector they return.
 */
#include "tests/net/ImageEncoder.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace {

// The library may deliver one encoded file in several pieces, so each piece goes at the end of the
// vector that context points to.
void append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> ImageEncoder::png(const engine::Image& image) {
  std::vector<std::uint8_t> out;
  // The last argument is the distance between rows in bytes. Rows are packed with no padding, so a
  // picture 5 pixels wide has rows of 20 bytes.
  stbi_write_png_to_func(append, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
  return out;
}

std::vector<std::uint8_t> ImageEncoder::bmp(const engine::Image& image) {
  std::vector<std::uint8_t> out;
  stbi_write_bmp_to_func(append, &out, image.width, image.height, 4, image.rgba.data());
  return out;
}

engine::Image ImageEncoder::sample(int width, int height) {
  engine::Image image;
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The cast wraps at 256: x = 6 gives 241, while x = 7 gives 281, stored as 25.
      image.rgba.push_back(static_cast<std::uint8_t>(40 * x + 1));
      image.rgba.push_back(static_cast<std::uint8_t>(70 * y + 2));
      image.rgba.push_back(static_cast<std::uint8_t>(x * y + 3));
      image.rgba.push_back((x + y) % 2 == 0 ? 255 : 128);
    }
  }
  return image;
}
