/*
 * Checks the image decoder against pictures encoded in memory, so the right pixels are known
 * without image files on disk. The round trips compare what was encoded with what comes back, and
 * the remaining tests expect an empty result for damaged input or for a picture over the pixel
 * limit.
 */
#include "engine/net/Image.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/net/ImageEncoder.h"

namespace {

using engine::Image;

TEST(Image, DecodesPngWithExactPixels) {
  const Image original = ImageEncoder::sample(5, 3);
  const auto decoded = Image::decode(ImageEncoder::png(original));
  // Stops the test here on failure, since the lines below dereference the optional.
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->width, 5);
  EXPECT_EQ(decoded->height, 3);
  // Alpha is compared too, so the translucent pixels must come back with their colours unchanged.
  EXPECT_EQ(decoded->rgba, original.rgba);
}

TEST(Image, DecodesBmpTopRowFirst) {
  // BMP stores rows bottom-up; the decoded image must still start with the top row.
  const Image original = ImageEncoder::sample(4, 2);
  const auto decoded = Image::decode(ImageEncoder::bmp(original));
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->rgba, original.rgba);
}

TEST(Image, RefusesNonImagesAndDamagedFiles) {
  // The source of two damaged cases: its first 8 bytes are the PNG signature with no header after
  // it, and its first half has a header but no proper end.
  const std::vector<std::uint8_t> png = ImageEncoder::png(ImageEncoder::sample(8, 8));
  const std::string html = "<html><body>not found</body></html>";
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"text", std::vector<std::uint8_t>(html.begin(), html.end())},
      {"signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
      {"cut in the pixel data", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2)},
  };
  for (const auto& c : cases) EXPECT_FALSE(Image::decode(c.bytes).has_value()) << c.name;
}

TEST(Image, RefusesCanvasBeyondPixelCap) {
  const std::vector<std::uint8_t> png = ImageEncoder::png(ImageEncoder::sample(6, 5));
  // The picture has 6 * 5 = 30 pixels and the limit is inclusive: 29 refuses it, 30 lets it
  // through.
  EXPECT_FALSE(Image::decode(png, 29).has_value());
  EXPECT_TRUE(Image::decode(png, 30).has_value());
}

}  // namespace
