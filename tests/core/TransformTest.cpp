#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/core/CoreTestUtil.h"

using namespace engine;

namespace {

// World values are cached per transform; every change above or at an object must show in what it
// reports next, however often it was read before.
TEST(TransformWorld, ReadsFollowEveryChangeOfTheObjectAndItsAncestors) {
  enginetest::QuietLog quiet;
  Engine e;
  GameObject* root = GameObject::create("root");
  GameObject* mid = GameObject::create("mid", root->transform());
  GameObject* leaf = GameObject::create("leaf", mid->transform());
  leaf->transform()->setLocalPosition({1, 0, 0});
  auto at = [&] { return leaf->transform()->position(); };
  EXPECT_FLOAT_EQ(at().x, 1.0f);

  root->transform()->setLocalPosition({10, 0, 0});
  EXPECT_FLOAT_EQ(at().x, 11.0f) << "a moved ancestor";
  mid->transform()->setLocalScale({2, 2, 2});
  EXPECT_FLOAT_EQ(at().x, 12.0f) << "a scaled parent";
  mid->transform()->setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  EXPECT_NEAR(at().z, -2.0f, 1e-5f) << "a turned parent";
  leaf->transform()->setParent(root->transform(), false);
  EXPECT_NEAR(at().x, 11.0f, 1e-5f) << "a new parent";
  leaf->transform()->setParent(nullptr, false);
  EXPECT_NEAR(at().x, 1.0f, 1e-5f) << "no parent";
}

}  // namespace
