/*
 * Gathers UI polygons into one triangle list, cut into batches that each share a scissor, at most
 * one sprite texture and at most one glyph atlas. Quads go through addFan, which asks batchFor for
 * a batch and then appends the vertices. Only the last batch is ever extended, which keeps the
 * order of submission. Each vertex carries its mode, so one batch can mix all three.
 */
#include "engine/render/UIBatcher.h"

namespace engine {

void UIBatcher::clear() {
  vertices_.clear();
  batches_.clear();
  scissor_ = {};
}

std::uint32_t UIBatcher::pack(const Color& c) {
  return static_cast<std::uint32_t>(Color::toByte(c.r)) |
         (static_cast<std::uint32_t>(Color::toByte(c.g)) << 8) |
         (static_cast<std::uint32_t>(Color::toByte(c.b)) << 16) |
         (static_cast<std::uint32_t>(Color::toByte(c.a)) << 24);
}

UIBatcher::Batch& UIBatcher::batchFor(Mode mode, unsigned texture) {
  if (!batches_.empty()) {
    Batch& b = batches_.back();
    if (b.scissor == scissor_) {
      if (mode == Solid) return b;
      // A slot of 0 is still free. Sprite 5 followed by glyphs from atlas 9 share a batch; sprite
      // 6 after them opens a new one.
      unsigned& slot = mode == Sprite ? b.sprite : b.atlas;
      if (slot == 0 || slot == texture) {
        slot = texture;
        return b;
      }
    }
  }
  Batch b;
  b.scissor = scissor_;
  b.first = vertices_.size();
  if (mode == Sprite) b.sprite = texture;
  if (mode == Glyph) b.atlas = texture;
  batches_.push_back(b);
  return batches_.back();
}

void UIBatcher::addFan(Mode mode, unsigned texture, const Vec4* positions, const Vec2* uvs, std::size_t n,
                       const Color& color) {
  if (n < 3) return;
  Batch& b = batchFor(mode, texture);
  const std::uint32_t packed = pack(color);
  const float m = static_cast<float>(mode);
  auto push = [&](std::size_t i) { vertices_.push_back({positions[i], uvs[i], packed, m}); };
  // Triangles fan out from point 0: a quad gives 0 1 2 and 0 2 3, the 6 vertices counted below.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    push(0);
    push(i);
    push(i + 1);
  }
  b.count += (n - 2) * 3;
}

void UIBatcher::addQuad(Mode mode, unsigned texture, const Vec4 (&positions)[4], const Vec2 (&uvs)[4],
                        const Color& color) {
  addFan(mode, texture, positions, uvs, 4, color);
}

}  // namespace engine
