/*
 * Generates simple RGBA pictures and keeps a registry of pictures by name. A picture is stored
 * either with its pixels or with only its size and a painter in pending_, which the first find
 * runs to fill the pixels in. A name in pending_ also has an entry in images_, so code that
 * replaces or removes a texture must update both maps. Versions come from one counter shared by
 * all names, so a replacement gets a number no earlier registration in this library had.
 */
#include "engine/render/TextureLibrary.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/PngFile.h"

namespace engine {

TextureImage TextureImage::softCircle(int size) {
  size = std::clamp(size, 4, 1024);
  TextureImage img;
  img.width = img.height = size;
  img.repeat = false;
  const auto side = static_cast<std::size_t>(size);
  img.rgba.resize(side * side * 4);
  const float half = static_cast<float>(size) * 0.5f;
  for (std::size_t y = 0; y < side; ++y) {
    for (std::size_t x = 0; x < side; ++x) {
      // The half texel samples at texel centres, which keeps the picture symmetric: at size 64, x
      // = 0 gives -0.984 and x = 63 gives +0.984.
      float dx = (static_cast<float>(x) + 0.5f - half) / half;
      float dy = (static_cast<float>(y) + 0.5f - half) / half;
      float d = std::sqrt(dx * dx + dy * dy);
      // A smooth bump: full at the centre, zero just inside the rim, no hard edge anywhere.
      float t = std::clamp(1.0f - d / 0.94f, 0.0f, 1.0f);
      // The cubic has zero slope at both ends, so neither the centre nor the rim shows a crease.
      // Halfway, t = 0.5 gives a = 0.5 and an alpha byte of 128.
      float a = t * t * (3.0f - 2.0f * t);
      std::uint8_t* p = &img.rgba[(y * side + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
    }
  }
  return img;
}

TextureImage TextureImage::disc(int size, float ringThickness) {
  size = std::clamp(size, 4, 1024);
  TextureImage img;
  img.width = img.height = size;
  img.repeat = false;
  img.rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 255);
  // The rim sits one pixel inside the picture, so its soft edge is not cut off at the sides. At
  // size 64 the outer radius is 31: alpha is full at distance 30.5, half at 31 and zero at 31.5.
  const float c = 0.5f * static_cast<float>(size), outer = c - 1.0f;
  const float fill = ringThickness > 0.0f ? 1.0f : 0.85f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c);
      float a = std::clamp(outer - d + 0.5f, 0.0f, 1.0f);
      // The inner rim is the same ramp turned round, and the smaller of the two wins. With size 64
      // and thickness 4 it is centred on distance 27, so alpha is zero from 26.5 inwards.
      if (ringThickness > 0.0f) a = std::min(a, std::clamp(d - (outer - ringThickness) + 0.5f, 0.0f, 1.0f));
      const std::size_t i =
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
      img.rgba[i + 3] = static_cast<std::uint8_t>(a * fill * 255.0f);
    }
  return img;
}

void TextureLibrary::addDisc(const std::string& name, int size, float ringThickness) {
  // The first registration wins, even if this call asks for another size or thickness.
  if (contains(name)) return;
  TextureImage img = TextureImage::disc(size, ringThickness);
  // add takes the flags as arguments and not from the image, so clamping has to be passed again
  // here.
  add(name, img.width, img.height, std::move(img.rgba), false, true);
}

TextureImage TextureImage::reduced(int divisor) const {
  TextureImage out = *this;
  // A divisor of 1 or less, or an empty picture, gives a plain copy.
  if (divisor <= 1 || width <= 0 || height <= 0) return out;
  out.width = std::max(1, width / divisor);
  out.height = std::max(1, height / divisor);
  out.rgba.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
  // Blocks are cut in proportion, so they meet without gaps or overlaps: 11 rows with divisor 3
  // become 3 rows that cover 3, 4 and 4 source rows. The result is never larger than the source,
  // so each block holds at least one texel and n below is not zero.
  for (int y = 0; y < out.height; ++y) {
    // The block of source texels this texel covers; the last row and column take any remainder.
    const int y0 = y * height / out.height, y1 = (y + 1) * height / out.height;
    for (int x = 0; x < out.width; ++x) {
      const int x0 = x * width / out.width, x1 = (x + 1) * width / out.width;
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (std::size_t c = 0; c < 4; ++c)
            sum[c] += rgba[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(sx)) *
                               4 +
                           c];
      const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      // Adding n / 2 rounds to nearest where integer division would cut off: a sum of 10 over 4
      // texels gives 3, not 2.
      for (std::size_t c = 0; c < 4; ++c)
        out.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                  static_cast<std::size_t>(x)) *
                     4 +
                 c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

bool TextureLibrary::add(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba,
                         bool repeat, bool smooth) {
  if (name.empty()) {
    Log::error("TextureLibrary: refused a texture without a name");
    return false;
  }
  if (!sizeFits(name, width, height, rgba.size())) return false;
  // A painter left over from addPainted would otherwise run at the next find and overwrite these
  // pixels.
  pending_.erase(name);
  TextureImage& img = images_[name];
  img.width = width;
  img.height = height;
  img.rgba = std::move(rgba);
  img.repeat = repeat;
  img.smooth = smooth;
  img.version = nextVersion_++;
  return true;
}

// Shared check of add, addPainted and find: each side must be 1 to 16384 and the byte count exact,
// so 2 x 3 needs 24 bytes.
bool TextureLibrary::sizeFits(const std::string& name, int width, int height, std::size_t bytes) {
  if (width > 0 && height > 0 && width <= 16384 && height <= 16384 &&
      bytes == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    return true;
  Log::error("TextureLibrary: refused texture '" + name + "': " + std::to_string(width) + " x " +
             std::to_string(height) + " needs " +
             std::to_string(static_cast<long long>(std::max(width, 0)) * std::max(height, 0) * 4) +
             " bytes of RGBA, got " + std::to_string(bytes));
  return false;
}

bool TextureLibrary::addPainted(const std::string& name, int width, int height,
                                std::function<std::vector<std::uint8_t>()> paint, bool repeat, bool smooth) {
  if (name.empty() || !paint) {
    Log::error("TextureLibrary: refused a painted texture without a name or a painter");
    return false;
  }
  // There are no pixels to count yet, so the expected count is passed and only the side limits can
  // fail. Negative sides become 0 before the unsigned conversion, which would turn them into huge
  // numbers.
  const std::size_t bytes =
      static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4u;
  if (!sizeFits(name, width, height, bytes)) return false;
  TextureImage& img = images_[name];
  img.width = width;
  img.height = height;
  img.rgba.clear();
  img.repeat = repeat;
  img.smooth = smooth;
  // The version is set at registration; find leaves it alone when it fills in the pixels.
  img.version = nextVersion_++;
  pending_[name] = std::move(paint);
  return true;
}

bool TextureLibrary::load(const std::string& name, const std::string& path, bool repeat, bool smooth) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  if (!readImageFile(path, w, h, rgba)) {
    Log::error("TextureLibrary: could not read texture '" + name + "' from " + path);
    return false;
  }
  return add(name, w, h, std::move(rgba), repeat, smooth);
}

bool TextureLibrary::remove(const std::string& name) {
  pending_.erase(name);
  return images_.erase(name) != 0;
}

bool TextureLibrary::sizeOf(const std::string& name, int& width, int& height) const {
  auto it = images_.find(name);
  if (it == images_.end()) return false;
  width = it->second.width;
  height = it->second.height;
  return true;
}

const TextureImage* TextureLibrary::find(const std::string& name) const {
  auto it = images_.find(name);
  if (it == images_.end()) return nullptr;
  if (auto p = pending_.find(name); p != pending_.end()) {
    // Taken out first: a painter that looks itself up must not paint again.
    auto paint = std::move(p->second);
    pending_.erase(p);
    std::vector<std::uint8_t> rgba = paint();
    TextureImage& img = it->second;
    // After a wrong count the name is gone from both maps, so later look-ups return null without
    // painting again.
    if (!sizeFits(name, img.width, img.height, rgba.size())) {
      images_.erase(it);
      return nullptr;
    }
    img.rgba = std::move(rgba);
  }
  // The pointer survives the adding of other names, since unordered_map does not move its
  // elements, but not the removal of this one.
  return &it->second;
}

std::vector<std::string> TextureLibrary::names() const {
  std::vector<std::string> out;
  out.reserve(images_.size());
  for (const auto& [name, img] : images_) out.push_back(name);
  // The map's order is unspecified; sorting makes the list the same for the same set of names.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace engine
