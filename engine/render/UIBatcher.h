#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Types.h"

namespace engine {

// One corner of a UI triangle, ready for the GPU: clip-space position (so overlay and world-space
// geometry share one buffer and one program), texture coordinates, an 8-bit colour and how the
// fragment is coloured (UIBatcher::Mode).
struct UIVertex {
  Vec4 position{0.0f};
  Vec2 uv{0.0f};
  std::uint32_t color = 0;  // RGBA, red in the lowest byte
  float mode = 0.0f;
};

// A scissor rectangle in framebuffer pixels (origin bottom left); disabled means the whole target.
struct UIScissor {
  bool enabled = false;
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const UIScissor&) const = default;
};

// Collects the frame's UI triangles into as few draws as possible. Every vertex says itself whether it
// is a plain colour, a sprite texel or glyph coverage, and the program samples the sprite and the glyph
// atlas from two units at once, so a batch only ends when a different sprite or atlas is needed than
// the one the batch already uses, or when the scissor changes. Plain colours never end a batch.
class UIBatcher {
 public:
  enum Mode : int { Solid = 0, Sprite = 1, Glyph = 2 };

  struct Batch {
    unsigned sprite = 0;  // texture on unit 0, 0 while no vertex of the batch samples one
    unsigned atlas = 0;   // texture on unit 1, 0 while no vertex of the batch samples one
    UIScissor scissor;
    std::size_t first = 0;  // first vertex
    std::size_t count = 0;  // vertices (a multiple of 3)
  };

  void clear();
  // Applies to the triangles added from now on.
  void setScissor(const UIScissor& s) { scissor_ = s; }
  const UIScissor& scissor() const { return scissor_; }

  // A convex polygon as a triangle fan (the first point is shared); fewer than 3 points add nothing.
  // `texture` is the sprite (Sprite) or the atlas (Glyph) sampled; ignored for Solid.
  void addFan(Mode mode, unsigned texture, const Vec4* positions, const Vec2* uvs, std::size_t n,
              const Color& color);
  // A quad of corners in order around its edge: the common case, two triangles.
  void addQuad(Mode mode, unsigned texture, const Vec4 (&positions)[4], const Vec2 (&uvs)[4],
               const Color& color);

  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<Batch>& batches() const { return batches_; }
  std::size_t triangles() const { return vertices_.size() / 3; }

  static std::uint32_t pack(const Color& c);

 private:
  Batch& batchFor(Mode mode, unsigned texture);

  std::vector<UIVertex> vertices_;
  std::vector<Batch> batches_;
  UIScissor scissor_;
};

}  // namespace engine
