/*
 * Keeps the kind and the mesh pointer in step. The constructor starts from the box, so even a
 * refused Custom leaves a mesh to dereference. Accepted changes call invalidateBounds because
 * localBounds reads the mesh; refused ones return before touching anything.
 */
#include "engine/render/MeshRenderer.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

MeshRenderer::MeshRenderer(MeshKind kind) : kind_(MeshKind::Box), mesh_(MeshData::builtin(MeshKind::Box)) {
  if (kind != MeshKind::Box) setMesh(kind);
}

void MeshRenderer::setMesh(MeshKind kind) {
  if (kind == MeshKind::Custom) {
    Log::warning("MeshRenderer: a custom mesh needs its geometry; keeping " +
                 std::string(meshKindName(kind_)));
    return;
  }
  kind_ = kind;
  mesh_ = MeshData::builtin(kind);
  invalidateBounds();
}

void MeshRenderer::setMesh(std::shared_ptr<const MeshData> mesh) {
  if (!mesh) {
    Log::warning("MeshRenderer: null mesh refused; keeping " + std::string(meshKindName(kind_)));
    return;
  }
  kind_ = MeshKind::Custom;
  mesh_ = std::move(mesh);
  invalidateBounds();
}

}  // namespace engine
