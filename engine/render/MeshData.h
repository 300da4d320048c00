#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/Bounds.h"

namespace engine {

// The built-in shapes. Sizes follow the conventions content was authored for:
//   Box       unit cube centred on the origin
//   Cylinder  radius 0.5, height 2 (y from -1 to 1), capped
//   Cone      base radius 0.5 at y = -0.5, apex at y = 0.5, capped
//   Sphere    radius 0.5
//   Disc      radius 0.5 in the xz plane, facing +y
//   Ring      outer radius 0.5, inner radius 0.4 (by default) in the xz plane, facing +y
//   Capsule   radius 0.5, height 2 (y from -1 to 1)
//   Quad      1 x 1 in the xy plane, facing -z (towards a camera that looks along +z)
enum class MeshKind { Box, Cylinder, Cone, Sphere, Disc, Ring, Capsule, Quad, Custom };

std::string_view meshKindName(MeshKind kind);

// Triangle geometry as plain CPU arrays, ready to upload: one position, normal and uv per vertex,
// three indices per triangle. Front faces wind clockwise seen from outside in the game's left-handed
// world, so cross(b - a, c - a) points against the surface normal; the camera's mirror into OpenGL
// eye space (Camera::viewMatrix) turns them counter-clockwise, OpenGL's default front face.
struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<std::uint32_t> indices;
  Bounds bounds;

  std::size_t vertexCount() const { return positions.size(); }
  std::size_t triangleCount() const { return indices.size() / 3; }
  void recalculateBounds();

  // Generators; segment counts below 3 (rings below 2) are raised with a log line.
  static MeshData box();
  static MeshData cylinder(int segments = 24);
  static MeshData cone(int segments = 24);
  static MeshData sphere(int segments = 24, int rings = 16);
  static MeshData disc(int segments = 32);
  // innerRadius in (0, 0.5); values outside are clamped with a log line.
  static MeshData ring(float innerRadius = 0.4f, int segments = 48);
  // rings = latitude bands per half sphere.
  static MeshData capsule(int segments = 24, int rings = 8);
  static MeshData quad();
  // The built-in shape with default parameters; Custom gives an empty mesh.
  static MeshData generate(MeshKind kind);
  // One shared, immutable copy per kind, built on first use.
  static std::shared_ptr<const MeshData> builtin(MeshKind kind);
};

}  // namespace engine
