/*
 * Deforms a mesh on the CPU. setSharedMesh stores the undeformed mesh, setBones ties its vertices
 * to bones and records the bind pose, and skin writes the moved vertices into a fresh copy that it
 * passes to setMesh. The mesh has to be set before the bones, because a binding is checked against
 * its vertex count. Each build stores the transform versions it used, and skin does nothing while
 * they still match.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Log.h"

namespace engine {

SkinnedMeshRenderer::SkinnedMeshRenderer() : MeshRenderer(MeshKind::Box) {}

void SkinnedMeshRenderer::setSharedMesh(std::shared_ptr<const MeshData> mesh) {
  if (!mesh) {
    Log::warning("SkinnedMeshRenderer: null mesh refused");
    return;
  }
  bindMesh_ = std::move(mesh);
  // The old binding indexes the old vertices, so it goes. Without bones skin returns early, and
  // the new mesh is drawn undeformed until setBones is called.
  bones_.clear();
  bindPoses_.clear();
  vertexBones_.assign(bindMesh_->vertexCount(), -1);
  seenVersions_.clear();
  setMesh(bindMesh_);
}

bool SkinnedMeshRenderer::setBones(std::vector<GameObject*> bones, std::vector<int> vertexBones) {
  if (!bindMesh_ || vertexBones.size() != bindMesh_->vertexCount()) {
    Log::warning("SkinnedMeshRenderer: bone binding does not match the mesh's vertices; keeping the old one");
    return false;
  }
  // Every index is checked before any member changes, so a refusal leaves the old binding whole.
  // With 3 bones, -1 to 2 pass and 3 is refused.
  for (int b : vertexBones) {
    if (b < -1 || b >= static_cast<int>(bones.size()) || (b >= 0 && !bones[static_cast<std::size_t>(b)])) {
      Log::warning("SkinnedMeshRenderer: vertex bound to a missing bone; keeping the old binding");
      return false;
    }
  }
  const Mat4 own = transform()->localToWorldMatrix();
  bones_.clear();
  bindPoses_.clear();
  for (GameObject* bone : bones) {
    bones_.emplace_back(bone);
    // While nothing has moved since binding, this cancels against the product in skin and gives
    // the identity.
    bindPoses_.push_back(bone->transform()->worldToLocalMatrix() * own);
  }
  vertexBones_ = std::move(vertexBones);
  // An empty list never has bones + 1 entries, so posesChanged reports true and the new binding is
  // built even if no transform moved.
  seenVersions_.clear();
  skin();
  return true;
}

bool SkinnedMeshRenderer::posesChanged() const {
  if (seenVersions_.size() != bones_.size() + 1) return true;
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    const GameObject* bone = bones_[i].get();
    if (!bone || bone->transform()->version() != seenVersions_[i]) return true;
  }
  return transform()->version() != seenVersions_.back();
}

void SkinnedMeshRenderer::skin() {
  if (!bindMesh_ || bones_.empty() || !posesChanged()) return;
  const Mat4 toLocal = transform()->worldToLocalMatrix();
  std::vector<Mat4> pose(bones_.size());
  seenVersions_.assign(bones_.size() + 1, 0);
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    // A destroyed bone leaves its vertices where the bind pose put them.
    const GameObject* bone = bones_[i].get();
    pose[i] = bone ? toLocal * bone->transform()->localToWorldMatrix() * bindPoses_[i] : Mat4(1.0f);
    seenVersions_[i] = bone ? bone->transform()->version() : 0;
  }
  seenVersions_.back() = transform()->version();

  // Starts from the bind mesh and not from the last result, so rounding errors do not pile up from
  // build to build.
  auto out = std::make_shared<MeshData>(*bindMesh_);
  for (std::size_t v = 0; v < out->positions.size(); ++v) {
    const int b = vertexBones_[v];
    if (b < 0) continue;
    const Mat4& m = pose[static_cast<std::size_t>(b)];
    out->positions[v] = Vec3(m * Vec4(bindMesh_->positions[v], 1.0f));
    if (v < out->normals.size()) {
      // A w of 0 keeps the translation out of the normal. Scale can change its length, hence the
      // division; one shrunk to almost nothing falls back to the bind normal.
      const Vec3 n = Vec3(m * Vec4(bindMesh_->normals[v], 0.0f));
      const float len = glm::length(n);
      out->normals[v] = len > 1e-8f ? n / len : bindMesh_->normals[v];
    }
  }
  out->recalculateBounds();
  setMesh(std::shared_ptr<const MeshData>(std::move(out)));
  ++skinCount_;
}

void SkinnedMeshRenderer::lateUpdate() {
  skin();
}

}  // namespace engine
