#pragma once

#include <cstddef>

#include "engine/math/Types.h"

namespace engine {

struct MeshData;

// One instance of an instanced draw: its model matrix, its colour (the material colour), the
// texture transform (xy scale, zw offset) and the see-through share of its pixels (x; yzw unused).
// Laid out as the vertex attributes GLMesh binds.
struct GLInstance {
  Mat4 model{1.0f};
  Vec4 color{1.0f};
  Vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};
  Vec4 seeThrough{0.0f};
};
static_assert(sizeof(GLInstance) == 112, "GLInstance is read by the GPU as 28 packed floats");

// A MeshData on the GPU: a vertex array with positions (attribute 0), normals (1) and uvs (2), an
// index buffer, and the per-instance attributes of GLInstance (model matrix 3..6, colour 7, uv
// transform 8, see-through 9), read from whichever instance buffer a draw names.
class GLMesh {
 public:
  static constexpr int kPosition = 0, kNormal = 1, kUv = 2, kModel = 3, kColor = 7, kUvTransform = 8,
                       kSeeThrough = 9;

  GLMesh() = default;
  ~GLMesh();
  GLMesh(const GLMesh&) = delete;
  GLMesh& operator=(const GLMesh&) = delete;

  // False (and a log line) for a mesh without triangles or with mismatched arrays.
  bool upload(const MeshData& mesh);
  // Draws `count` instances read from the buffer object `instanceBuffer`, from instance `first` on.
  void drawInstanced(unsigned instanceBuffer, std::size_t first, int count) const;
  void destroy();

  bool valid() const { return vao_ != 0; }
  int indexCount() const { return indexCount_; }
  int triangleCount() const { return indexCount_ / 3; }

 private:
  unsigned vao_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  int indexCount_ = 0;
};

}  // namespace engine
