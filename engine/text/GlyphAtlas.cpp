/*
 * Packs bitmaps into one square byte array, row by row on shelves. Callers reserve a slot with
 * allocate, then pass it to write. Single slots are not released: clear drops them all at once,
 * and slots handed out earlier must then be forgotten.
 */
#include "engine/text/GlyphAtlas.h"

#include <cstring>

namespace engine {

GlyphAtlas::GlyphAtlas(int size, int padding)
    : size_(size),
      padding_(padding),
      pixels_(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0) {}

std::optional<GlyphAtlas::Slot> GlyphAtlas::allocate(int w, int h) {
  if (w <= 0 || h <= 0) return Slot{0, 0, 0, 0};
  // Padding goes on the right and bottom only: a 10 x 12 glyph with padding 1 takes 11 x 13, but
  // its slot stays 10 x 12.
  const int pw = w + padding_, ph = h + padding_;
  if (pw > size_ || ph > size_) return std::nullopt;
  // Best shelf: the lowest one that fits, so short glyphs do not waste tall rows.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_)
    if (ph <= s.height && s.x + pw <= size_ && (!best || s.height < best->height)) best = &s;
  if (!best) {
    // New shelves stack directly below the last one, and their height never changes afterwards.
    int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    if (top + ph > size_) return std::nullopt;
    shelves_.push_back({top, ph, 0});
    best = &shelves_.back();
  }
  Slot slot{best->x, best->y, w, h};
  best->x += pw;
  used_ += static_cast<long>(pw) * ph;
  return slot;
}

void GlyphAtlas::write(const Slot& slot, const std::uint8_t* src, int pitch) {
  const auto side = static_cast<std::size_t>(size_), x = static_cast<std::size_t>(slot.x);
  for (int row = 0; row < slot.h; ++row) {
    const auto y = static_cast<std::size_t>(slot.y + row);
    std::memcpy(&pixels_[y * side + x], src + row * pitch, static_cast<std::size_t>(slot.w));
  }
  ++version_;
}

void GlyphAtlas::clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  shelves_.clear();
  used_ = 0;
  ++version_;
}

float GlyphAtlas::fill() const {
  return static_cast<float>(used_) / (static_cast<float>(size_) * static_cast<float>(size_));
}

}  // namespace engine
