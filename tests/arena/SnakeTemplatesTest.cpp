/*
 * Inspects the snake templates and the layer table as data, without stepping a frame. The base
 * fixture has already defined the layers and registered the templates, so a test asks the registry
 * for names or instantiates a template and looks at its tag, layer, components and children. These
 * are the agreements other code leans on, such as a body and tail whose names follow from the
 * head's.
 */
#include <gtest/gtest.h>

#include <string>

#include "SnakeFixture.h"
#include "arena/FXManager.h"
#include "arena/SnakeBodyManager.h"
#include "arena/SnakeCollisionManager.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

class SnakeTemplatesTest : public arenatest::SnakeTest {};

TEST_F(SnakeTemplatesTest, LayersMeetOnlyWhereTheRulesLook) {
  using arena::ArenaLayers;
  // The fixture's layer scope has made the first call already.
  arena::ArenaLayers::define();  // twice changes nothing
  EXPECT_EQ(PhysicsLayers::nameToLayer("Prop"), ArenaLayers::Prop);
  EXPECT_EQ(PhysicsLayers::nameToLayer("Snake"), ArenaLayers::Snake);
  EXPECT_EQ(PhysicsLayers::nameToLayer("Wall"), ArenaLayers::Wall);
  struct Case {
    int a, b;
    bool meet;
  };
  // Heads meet props, walls, segments and other heads. Segments do not meet each other, so a
  // coiled body makes no contacts among its own parts, and props do not meet props, walls or layer
  // 0.
  for (Case c :
       {Case{ArenaLayers::Snake, ArenaLayers::Prop, true}, Case{ArenaLayers::Snake, ArenaLayers::Snake, true},
        Case{ArenaLayers::Snake, ArenaLayers::Wall, true},
        Case{ArenaLayers::Snake, ArenaLayers::SnakeSegment, true},
        Case{ArenaLayers::Prop, ArenaLayers::Prop, false}, Case{ArenaLayers::Prop, ArenaLayers::Wall, false},
        Case{ArenaLayers::SnakeSegment, ArenaLayers::SnakeSegment, false},
        Case{ArenaLayers::SnakeSegment, ArenaLayers::Prop, false}, Case{ArenaLayers::Prop, 0, false}})
    EXPECT_EQ(PhysicsLayers::collides(c.a, c.b), c.meet) << c.a << " " << c.b;
}

TEST_F(SnakeTemplatesTest, EveryRivalHeadHasItsBodyAndTail) {
  const auto heads = e.templates().inFolder("head");
  // Without this floor an empty folder would let the loops below pass with nothing checked.
  ASSERT_GE(heads.size(), 4u);
  for (const std::string& h : heads) {
    // Must stop the test, since replace() throws when given npos as its position.
    ASSERT_NE(h.find("head"), std::string::npos) << h;
    std::string body = h, tail = h;
    // Snake1_head becomes Snake1_body and Snake1_tail; 4 is the length of "head".
    body.replace(body.find("head"), 4, "body");
    tail.replace(tail.find("head"), 4, "tail");
    EXPECT_TRUE(e.templates().has(body)) << body;
    EXPECT_TRUE(e.templates().has(tail)) << tail;
  }
  // The player's look is not dealt out to rivals.
  for (const std::string& h : heads) EXPECT_NE(h, arena::kPlayerHead);
  // The player's head is registered, just not in the folder that rivals are drawn from.
  EXPECT_TRUE(e.templates().has(arena::kPlayerHead));
}

TEST_F(SnakeTemplatesTest, AHeadCarriesTheSnakesComponentsInStartOrder) {
  GameObject* h = e.templates().instantiate("Snake3_head");
  EXPECT_EQ(h->name(), "Snake3_head(Clone)");
  EXPECT_EQ(h->tag(), "SnakeHead");
  EXPECT_EQ(h->layer(), arena::ArenaLayers::Snake);
  auto* volume = h->getComponent<SphereCollider>();
  ASSERT_NE(volume, nullptr);
  EXPECT_TRUE(volume->isTrigger());
  // -1 marks a component as not found; otherwise the index is its place in the object's list.
  int state = -1, fx = -1, body = -1, contacts = -1;
  for (std::size_t i = 0; i < h->components().size(); ++i) {
    Component* c = h->components()[i].get();
    if (dynamic_cast<arena::SnakeStateManager*>(c)) state = static_cast<int>(i);
    if (dynamic_cast<arena::FXManager*>(c)) fx = static_cast<int>(i);
    if (dynamic_cast<arena::SnakeController*>(c)) body = static_cast<int>(i);
    if (dynamic_cast<arena::SnakeCollisionManager*>(c)) contacts = static_cast<int>(i);
  }
  // The strict chain also proves presence: a missing component stays at -1 and breaks the
  // comparison with the one before it.
  EXPECT_GE(state, 0);
  EXPECT_LT(state, fx);
  EXPECT_LT(fx, body);
  EXPECT_LT(body, contacts);
  EXPECT_EQ(h->getComponent<arena::SnakeStateManager>()->snakeType, arena::SnakeType::Enemy);

  // The argument lets the search include inactive children.
  auto* animator = h->getComponentInChildren<Animator>(true);
  ASSERT_NE(animator, nullptr);
  EXPECT_NE(animator->gameObject(), h);  // the gulp must not fight the growth's head scale
  EXPECT_GE(animator->controller()->parameterIndex("Eat"), 0);

  Transform* trail = h->transform()->find("SpeedUp_fx_New");
  ASSERT_NE(trail, nullptr);
  // The trail starts switched off, so a new snake does not show the speed-up effect.
  EXPECT_FALSE(trail->gameObject()->activeSelf());
  EXPECT_NE(trail->gameObject()->getComponent<ParticleSystem>(), nullptr);
  EXPECT_NE(h->transform()->find("LevelText"), nullptr);
}

TEST_F(SnakeTemplatesTest, SegmentsAndTailsAreBodyTriggersOnTheirOwnLayer) {
  // Body pieces and tails share one tag and one layer, so neither tells them apart.
  for (const std::string& name :
       {std::string("Snake1_body"), std::string("Snake1_tail"), std::string("Normal_1_body")}) {
    GameObject* g = e.templates().instantiate(name);
    EXPECT_EQ(g->tag(), "SnakeBody") << name;
    EXPECT_EQ(g->layer(), arena::ArenaLayers::SnakeSegment) << name;
    ASSERT_NE(g->getComponent<SphereCollider>(), nullptr);
    EXPECT_TRUE(g->getComponent<SphereCollider>()->isTrigger());
    EXPECT_NE(g->getComponent<arena::SnakeBodyManager>(), nullptr);
  }
  // The type is already set on the template: heads for rivals carry Enemy, this one Player.
  EXPECT_EQ(
      e.templates().instantiate(arena::kPlayerHead)->getComponent<arena::SnakeStateManager>()->snakeType,
      arena::SnakeType::Player);
}

}  // namespace
