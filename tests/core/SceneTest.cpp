/*
 * Checks how scenes replace each other and how object templates are built and filed. The fixture
 * registers three scenes as functions that create their objects, and each test then loads scenes
 * or defines templates through its engine. Immediate loads take effect in the call, whereas queued
 * and background loads need frames to be stepped before their result shows.
 */
#include <gtest/gtest.h>

#include "tests/core/CoreTestUtil.h"

using namespace engine;

namespace {

struct Marker : Component {
  int value = 0;
  // Starts at -1 so that an awake that never ran differs from one that saw the default value 0.
  int seenAtAwake = -1;
  void awake() override { seenAtAwake = value; }
};

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    // Scenes are numbered in the order they are added: health 0, game 1, city 2.
    e.scenes().addScene("health", [] { GameObject::create("advisory"); });
    e.scenes().addScene("game", [] { GameObject::create("boot"); });
    e.scenes().addScene("city", [] { GameObject::create("map")->addComponent<Marker>(); });
  }
  enginetest::QuietLog quiet;
  Engine e;
};

TEST_F(Scenes, LoadReplacesObjectsButKeepsSurvivors) {
  e.scenes().loadNow("health");
  GameObject* keeper = GameObject::create("loader");
  e.dontDestroyOnLoad(keeper);
  // Only the parent is marked to survive; the child has to be kept along with it.
  GameObject* child = GameObject::create("curtain", keeper->transform());
  EXPECT_EQ(e.scenes().activeSceneName(), "health");
  EXPECT_TRUE(e.scenes().loadScene(2));
  EXPECT_NE(GameObject::find("advisory"), nullptr) << "a load takes effect at the end of the frame";
  e.step(0.02f);
  EXPECT_EQ(e.scenes().activeSceneName(), "city");
  EXPECT_EQ(e.scenes().activeSceneIndex(), 2);
  EXPECT_EQ(GameObject::find("advisory"), nullptr);
  EXPECT_EQ(GameObject::find("loader"), keeper);
  EXPECT_EQ(GameObject::find("curtain"), child);
  EXPECT_NE(GameObject::find("map"), nullptr);
}

TEST_F(Scenes, UnknownSceneIsLoggedAndNothingChanges) {
  e.scenes().loadNow("health");
  EXPECT_FALSE(e.scenes().loadScene("nowhere"));
  // Three scenes are registered, so index 9 is out of range.
  EXPECT_FALSE(e.scenes().loadScene(9));
  EXPECT_EQ(e.scenes().loadSceneAsync("nowhere"), nullptr);
  e.step(0.02f);
  EXPECT_EQ(e.scenes().activeSceneName(), "health");
  EXPECT_TRUE(Log::contains(LogLevel::Error, "nowhere"));
}

TEST_F(Scenes, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  e.scenes().loadNow("health");
  auto op = e.scenes().loadSceneAsync("game");
  op->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  // More frames alone do not finish the load: progress stays at 0.9 and the old scene stays active
  // until activation is allowed.
  for (int i = 0; i < 5; ++i) e.step(0.02f);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(e.scenes().activeSceneName(), "health");
  op->allowSceneActivation = true;
  e.step(0.02f);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(e.scenes().activeSceneName(), "game");
}

TEST_F(Scenes, TemplatesBuildFreshNamedCopiesBeforeAwake) {
  e.templates().define("hole", [] {
    GameObject* g = GameObject::create("hole");
    // The value is set after addComponent, so awake must be held back until the recipe is done for
    // it to see 7.
    g->addComponent<Marker>()->value = 7;
    GameObject::create("exit", g->transform());
    return g;
  });
  GameObject* a = e.templates().instantiate("hole", {1, 2, 3});
  GameObject* b = e.templates().instantiate("hole", {4, 5, 6});
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->name(), "hole(Clone)");
  EXPECT_NE(a->getComponent<Marker>(), b->getComponent<Marker>());
  EXPECT_EQ(a->getComponent<Marker>()->seenAtAwake, 7) << "awake sees the fields the recipe set";
  EXPECT_FLOAT_EQ(b->transform()->position().z, 6.0f);
  EXPECT_NE(a->transform()->find("exit"), nullptr);
  EXPECT_EQ(e.templates().instantiate("nothing"), nullptr);
  EXPECT_TRUE(Log::contains(LogLevel::Error, "nothing"));
}

TEST_F(Scenes, TemplateFoldersKeepFilingOrderAndRefuseUnknownNames) {
  for (const char* n : {"b_head", "a_head", "Feed"})
    e.templates().define(n, [] { return GameObject::create("t"); });
  EXPECT_TRUE(e.templates().addToFolder("head", "b_head"));
  EXPECT_TRUE(e.templates().addToFolder("head", "a_head"));
  // Filing a name twice succeeds but does not list it again.
  EXPECT_TRUE(e.templates().addToFolder("head", "b_head"));
  EXPECT_TRUE(e.templates().addToFolder("prop", "Feed"));
  EXPECT_FALSE(e.templates().addToFolder("prop", "Missing"));
  EXPECT_TRUE(Log::contains(LogLevel::Error, "Missing"));
  // The order is that of filing; sorting by name would put a_head first.
  EXPECT_EQ(e.templates().inFolder("head"), (std::vector<std::string>{"b_head", "a_head"}));
  EXPECT_EQ(e.templates().inFolder("prop"), (std::vector<std::string>{"Feed"}));
  // A folder that was never filled reads as an empty list.
  EXPECT_TRUE(e.templates().inFolder("FX").empty());
}

}  // namespace
