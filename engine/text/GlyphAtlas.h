#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// A square single-channel texture filled on demand with glyph bitmaps, packed in shelves (rows of
// the tallest glyph so far). The renderer uploads the pixels whenever `version()` changed.
class GlyphAtlas {
 public:
  struct Slot {
    int x = 0, y = 0, w = 0, h = 0;
  };

  explicit GlyphAtlas(int size = 1024, int padding = 1);

  // Reserves a w x h area; nullopt when the atlas is full (the caller clears and refills it).
  std::optional<Slot> allocate(int w, int h);
  // Copies a bitmap (rows of `pitch` bytes) into a slot.
  void write(const Slot& slot, const std::uint8_t* pixels, int pitch);
  void clear();

  int size() const { return size_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::uint32_t version() const { return version_; }
  // Fraction of the area handed out, for reports.
  float fill() const;

 private:
  struct Shelf {
    int y, height, x;
  };
  int size_;
  int padding_;
  std::vector<std::uint8_t> pixels_;
  std::vector<Shelf> shelves_;
  long used_ = 0;
  std::uint32_t version_ = 1;
};

}  // namespace engine
