#pragma once

#include <memory>

#include "content/PropShape.h"
#include "engine/render/MeshData.h"

namespace content {

// Shared geometry of the shapes (see PropShape).
class PropMeshes {
 public:
  // One shared copy per shape, built on first use.
  static std::shared_ptr<const engine::MeshData> get(PropShape shape);
  // Builds the shape's geometry (tests check its bounds and winding).
  static engine::MeshData build(PropShape shape);
  // Appends `shape` moved into the box whose bottom centre is `bottom` and whose extent is `size`.
  static void append(engine::MeshData& into, PropShape shape, const engine::Vec3& bottom,
                     const engine::Vec3& size);
};

}  // namespace content
