/*
 * Checks the item templates by making copies of them in a fresh engine and looking at tag, layer,
 * contact volume and meshes. The constructor registers the templates before each test, so the
 * tests only instantiate. Layer names are shared by the whole process and are therefore reset on
 * both sides of a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "arena/ArenaLayers.h"
#include "arena/ItemTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

class ItemTemplatesTest : public ::testing::Test {
 protected:
  ItemTemplatesTest() {
    Log::setConsole(false);
    // Reset first, so that a later lookup of "Prop" can only succeed because the definitions named
    // it.
    PhysicsLayers::reset();
    arena::defineItemTemplates(e.templates());
  }
  ~ItemTemplatesTest() override { PhysicsLayers::reset(); }
  Engine e;
};

TEST_F(ItemTemplatesTest, EveryPickupIsATaggedTriggerOnThePropLayerFiledUnderProp) {
  const std::vector<std::string> filed = e.templates().inFolder("prop");
  const std::vector<std::string> expected{"Feed1.0", "Feed1.3", "Feed1.7", "Magnet", "Shield", "SpeedUp"};
  // The whole list is compared, so an extra item, a missing one or another order fails too.
  EXPECT_EQ(filed, expected);
  EXPECT_EQ(PhysicsLayers::nameToLayer("Prop"), arena::ArenaLayers::Prop)
      << "defining the items names the layers";
  for (const std::string& name : expected) {
    SCOPED_TRACE(name);
    GameObject* g = e.templates().instantiate(name, Vec3(3.0f, 0.0f, 4.0f));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->name(), name + "(Clone)");
    EXPECT_EQ(g->tag(), name);
    EXPECT_EQ(g->layer(), arena::ArenaLayers::Prop);
    auto* volume = g->getComponent<SphereCollider>();
    ASSERT_NE(volume, nullptr) << "the contact volume sits on the tagged root";
    EXPECT_TRUE(volume->isTrigger());
    EXPECT_GT(volume->radius(), 0.2f);
    // The looks are children, so a root scaled up (dropped feed) scales them with it; they carry no
    // volume of their own, which would answer contacts under another tag.
    EXPECT_EQ(g->getComponent<MeshRenderer>(), nullptr);
    EXPECT_GE(g->getComponentsInChildren<MeshRenderer>().size(), 2u);
    // The search includes the root itself, so a total of one means that the root's volume is the
    // only one.
    EXPECT_EQ(g->getComponentsInChildren<SphereCollider>().size(), 1u);
  }
}

TEST_F(ItemTemplatesTest, RicherFeedIsBiggerAndCopiesShareTheirMaterials) {
  float previous = 0.0f;
  // Relies on kFeedNames running from the poorest feed to the richest; each radius must exceed the
  // one before.
  for (const std::string& name : arena::kFeedNames) {
    SCOPED_TRACE(name);
    GameObject* g = e.templates().instantiate(name);
    const float r = g->getComponent<SphereCollider>()->radius();
    EXPECT_GT(r, previous);
    previous = r;
  }
  GameObject* a = e.templates().instantiate("Feed1.3");
  GameObject* b = e.templates().instantiate("Feed1.3");
  const auto ra = a->getComponentsInChildren<MeshRenderer>();
  const auto rb = b->getComponentsInChildren<MeshRenderer>();
  // Stops here on a mismatch, since the loop below indexes both lists with one counter.
  ASSERT_EQ(ra.size(), rb.size());
  for (std::size_t i = 0; i < ra.size(); ++i) EXPECT_EQ(ra[i]->sharedMaterial(), rb[i]->sharedMaterial());
}

}  // namespace
