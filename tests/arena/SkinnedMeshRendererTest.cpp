#include "engine/render/SkinnedMeshRenderer.h"

#include <memory>

#include "ArenaBaseFixture.h"

namespace {

using engine::GameObject;
using engine::MeshData;
using engine::SkinnedMeshRenderer;
using engine::Vec3;

class SkinnedMeshRendererTest : public arenabase::ArenaBaseTest {};

TEST_F(SkinnedMeshRendererTest, VerticesFollowTheirBones) {
  auto mesh = std::make_shared<MeshData>();
  mesh->positions = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}};
  mesh->normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
  mesh->uvs = {{0, 0}, {1, 0}, {1, 1}};
  mesh->indices = {0, 1, 2};
  mesh->recalculateBounds();

  GameObject* body = GameObject::create("Body");
  auto* skin = body->addComponent<SkinnedMeshRenderer>();
  skin->setSharedMesh(mesh);
  GameObject* tailBone = GameObject::create("TailBone", body->transform());
  tailBone->transform()->setLocalPosition(Vec3(0, 0, 2));
  ASSERT_TRUE(skin->setBones({tailBone}, {-1, -1, 0}));

  tailBone->transform()->setLocalPosition(Vec3(1, 0, 2));
  frames(1);
  EXPECT_EQ(skin->mesh().positions[0], Vec3(0, 0, 0));
  EXPECT_NEAR(glm::length(skin->mesh().positions[2] - Vec3(1, 0, 2)), 0.0f, 1e-5f);
  EXPECT_GE(skin->localBounds().max().x, 1.0f - 1e-5f);        // culled by the deformed box
  EXPECT_EQ(skin->sharedMesh()->positions[2], Vec3(0, 0, 2));  // the bind pose stays

  const auto skins = skin->skinCount();
  frames(3);
  EXPECT_EQ(skin->skinCount(), skins);  // nothing moved, nothing rebuilt

  // Moving the whole body moves nothing relative to it.
  body->transform()->setPosition(Vec3(5, 0, 0));
  frames(1);
  EXPECT_NEAR(glm::length(skin->mesh().positions[2] - Vec3(1, 0, 2)), 0.0f, 1e-5f);

  // Bindings that do not fit the mesh are refused and keep the old one.
  EXPECT_FALSE(skin->setBones({tailBone}, {0, 0}));
  EXPECT_FALSE(skin->setBones({tailBone}, {0, 1, 0}));
  EXPECT_FALSE(skin->setBones({nullptr}, {0, 0, 0}));
  EXPECT_EQ(skin->boneCount(), 1u);
}

}  // namespace
