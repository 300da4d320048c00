#pragma once

#include <memory>
#include <string>

#include "engine/math/Types.h"

namespace engine {

// How a surface is drawn: a colour (multiplied with the texture, if any), a texture by resource name,
// lit by the scene's lights or flat, opaque or alpha-blended. Renderers share materials through
// shared_ptr; Renderer::material() gives a renderer its own copy before it is changed.
struct Material {
  std::string name = "Default";
  Color color = Color::white;
  std::string texture;  // empty: no texture
  Vec2 textureScale{1.0f, 1.0f};
  Vec2 textureOffset{0.0f, 0.0f};
  bool lit = true;
  bool transparent = false;

  static std::shared_ptr<Material> create(std::string name, const Color& color, bool lit = true);
  // The white, lit material of renderers that were given none. Shared and never null.
  static const std::shared_ptr<Material>& defaultMaterial();
};

}  // namespace engine
