/*
 * Checks the built-in mesh shapes as raw data and then as seen through a camera. The parameterised
 * test ties index order to the stored normals; the last test relies on that, because it takes each
 * triangle's outside from index order alone before comparing it with the winding on screen.
 * Between them come checks of exact shape, of corrected parameters and of the shared built-in
 * meshes.
 */
#include "engine/render/MeshData.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "tests/render/RenderTestUtil.h"

using namespace engine;
using rendertest::expectNear;

namespace {

// Expected results for one kind at its default detail. The counts are exact, so changing a
// generator's default segments means changing its row.
struct MeshCase {
  MeshKind kind;
  std::size_t vertices;
  std::size_t indices;
  Vec3 min;
  Vec3 max;
};

class MeshGeneratorTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshGeneratorTest, CountsBoundsNormalsUvsAndWinding) {
  const MeshCase& c = GetParam();
  MeshData m = MeshData::generate(c.kind);
  SCOPED_TRACE(std::string(meshKindName(c.kind)));
  EXPECT_EQ(m.vertexCount(), c.vertices);
  EXPECT_EQ(m.indices.size(), c.indices);
  // These stop the test on a mismatch because the loop below indexes all three arrays by vertex
  // number.
  ASSERT_EQ(m.normals.size(), m.positions.size());
  ASSERT_EQ(m.uvs.size(), m.positions.size());
  expectNear(m.bounds.min(), c.min, 1e-5f);
  expectNear(m.bounds.max(), c.max, 1e-5f);

  for (std::size_t i = 0; i < m.vertexCount(); ++i) {
    EXPECT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-4f) << "vertex " << i;
    EXPECT_TRUE(m.uvs[i].x >= -1e-6f && m.uvs[i].x <= 1.0f + 1e-6f && m.uvs[i].y >= -1e-6f &&
                m.uvs[i].y <= 1.0f + 1e-6f)
        << "vertex " << i;
  }
  for (std::size_t t = 0; t < m.triangleCount(); ++t) {
    std::uint32_t a = m.indices[3 * t], b = m.indices[3 * t + 1], d = m.indices[3 * t + 2];
    // Must come before the positions are read: a bad index would reach past the array.
    ASSERT_LT(std::max({a, b, d}), m.vertexCount());
    // The length is twice the triangle's area and the direction depends on index order. Only the
    // sign is compared with the sum of the corner normals, which on curved shapes differ from
    // corner to corner.
    Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[d] - m.positions[a]);
    ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << t;
    // Clockwise seen from outside in the left-handed world: the right-handed cross product points in.
    EXPECT_LT(glm::dot(face, m.normals[a] + m.normals[b] + m.normals[d]), 0.0f) << "triangle " << t;
  }
}

// The counts follow from the grids. The sphere's 425 vertices are 25 columns by 17 rows: 24
// segments with the seam column doubled for the uvs, and 16 rings. Two triangles per cell make
// 768, less 48 that would have no area at the poles, so 720 triangles or 2160 indices.
INSTANTIATE_TEST_SUITE_P(
    Builtins, MeshGeneratorTest,
    ::testing::Values(MeshCase{MeshKind::Box, 24, 36, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      MeshCase{MeshKind::Cylinder, 100, 288, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      MeshCase{MeshKind::Cone, 74, 144, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      MeshCase{MeshKind::Sphere, 425, 2160, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      MeshCase{MeshKind::Disc, 33, 96, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
                      MeshCase{MeshKind::Ring, 98, 288, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
                      MeshCase{MeshKind::Capsule, 450, 2304, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      MeshCase{MeshKind::Quad, 4, 6, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}),
    [](const auto& row) { return std::string(meshKindName(row.param.kind)); });

TEST(MeshDataTest, ShapesHaveTheirDefiningGeometry) {
  MeshData sphere = MeshData::sphere();
  for (const Vec3& p : sphere.positions) EXPECT_NEAR(glm::length(p), 0.5f, 1e-5f);
  MeshData ring = MeshData::ring(0.3f, 16);
  // Vertices lie only on the inner or the outer circle, with none between.
  for (const Vec3& p : ring.positions) {
    float r = glm::length(p);
    EXPECT_TRUE(std::abs(r - 0.3f) < 1e-5f || std::abs(r - 0.5f) < 1e-5f) << r;
  }
  MeshData disc = MeshData::disc();
  // A tolerance of 0 demands exact normals, here and for the quad.
  for (const Vec3& n : disc.normals) expectNear(n, {0, 1, 0}, 0.0f);
  MeshData quad = MeshData::quad();
  for (const Vec3& n : quad.normals) expectNear(n, {0, 0, -1}, 0.0f);
}

TEST(MeshDataTest, BadParametersAreRaisedAndLogged) {
  Log::setConsole(false);
  Log::clear();
  // Both arguments are too small: 2 segments become 3 and 1 ring becomes 2. The doubled seam makes
  // that 4 columns by 3 rows.
  MeshData s = MeshData::sphere(2, 1);
  EXPECT_EQ(s.vertexCount(), 3u * 4u);  // 3 segments, 2 rings
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "sphere segments raised from 2 to 3"));
  // An inner radius of 0.7 lies outside the ring's outer 0.5; it is corrected with a warning and
  // the ring still has triangles.
  MeshData r = MeshData::ring(0.7f);
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "ring inner radius"));
  EXPECT_GT(r.triangleCount(), 0u);
}

TEST(MeshDataTest, BuiltinsAreSharedAndCustomIsEmpty) {
  // Compares pointers, not contents: asking twice must give the same mesh object.
  EXPECT_EQ(MeshData::builtin(MeshKind::Sphere), MeshData::builtin(MeshKind::Sphere));
  EXPECT_NE(MeshData::builtin(MeshKind::Sphere), MeshData::builtin(MeshKind::Capsule));
  EXPECT_EQ(MeshData::builtin(MeshKind::Custom)->vertexCount(), 0u);
}

// The winding convention only pays off if it meets OpenGL's default front face after the camera's
// conversion: faces towards the camera must come out counter-clockwise in normalised device space.
TEST(MeshDataTest, FacesTowardTheCameraAreCounterClockwiseOnScreen) {
  Log::setConsole(false);
  Engine e;
  GameObject* g = GameObject::create("cam");
  // At height 0.8 the camera is above the box's top at 0.5, so the top face is tested as a front
  // face too.
  g->transform()->setPosition({0.3f, 0.8f, -5});
  Camera* cam = g->addComponent<Camera>();
  Mat4 vp = cam->viewProjectionMatrix();
  for (MeshKind kind : {MeshKind::Box, MeshKind::Sphere, MeshKind::Cone, MeshKind::Capsule, MeshKind::Quad}) {
    MeshData m = MeshData::generate(kind);
    int front = 0, back = 0;
    for (std::size_t t = 0; t < m.triangleCount(); ++t) {
      Vec2 ndc[3];
      Vec3 corner[3];
      for (int k = 0; k < 3; ++k) {
        corner[k] = m.positions[m.indices[3 * t + k]];
        Vec4 clip = vp * Vec4(corner[k], 1.0f);
        // The shapes stay within 1 of the origin and the camera is 5 away, so w is positive and
        // the division cannot flip the winding.
        ndc[k] = Vec2(clip) / clip.w;
      }
      // The outside of a triangle by the convention (checked against the normals above).
      Vec3 out = -glm::normalize(glm::cross(corner[1] - corner[0], corner[2] - corner[0]));
      Vec3 centre = (corner[0] + corner[1] + corner[2]) / 3.0f;
      float facing = glm::dot(out, glm::normalize(g->transform()->position() - centre));
      // Twice the signed area, positive when counter-clockwise with y up: (0, 0), (1, 0), (0, 1)
      // gives 1.
      float area =
          (ndc[1].x - ndc[0].x) * (ndc[2].y - ndc[0].y) - (ndc[2].x - ndc[0].x) * (ndc[1].y - ndc[0].y);
      // Seen this flat, the area is near zero and rounding could decide its sign.
      if (std::abs(facing) < 1e-3f) continue;  // edge-on
      if (facing > 0) {
        EXPECT_GT(area, 0.0f) << meshKindName(kind) << " triangle " << t;
        ++front;
      } else {
        EXPECT_LT(area, 0.0f) << meshKindName(kind) << " triangle " << t;
        ++back;
      }
    }
    // Guards against an empty pass in which every triangle was skipped. The quad has no back count
    // because it is a single sheet facing the camera.
    EXPECT_GT(front, 0) << meshKindName(kind);
    if (kind != MeshKind::Quad) {
      EXPECT_GT(back, 0) << meshKindName(kind);
    }
  }
}

}  // namespace
