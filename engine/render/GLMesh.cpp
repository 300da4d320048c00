/*
 * Checks a mesh, interleaves its arrays into one vertex buffer and records the attribute layout in
 * a vertex array that instanced draws then reuse. upload() fixes the per-vertex attributes and the
 * index buffer, while drawInstanced() points the per-instance ones at a range of the caller's
 * buffer. A refused mesh leaves the earlier contents in place, because destroy() runs after the
 * checks.
 */
#include "engine/render/GLMesh.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/MeshData.h"

namespace engine {
namespace {

// Three plain float vectors in a row; the strides and offsets in upload() are taken from this
// layout.
struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

}  // namespace

GLMesh::~GLMesh() {
  destroy();
}

void GLMesh::destroy() {
  // Without a context the names are just forgotten, so a second call finds nothing to delete.
  if (GLContext::current()) {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  }
  vao_ = vertexBuffer_ = indexBuffer_ = 0;
  indexCount_ = 0;
}

bool GLMesh::upload(const MeshData& mesh) {
  const std::size_t n = mesh.positions.size();
  if (mesh.indices.empty() || n == 0 || mesh.normals.size() != n || mesh.uvs.size() != n ||
      mesh.indices.size() % 3 != 0) {
    Log::error("GLMesh: refused a mesh of " + std::to_string(n) + " vertices and " +
               std::to_string(mesh.indices.size()) +
               " indices (arrays must match, three indices a triangle)");
    return false;
  }
  // An index equal to n is already too large; unchecked it would make the GPU read beyond the
  // vertex buffer.
  for (std::uint32_t i : mesh.indices) {
    if (i >= n) {
      Log::error("GLMesh: refused a mesh whose index " + std::to_string(i) + " lies past its " +
                 std::to_string(n) + " vertices");
      return false;
    }
  }
  std::vector<Vertex> vertices(n);
  for (std::size_t i = 0; i < n; ++i) vertices[i] = {mesh.positions[i], mesh.normals[i], mesh.uvs[i]};

  destroy();
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  // Attributes 3 to 9 advance once per instance. Their pointers are left to drawInstanced(), since
  // the instance buffer is not known here.
  for (int a = kModel; a <= kSeeThrough; ++a) {
    glEnableVertexAttribArray(static_cast<GLuint>(a));
    glVertexAttribDivisor(static_cast<GLuint>(a), 1);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  // The vertex array remembers the index buffer binding, so it is released before other code can
  // bind another one into it.
  glBindVertexArray(0);
  indexCount_ = static_cast<int>(mesh.indices.size());
  return true;
}

void GLMesh::drawInstanced(unsigned instanceBuffer, std::size_t first, int count) const {
  if (!vao_ || count <= 0) return;
  glBindVertexArray(vao_);
  // OpenGL 3.3 has no base instance: the instance attributes are re-pointed at the batch instead.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // Byte offset of the batch: first = 3 starts at 3 * 112 = 336.
  const std::size_t base = first * sizeof(GLInstance);
  for (int column = 0; column < 4; ++column)
    glVertexAttribPointer(static_cast<GLuint>(kModel + column), 4, GL_FLOAT, GL_FALSE, sizeof(GLInstance),
                          reinterpret_cast<const void*>(base + offsetof(GLInstance, model) +
                                                        sizeof(Vec4) * static_cast<std::size_t>(column)));
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(GLInstance),
                        reinterpret_cast<const void*>(base + offsetof(GLInstance, color)));
  glVertexAttribPointer(kUvTransform, 4, GL_FLOAT, GL_FALSE, sizeof(GLInstance),
                        reinterpret_cast<const void*>(base + offsetof(GLInstance, uvTransform)));
  glVertexAttribPointer(kSeeThrough, 4, GL_FLOAT, GL_FALSE, sizeof(GLInstance),
                        reinterpret_cast<const void*>(base + offsetof(GLInstance, seeThrough)));
  // Null is an offset of 0 into the index buffer held by the vertex array.
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace engine
