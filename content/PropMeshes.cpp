/*
 * Supplies the triangle meshes for the PropShape values, each fitted to the unit box that stands
 * on y = 0. Most are engine primitives pushed through a matrix, while the gable is assembled face
 * by face. Finished meshes stay in a static table, and appending reads that table to copy a
 * placed, stretched shape into a larger mesh.
 */
#include "content/PropMeshes.h"

#include <array>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace content {
namespace {

using engine::MeshData;
using engine::Vec2;
using engine::Vec3;

// Moves a built-in shape through an affine map; normals follow by the inverse transpose. Only maps of
// positive determinant are used, so the winding stays a front-face winding.
MeshData transformed(MeshData m, const glm::mat4& to) {
  const glm::mat3 normalMap = glm::inverseTranspose(glm::mat3(to));
  for (Vec3& p : m.positions) p = Vec3(to * glm::vec4(p, 1.0f));
  for (Vec3& n : m.normals) n = glm::normalize(normalMap * n);
  m.recalculateBounds();
  return m;
}

// A flat polygon facing `normal`; the corners are reordered if needed so that they wind as front
// faces do (see MeshData: cross(b - a, c - a) points against the normal).
void addFlat(MeshData& m, std::initializer_list<Vec3> corners, const Vec3& normal) {
  auto base = static_cast<std::uint32_t>(m.positions.size());
  for (const Vec3& p : corners) {
    m.positions.push_back(p);
    m.normals.push_back(normal);
    m.uvs.push_back(Vec2(p.x + 0.5f, p.y));
  }
  auto count = static_cast<std::uint32_t>(corners.size());
  for (std::uint32_t i = 1; i + 1 < count; ++i) {
    // Fans out from the first corner, so a quad gives 0,1,2 and 0,2,3; this holds only for convex
    // polygons with corners listed in order around the edge. Each triangle is flipped on its own
    // when its cross product points along the normal.
    std::uint32_t a = base, b = base + i, c = base + i + 1;
    Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (glm::dot(face, normal) > 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
  }
}

MeshData gable() {
  MeshData m;
  const float h = 0.5f;
  const Vec3 l0(-h, 0, -h), l1(-h, 0, h), lt(-h, 1, 0);
  const Vec3 r0(h, 0, -h), r1(h, 0, h), rt(h, 1, 0);
  addFlat(m, {l0, l1, lt}, Vec3(-1, 0, 0));
  addFlat(m, {r0, r1, rt}, Vec3(1, 0, 0));
  // The slope climbs 1 over a run of 0.5, direction (0, 1, 0.5), and its dot product with (0, 0.5,
  // -1) is 0.5 - 0.5 = 0.
  addFlat(m, {l0, r0, rt, lt}, glm::normalize(Vec3(0, 0.5f, -1)));
  addFlat(m, {l1, r1, rt, lt}, glm::normalize(Vec3(0, 0.5f, 1)));
  addFlat(m, {l0, r0, r1, l1}, Vec3(0, -1, 0));
  m.recalculateBounds();
  return m;
}

}  // namespace

MeshData PropMeshes::build(PropShape shape) {
  const glm::mat4 up = glm::translate(glm::mat4(1.0f), Vec3(0, 0.5f, 0));
  switch (shape) {
    case PropShape::Box:
      return transformed(MeshData::box(), up);
    case PropShape::Cylinder:
      // Matrices apply right to left: y is halved about the centre first, then the result is
      // lifted by 0.5. The lying cylinders turn between those two steps.
      return transformed(MeshData::cylinder(16), glm::scale(up, Vec3(1, 0.5f, 1)));
    case PropShape::CylinderX:
      return transformed(MeshData::cylinder(16),
                         glm::scale(glm::rotate(up, glm::radians(90.0f), Vec3(0, 0, 1)), Vec3(1, 0.5f, 1)));
    case PropShape::CylinderZ:
      return transformed(MeshData::cylinder(16),
                         glm::scale(glm::rotate(up, glm::radians(90.0f), Vec3(1, 0, 0)), Vec3(1, 0.5f, 1)));
    case PropShape::Cone:
      return transformed(MeshData::cone(16), up);
    case PropShape::Pyramid:
      // The 45 degree turn brings the corners onto the diagonals, and the widening restores the
      // footprint: a corner at (0.5, 0) turns to (0.354, 0.354) and scales to (0.5, 0.5).
      return transformed(MeshData::cone(4),
                         glm::rotate(glm::scale(up, Vec3(std::sqrt(2.0f), 1, std::sqrt(2.0f))),
                                     glm::radians(45.0f), Vec3(0, 1, 0)));
    case PropShape::Gable:
      return gable();
    case PropShape::Sphere:
      return transformed(MeshData::sphere(16, 10), up);
    case PropShape::Count:
      break;
  }
  return MeshData::box();
}

void PropMeshes::append(MeshData& into, PropShape shape, const Vec3& bottom, const Vec3& size) {
  const MeshData& m = *get(shape);
  const auto base = static_cast<std::uint32_t>(into.positions.size());
  for (std::size_t i = 0; i < m.positions.size(); ++i) {
    into.positions.push_back(bottom + m.positions[i] * size);
    // Dividing is the inverse transpose of a pure scale, so no component of size may be zero. With
    // size (2, 1, 1), a normal (0.707, 0.707, 0) becomes (0.447, 0.894, 0), leaning away from the
    // stretched axis.
    into.normals.push_back(glm::normalize(m.normals[i] / size));
    into.uvs.push_back(m.uvs[i]);
  }
  for (std::uint32_t idx : m.indices) into.indices.push_back(base + idx);
  into.recalculateBounds();
}

std::shared_ptr<const MeshData> PropMeshes::get(PropShape shape) {
  static std::array<std::shared_ptr<const MeshData>, static_cast<std::size_t>(PropShape::Count)> cache;
  // Count is the table's length, so passing it here would index one past the end.
  auto& slot = cache[static_cast<std::size_t>(shape)];
  if (!slot) slot = std::make_shared<const MeshData>(build(shape));
  return slot;
}

}  // namespace content
