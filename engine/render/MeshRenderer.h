#pragma once

#include <memory>

#include "engine/render/MeshData.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a mesh: one of the built-in shapes (shared geometry) or a custom MeshData.
class MeshRenderer : public Renderer {
 public:
  explicit MeshRenderer(MeshKind kind = MeshKind::Box);

  // Custom when a custom mesh was set.
  MeshKind meshKind() const { return kind_; }
  // A built-in shape; Custom is refused with a log line (give the mesh itself instead).
  void setMesh(MeshKind kind);
  // A custom mesh; null is refused with a log line.
  void setMesh(std::shared_ptr<const MeshData> mesh);
  const MeshData& mesh() const { return *mesh_; }
  const std::shared_ptr<const MeshData>& meshPtr() const { return mesh_; }

  Bounds localBounds() const override { return mesh_->bounds; }

 private:
  MeshKind kind_;
  std::shared_ptr<const MeshData> mesh_;
};

}  // namespace engine
