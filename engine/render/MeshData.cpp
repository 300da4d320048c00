/*
 * Builds shapes by appending vertices with addVertex and joining them with addTriangle or addQuad.
 * Those read the stored positions and normals to pick the winding, so the corners must be added
 * before a triangle names them. Walls and curved surfaces repeat their first column of vertices at
 * the end, because u is 0 on one side of the seam and 1 on the other. Every shape generator
 * finishes with recalculateBounds, and builtin keeps one result of generate per kind.
 */
#include "engine/render/MeshData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"

namespace engine {
namespace {

constexpr float kTau = 2.0f * MathUtil::pi;

// Callers store the returned count back before they loop or divide by it, so a zero or negative
// request never reaches the geometry code.
int atLeast(int value, int minimum, const char* what) {
  if (value >= minimum) return value;
  Log::warning(std::string("MeshData: ") + what + " raised from " + std::to_string(value) + " to " +
               std::to_string(minimum));
  return minimum;
}

// The three arrays must grow together, since one index addresses all of them. The returned index
// is that of the vertex just added.
std::uint32_t addVertex(MeshData& m, const Vec3& p, const Vec3& n, const Vec2& uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// Appends a triangle in the front-face order (see MeshData): the winding is chosen from the vertex
// normals, so a generator only has to name the three corners.
void addTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  // The squared length of the cross product is (2 x area) squared, so triangles with an area below
  // about 5e-8 are dropped.
  if (glm::dot(face, face) < 1e-14f) return;  // degenerate (a pole): nothing to draw
  Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
  // A cross product pointing along the normals means the wrong winding, so two corners trade
  // places. In quad(), b - a = (1, 0, 0) and c - a = (1, 1, 0) give (0, 0, 1) against a normal sum
  // of (0, 0, -3); the dot product is -3 and the order stays.
  if (glm::dot(face, n) > 0.0f) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// Splits along the a-c diagonal, so the corners must follow the outline in either direction. Where
// two neighbouring corners meet at a pole, one half is degenerate and dropped while the other
// still closes the surface.
void addQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  addTriangle(m, a, b, c);
  addTriangle(m, a, c, d);
}

// A flat cap: centre plus a ring of vertices at height y, facing up (+1) or down (-1).
void addCap(MeshData& m, float radius, float y, float facing, int segments) {
  Vec3 n(0.0f, facing, 0.0f);
  std::uint32_t centre = addVertex(m, Vec3(0.0f, y, 0.0f), n, Vec2(0.5f, 0.5f));
  std::uint32_t first = static_cast<std::uint32_t>(m.positions.size());
  for (int i = 0; i < segments; ++i) {
    float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    float c = std::cos(a), s = std::sin(a);
    addVertex(m, Vec3(c * radius, y, s * radius), n, Vec2(0.5f + 0.5f * c, 0.5f + 0.5f * s));
  }
  // The modulo joins the last rim vertex to the first: with 24 segments, i = 23 connects 23 and 0.
  // No doubled seam is needed here because the uvs are planar.
  for (int i = 0; i < segments; ++i)
    addTriangle(m, centre, first + static_cast<std::uint32_t>(i),
                first + static_cast<std::uint32_t>((i + 1) % segments));
}

// Latitude-longitude surface: rows of (segments + 1) vertices (the seam is doubled for the uvs).
// Each row gives its height offset, latitude angle (0 = north pole, pi = south pole) and v.
struct Row {
  float yOffset;
  float phi;
  float v;
};

void addLatLong(MeshData& m, float radius, const std::vector<Row>& rows, int segments) {
  std::uint32_t base = static_cast<std::uint32_t>(m.positions.size());
  std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
  for (const Row& r : rows) {
    for (int j = 0; j <= segments; ++j) {
      float theta = kTau * static_cast<float>(j) / static_cast<float>(segments);
      // sin(phi) shrinks each row's circle to a point at the poles, while cos(phi) sets its
      // height.
      Vec3 n(std::sin(r.phi) * std::cos(theta), std::cos(r.phi), std::sin(r.phi) * std::sin(theta));
      // Exact zeros at the poles and the equator keep the bounds exact.
      if (std::abs(n.y) < 1e-6f) n.y = 0.0f;
      addVertex(m, n * radius + Vec3(0.0f, r.yOffset, 0.0f), glm::normalize(n),
                Vec2(static_cast<float>(j) / static_cast<float>(segments), r.v));
    }
  }
  // Written as i + 1 < size because size - 1 would wrap round for an empty list.
  for (std::uint32_t i = 0; i + 1 < rows.size(); ++i)
    for (std::uint32_t j = 0; j < stride - 1; ++j) {
      // Vertices lie row after row. With 24 segments the stride is 25, so row 1, column 2 gives a
      // = base + 27, b = base + 28, c = base + 53 and d = base + 52.
      std::uint32_t a = base + i * stride + j, b = a + 1, c = a + stride + 1, d = a + stride;
      addQuad(m, a, b, c, d);
    }
}

}  // namespace

std::string_view meshKindName(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box:
      return "Box";
    case MeshKind::Cylinder:
      return "Cylinder";
    case MeshKind::Cone:
      return "Cone";
    case MeshKind::Sphere:
      return "Sphere";
    case MeshKind::Disc:
      return "Disc";
    case MeshKind::Ring:
      return "Ring";
    case MeshKind::Capsule:
      return "Capsule";
    case MeshKind::Quad:
      return "Quad";
    case MeshKind::Custom:
      return "Custom";
  }
  return "Custom";
}

void MeshData::recalculateBounds() {
  // Without vertices there is no positions[0] to start from, so the bounds return to their
  // default.
  if (positions.empty()) {
    bounds = {};
    return;
  }
  Vec3 lo = positions[0], hi = positions[0];
  for (const Vec3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds = Bounds::fromMinMax(lo, hi);
}

MeshData MeshData::box() {
  MeshData m;
  // Each face: its normal and two in-plane axes; corners at +-0.5 along them.
  struct Face {
    Vec3 n, u, v;
  };
  const std::array<Face, 6> faces{{
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  }};
  // Faces share no vertices: each of the 24 has its own face's normal, which keeps the edges hard
  // and gives every face the full 0 to 1 uv range.
  for (const Face& f : faces) {
    Vec3 c = f.n * 0.5f;
    std::uint32_t a = addVertex(m, c - f.u * 0.5f - f.v * 0.5f, f.n, {0, 0});
    std::uint32_t b = addVertex(m, c + f.u * 0.5f - f.v * 0.5f, f.n, {1, 0});
    std::uint32_t d = addVertex(m, c + f.u * 0.5f + f.v * 0.5f, f.n, {1, 1});
    std::uint32_t e = addVertex(m, c - f.u * 0.5f + f.v * 0.5f, f.n, {0, 1});
    addQuad(m, a, b, d, e);
  }
  m.recalculateBounds();
  return m;
}

MeshData MeshData::cylinder(int segments) {
  segments = atLeast(segments, 3, "cylinder segments");
  MeshData m;
  const float r = 0.5f;
  std::uint32_t first = 0;
  // Each step adds a bottom vertex and then a top one, so column i owns indices 2i and 2i + 1. The
  // quads below rely on this pairing.
  for (int i = 0; i <= segments; ++i) {
    float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    Vec3 n(std::cos(a), 0.0f, std::sin(a));
    float u = static_cast<float>(i) / static_cast<float>(segments);
    addVertex(m, Vec3(n.x * r, -1.0f, n.z * r), n, {u, 0.0f});
    addVertex(m, Vec3(n.x * r, 1.0f, n.z * r), n, {u, 1.0f});
  }
  for (int i = 0; i < segments; ++i) {
    std::uint32_t a = first + static_cast<std::uint32_t>(2 * i);
    addQuad(m, a, a + 2, a + 3, a + 1);
  }
  // The caps bring their own rim vertices, since their normals point along y while the wall's
  // point outwards.
  addCap(m, r, 1.0f, 1.0f, segments);
  addCap(m, r, -1.0f, -1.0f, segments);
  m.recalculateBounds();
  return m;
}

MeshData MeshData::cone(int segments) {
  segments = atLeast(segments, 3, "cone segments");
  MeshData m;
  // At angle 0 the line from rim (0.5, -0.5, 0) to apex (0, 0.5, 0) is (-0.5, 1, 0), and the slant
  // normal runs along (1, 0.5, 0): the dot product is -0.5 + 0.5 = 0.
  const float r = 0.5f, h = 1.0f;
  // Slant normals: perpendicular to the line from the rim to the apex.
  auto slant = [&](float a) { return glm::normalize(Vec3(std::cos(a) * h, r, std::sin(a) * h)); };
  std::uint32_t rim = 0;
  for (int i = 0; i <= segments; ++i) {
    float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    addVertex(m, Vec3(std::cos(a) * r, -0.5f, std::sin(a) * r), slant(a),
              {static_cast<float>(i) / static_cast<float>(segments), 0.0f});
  }
  for (int i = 0; i < segments; ++i) {
    // One apex per segment, with the segment's middle normal, so shading stays smooth.
    float a = kTau * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
    std::uint32_t apex = addVertex(m, Vec3(0.0f, 0.5f, 0.0f), slant(a),
                                   {(static_cast<float>(i) + 0.5f) / static_cast<float>(segments), 1.0f});
    addTriangle(m, rim + static_cast<std::uint32_t>(i), rim + static_cast<std::uint32_t>(i + 1), apex);
  }
  addCap(m, r, -0.5f, -1.0f, segments);
  m.recalculateBounds();
  return m;
}

MeshData MeshData::sphere(int segments, int rings) {
  segments = atLeast(segments, 3, "sphere segments");
  rings = atLeast(rings, 2, "sphere rings");
  MeshData m;
  std::vector<Row> rows;
  for (int i = 0; i <= rings; ++i) {
    // t runs from the north pole to the south, and v the other way. With 16 rings, i = 8 gives phi
    // = pi / 2 and v = 0.5, the equator.
    float t = static_cast<float>(i) / static_cast<float>(rings);
    rows.push_back({0.0f, MathUtil::pi * t, 1.0f - t});
  }
  addLatLong(m, 0.5f, rows, segments);
  m.recalculateBounds();
  return m;
}

// Both hemispheres include an equator row, one at y = 0.5 and one at y = -0.5. The quads that
// addLatLong puts between these two rows form the straight side, so no separate wall is built.
MeshData MeshData::capsule(int segments, int rings) {
  segments = atLeast(segments, 3, "capsule segments");
  rings = atLeast(rings, 1, "capsule rings");
  MeshData m;
  const float r = 0.5f, half = 0.5f;  // the hemispheres' centres sit at y = +-0.5
  std::vector<Row> rows;
  for (int i = 0; i <= rings; ++i) {
    float phi = 0.5f * MathUtil::pi * static_cast<float>(i) / static_cast<float>(rings);
    float y = half + std::cos(phi) * r;
    // v follows height, not the angle, so the texture is not stretched along the straight side: y
    // = 1 gives 1, y = 0.5 gives 0.75 and y = -1 gives 0.
    rows.push_back({half, phi, (y + 1.0f) * 0.5f});
  }
  for (int i = 0; i <= rings; ++i) {
    float phi = 0.5f * MathUtil::pi * (1.0f + static_cast<float>(i) / static_cast<float>(rings));
    float y = -half + std::cos(phi) * r;
    rows.push_back({-half, phi, (y + 1.0f) * 0.5f});
  }
  addLatLong(m, r, rows, segments);
  m.recalculateBounds();
  return m;
}

MeshData MeshData::disc(int segments) {
  segments = atLeast(segments, 3, "disc segments");
  MeshData m;
  addCap(m, 0.5f, 0.0f, 1.0f, segments);
  m.recalculateBounds();
  return m;
}

MeshData MeshData::ring(float innerRadius, int segments) {
  segments = atLeast(segments, 3, "ring segments");
  const float outer = 0.5f;
  if (!(innerRadius > 0.0f && innerRadius < outer)) {
    // NaN needs its own case because std::clamp would hand it back unchanged. An inner radius of
    // 0.5 becomes 0.49, which leaves a thin band instead of no area.
    float fixed = std::isnan(innerRadius) ? 0.4f : std::clamp(innerRadius, 0.01f, 0.49f);
    Log::warning("MeshData: ring inner radius " + std::to_string(innerRadius) + " clamped to " +
                 std::to_string(fixed));
    innerRadius = fixed;
  }
  MeshData m;
  const Vec3 up(0.0f, 1.0f, 0.0f);
  // Planar uvs over the outer square, so a round picture maps onto the ring unchanged.
  auto uv = [&](const Vec3& p) { return Vec2(p.x / (2.0f * outer) + 0.5f, p.z / (2.0f * outer) + 0.5f); };
  for (int i = 0; i <= segments; ++i) {
    float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    Vec3 dir(std::cos(a), 0.0f, std::sin(a));
    addVertex(m, dir * innerRadius, up, uv(dir * innerRadius));
    addVertex(m, dir * outer, up, uv(dir * outer));
  }
  for (int i = 0; i < segments; ++i) {
    std::uint32_t a = static_cast<std::uint32_t>(2 * i);
    // Inner vertices have even indices and outer ones odd, so this order walks inner, outer, next
    // outer, next inner round the outline.
    addQuad(m, a, a + 1, a + 3, a + 2);
  }
  m.recalculateBounds();
  return m;
}

MeshData MeshData::quad() {
  MeshData m;
  const Vec3 n(0.0f, 0.0f, -1.0f);
  std::uint32_t a = addVertex(m, {-0.5f, -0.5f, 0.0f}, n, {0, 0});
  std::uint32_t b = addVertex(m, {0.5f, -0.5f, 0.0f}, n, {1, 0});
  std::uint32_t c = addVertex(m, {0.5f, 0.5f, 0.0f}, n, {1, 1});
  std::uint32_t d = addVertex(m, {-0.5f, 0.5f, 0.0f}, n, {0, 1});
  addQuad(m, a, b, c, d);
  m.recalculateBounds();
  return m;
}

MeshData MeshData::generate(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box:
      return box();
    case MeshKind::Cylinder:
      return cylinder();
    case MeshKind::Cone:
      return cone();
    case MeshKind::Sphere:
      return sphere();
    case MeshKind::Disc:
      return disc();
    case MeshKind::Ring:
      return ring();
    case MeshKind::Capsule:
      return capsule();
    case MeshKind::Quad:
      return quad();
    case MeshKind::Custom:
      break;
  }
  // Custom ends here, so builtin(Custom) yields a mesh without vertices, not a null pointer.
  return {};
}

std::shared_ptr<const MeshData> MeshData::builtin(MeshKind kind) {
  // The enum value is the index, so the array needs one slot for each MeshKind enumerator; a new
  // kind means a larger array.
  static std::array<std::shared_ptr<const MeshData>, 9> cache;
  auto& slot = cache[static_cast<std::size_t>(kind)];
  if (!slot) slot = std::make_shared<const MeshData>(generate(kind));
  return slot;
}

}  // namespace engine
