/*
 * Describes a round hole in the ground and builds the mesh of the pit beneath it. Centre and
 * radius are worked out from the object's transform on each call, so they follow it as it moves.
 * pitMesh() depends on no instance: it makes a pit of radius 1 and depth 1 with its rim at y = 0,
 * wall first and then floor.
 */
#include "engine/render/GroundOpening.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/render/GroundRegistry.h"
#include "engine/render/MeshData.h"

namespace engine {
namespace {

// The three arrays grow together, so the returned index is valid in each of them.
std::uint32_t vertex(MeshData& m, const Vec3& p, const Vec3& n, const Vec2& uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// Front faces follow MeshData's rule: clockwise seen from the side the normal points to.
void triangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // The cross product points to the side from which a, b, c run counter-clockwise. If that is the
  // normals' side, swapping two corners turns the triangle round, so callers may pass corners in
  // either order.
  Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) > 0.0f) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

}  // namespace

GroundOpening::GroundOpening() {
  if (Engine::exists()) {
    registry_ = &Engine::current().system<GroundRegistry>();
    registry_->add(this);
  }
}

GroundOpening::~GroundOpening() {
  if (registry_) registry_->remove(this);
}

// Zero is allowed and makes contains() false for every point.
void GroundOpening::setRadius(float r) {
  if (!(r >= 0.0f) || !std::isfinite(r)) {
    Log::warning("GroundOpening: radius " + std::to_string(r) + " refused; it must be 0 or more");
    return;
  }
  radius_ = r;
}

void GroundOpening::setDepth(float d) {
  if (!(d > 0.0f) || !std::isfinite(d)) {
    Log::warning("GroundOpening: depth " + std::to_string(d) + " refused; it must be above 0");
    return;
  }
  depth_ = d;
}

Vec2 GroundOpening::center() const {
  Vec3 p = transform()->position();
  return {p.x, p.z};
}

float GroundOpening::worldRadius() const {
  // Only the x scale counts, so the hole stays round under uneven scaling. A mirrored scale still
  // gives a positive radius: 2 at -1.5 becomes 3.
  return radius_ * std::abs(transform()->lossyScale().x);
}

bool GroundOpening::contains(const Vec2& xz) const {
  float r = worldRadius();
  Vec2 d = xz - center();
  // Comparing squares saves a root; a point exactly on the rim is outside.
  return glm::dot(d, d) < r * r;
}

MeshData GroundOpening::pitMesh(int segments) {
  if (segments < 3) {
    Log::warning("GroundOpening: pit segments raised from " + std::to_string(segments) + " to 3");
    segments = 3;
  }
  MeshData m;
  const float tau = 2.0f * MathUtil::pi;
  // One column more than there are segments: the last repeats the first position with u = 1
  // instead of 0, or the final segment would run the texture backwards.
  for (int i = 0; i <= segments; ++i) {
    float a = tau * static_cast<float>(i) / static_cast<float>(segments);
    float c = std::cos(a), s = std::sin(a);
    // The wall is seen from within the pit, so its normals point at the axis.
    Vec3 inward(-c, 0.0f, -s);
    float u = static_cast<float>(i) / static_cast<float>(segments);
    vertex(m, Vec3(c, 0.0f, s), inward, Vec2(u, 0.0f));
    vertex(m, Vec3(c, -1.0f, s), inward, Vec2(u, 1.0f));
  }
  for (int i = 0; i < segments; ++i) {
    // Column i holds its top vertex at 2i and its bottom one at 2i + 1, so segment 1 joins
    // vertices 2, 3, 4 and 5.
    std::uint32_t t0 = static_cast<std::uint32_t>(2 * i), b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
    triangle(m, t0, b0, t1);
    triangle(m, t1, b0, b1);
  }
  const Vec3 up(0.0f, 1.0f, 0.0f);
  // The floor cannot share the wall's bottom vertices, because its normals point up.
  std::uint32_t centre = vertex(m, Vec3(0.0f, -1.0f, 0.0f), up, Vec2(0.5f, 1.0f));
  std::uint32_t first = static_cast<std::uint32_t>(m.positions.size());
  for (int i = 0; i < segments; ++i) {
    float a = tau * static_cast<float>(i) / static_cast<float>(segments);
    vertex(m, Vec3(std::cos(a), -1.0f, std::sin(a)), up, Vec2(0.5f, 1.0f));
  }
  // All floor vertices share one uv, so no seam column is needed and the index wraps: with 8
  // segments the last triangle joins rim vertices 7 and 0.
  for (int i = 0; i < segments; ++i)
    triangle(m, centre, first + static_cast<std::uint32_t>(i),
             first + static_cast<std::uint32_t>((i + 1) % segments));
  m.recalculateBounds();
  return m;
}

}  // namespace engine
