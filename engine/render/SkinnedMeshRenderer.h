#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// A mesh whose vertices follow bones: each vertex is bound to one bone object (rigid skinning) or,
// with bone index -1, to the renderer's own object. The bind pose is taken when the bones are set;
// after that, whenever a bone or the renderer moves, the late update rebuilds the drawn mesh on the
// CPU from the bind-pose mesh, so the renderer draws it like any other MeshRenderer (and culls it
// by the deformed box). A disabled renderer (switched off by culling) gets no late update, so it
// costs nothing off screen and catches up on its first late update back on.
class SkinnedMeshRenderer : public MeshRenderer {
 public:
  SkinnedMeshRenderer();

  // The bind-pose mesh in this object's space; null is refused with a log line.
  void setSharedMesh(std::shared_ptr<const MeshData> mesh);
  const std::shared_ptr<const MeshData>& sharedMesh() const { return bindMesh_; }
  // vertexBones[i] indexes bones for vertex i (-1: the renderer's own object). Sizes that do not match
  // the mesh, or indices out of range, are refused with a log line and keep the previous binding.
  bool setBones(std::vector<GameObject*> bones, std::vector<int> vertexBones);
  std::size_t boneCount() const { return bones_.size(); }

  // Rebuilds the drawn mesh now if a bone or the renderer moved since the last build.
  void skin();
  std::uint64_t skinCount() const { return skinCount_; }

  void lateUpdate() override;

 private:
  bool posesChanged() const;

  std::shared_ptr<const MeshData> bindMesh_;
  std::vector<Handle<GameObject>> bones_;
  std::vector<Mat4> bindPoses_;  // renderer space at binding -> bone space
  std::vector<int> vertexBones_;
  std::vector<std::uint32_t> seenVersions_;  // bones first, the renderer last
  std::uint64_t skinCount_ = 0;
};

}  // namespace engine
