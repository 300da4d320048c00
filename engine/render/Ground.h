#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {

class GroundRegistry;

// The floor of a scene: a flat slab whose top surface lies at its object's world height (content puts
// it at y = 0), centred on the object's x, z, axis-aligned (the object's rotation and scale are not
// used), `size` across in x and z and `thickness` deep. The top hides everything below it except
// where a GroundOpening cuts it. Drawn lit, receiving the directional light's shadow, with an optional
// tiling texture laid in world space (uv = x, z times textureScale).
class Ground : public Component {
 public:
  Ground();
  ~Ground() override;

  const Vec2& size() const { return size_; }
  // Both sides must be above 0; other values are refused with a log line.
  void setSize(const Vec2& size);
  float thickness() const { return thickness_; }
  void setThickness(float t);
  const Color& color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }
  const std::string& texture() const { return texture_; }
  // A name in the TextureLibrary; empty for none.
  void setTexture(std::string name) { texture_ = std::move(name); }
  const Vec2& textureScale() const { return textureScale_; }
  void setTextureScale(const Vec2& s) { textureScale_ = s; }
  bool receiveShadows() const { return receiveShadows_; }
  void setReceiveShadows(bool on) { receiveShadows_ = on; }

  // World height of the top surface.
  float top() const;
  // Whether the world point (x, z) lies within the slab's rectangle.
  bool covers(const Vec2& xz) const;

 private:
  GroundRegistry* registry_ = nullptr;
  Vec2 size_{200.0f, 200.0f};
  float thickness_ = 1.0f;
  Color color_{0.56f, 0.60f, 0.62f, 1.0f};
  std::string texture_;
  Vec2 textureScale_{0.25f, 0.25f};
  bool receiveShadows_ = true;
};

}  // namespace engine
