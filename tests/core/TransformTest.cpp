#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

// World rotation and lossy scale are cached like the matrix: each read after a change above or at
// the object reports the new chain.
TEST(TransformWorld, RotationAndScaleFollowEveryChangeOfTheChain) {
  enginetest::QuietLog quiet;
  Engine e;
  GameObject* root = GameObject::create("root");
  GameObject* mid = GameObject::create("mid", root->transform());
  GameObject* leaf = GameObject::create("leaf", mid->transform());
  Transform* t = leaf->transform();
  const glm::vec3 up(0, 1, 0);
  auto yaw = [&] { return glm::degrees(glm::angle(t->rotation())) * glm::sign(glm::axis(t->rotation()).y); };
  EXPECT_NEAR(yaw(), 0.0f, 1e-4f);
  EXPECT_EQ(t->lossyScale(), glm::vec3(1.0f));

  root->transform()->setLocalRotation(glm::angleAxis(glm::radians(30.0f), up));
  EXPECT_NEAR(yaw(), 30.0f, 1e-3f) << "a turned ancestor";
  mid->transform()->setLocalRotation(glm::angleAxis(glm::radians(20.0f), up));
  EXPECT_NEAR(yaw(), 50.0f, 1e-3f) << "a turned parent";
  t->setLocalRotation(glm::angleAxis(glm::radians(10.0f), up));
  EXPECT_NEAR(yaw(), 60.0f, 1e-3f) << "the object itself";

  root->transform()->setLocalScale({2, 3, 4});
  EXPECT_EQ(t->lossyScale(), glm::vec3(2, 3, 4)) << "a scaled ancestor";
  t->setLocalScale({0.5f, 0.5f, 0.5f});
  EXPECT_EQ(t->lossyScale(), glm::vec3(1.0f, 1.5f, 2.0f)) << "the object itself";

  leaf->transform()->setParent(root->transform(), false);
  EXPECT_NEAR(yaw(), 40.0f, 1e-3f) << "a new parent";
  EXPECT_EQ(t->lossyScale(), glm::vec3(1.0f, 1.5f, 2.0f));
  leaf->transform()->setParent(nullptr, false);
  EXPECT_NEAR(yaw(), 10.0f, 1e-3f) << "no parent";
  EXPECT_EQ(t->lossyScale(), glm::vec3(0.5f));
}

// A parent that moves without turning leaves the world rotation as it was; one that turns away and
// back, or a child that turns while its parent only moves, shows at once in each read.
TEST(TransformWorld, RotationFollowsTurnsBetweenMovesOfTheParent) {
  enginetest::QuietLog quiet;
  Engine e;
  GameObject* root = GameObject::create("root");
  GameObject* leaf = GameObject::create("leaf", root->transform());
  Transform* p = root->transform();
  Transform* t = leaf->transform();
  const glm::vec3 up(0, 1, 0);
  auto yaw = [&] { return glm::degrees(glm::angle(t->rotation())) * glm::sign(glm::axis(t->rotation()).y); };
  auto turn = [&](float deg) { return glm::angleAxis(glm::radians(deg), up); };
  t->setLocalRotation(turn(10.0f));
  struct Step {
    const char* what;
    std::function<void()> change;
    float yaw;
  };
  const Step steps[] = {
      {"a moved parent",
       [&] {
         p->setLocalPosition({5, 0, 0});
       },
       10.0f},
      {"a turned parent", [&] { p->setLocalRotation(turn(30.0f)); }, 40.0f},
      {"moved again",
       [&] {
         p->setLocalPosition({6, 0, 0});
       },
       40.0f},
      {"turned back", [&] { p->setLocalRotation(turn(0.0f)); }, 10.0f},
      {"turned again", [&] { p->setLocalRotation(turn(30.0f)); }, 40.0f},
      {"the object turned", [&] { t->setLocalRotation(turn(20.0f)); }, 50.0f},
      {"moved and the object turned back",
       [&] {
         p->setLocalPosition({7, 0, 0});
         t->setLocalRotation(turn(10.0f));
       },
       40.0f},
  };
  for (const Step& s : steps) {
    s.change();
    EXPECT_NEAR(yaw(), s.yaw, 1e-3f) << s.what;
    EXPECT_NEAR(yaw(), s.yaw, 1e-3f) << s.what << ", read twice";
  }
}

// Children that leave (destroyed, re-parented) leave the others in order; indices, lookups and
// world-to-local reads stay right through any mix of leaving, joining and re-ordering.
TEST(TransformChildren, LeavingKeepsTheOrderOfTheRest) {
  enginetest::QuietLog quiet;
  Engine e;
  GameObject* root = GameObject::create("root");
  std::vector<GameObject*> kids;
  for (int i = 0; i < 6; ++i) kids.push_back(GameObject::create("c" + std::to_string(i), root->transform()));
  auto names = [&] {
    std::string out;
    for (const Transform* t : root->transform()->children()) out += t->gameObject()->name() + " ";
    return out;
  };
  e.destroyImmediate(kids[1]);
  kids[4]->transform()->setParent(nullptr);
  EXPECT_EQ(root->transform()->childCount(), 4u);
  EXPECT_EQ(names(), "c0 c2 c3 c5 ");
  EXPECT_EQ(kids[5]->transform()->siblingIndex(), 3);
  EXPECT_EQ(root->transform()->find("c3"), kids[3]->transform());
  e.destroyImmediate(kids[0]);
  GameObject* late = GameObject::create("late", root->transform());
  EXPECT_EQ(names(), "c2 c3 c5 late ");
  kids[5]->transform()->setAsFirstSibling();
  e.destroyImmediate(kids[3]);
  EXPECT_EQ(names(), "c5 c2 late ");
  EXPECT_EQ(late->transform()->siblingIndex(), 2);
  EXPECT_EQ(root->transform()->child(1), kids[2]->transform());

  // The inverse world matrix follows the parent like the matrix does.
  Transform* t = kids[2]->transform();
  t->setPosition({5, 0, 0});
  root->transform()->setLocalPosition({1, 0, 0});
  EXPECT_FLOAT_EQ(t->position().x, 6.0f);
  t->setPosition({5, 0, 0});
  EXPECT_FLOAT_EQ(t->localPosition().x, 4.0f);
  root->transform()->setLocalScale({2, 2, 2});
  t->setPosition({5, 0, 0});
  EXPECT_FLOAT_EQ(t->localPosition().x, 2.0f);
}

// A watcher hears of changes to its transform and to every ancestor, as they are made.
TEST(TransformWatch, AWatcherHearsOfEveryChangeAboveOrAtItsTransform) {
  enginetest::QuietLog quiet;
  Engine e;
  struct Counter : TransformWatcher {
    int heard = 0;
    void transformChanged() override { ++heard; }
  } counter;
  GameObject* root = GameObject::create("root");
  GameObject* leaf = GameObject::create("leaf", root->transform());
  GameObject* other = GameObject::create("other", root->transform());
  leaf->transform()->setWatcher(&counter);
  leaf->transform()->setLocalPosition({1, 0, 0});
  root->transform()->setLocalScale({2, 2, 2});
  other->transform()->setLocalPosition({3, 0, 0});
  EXPECT_EQ(counter.heard, 2) << "its own move and its parent's, not a sibling's";
  leaf->transform()->setParent(other->transform());
  EXPECT_GE(counter.heard, 3) << "a new parent";
  const int before = counter.heard;
  other->transform()->setLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
  EXPECT_EQ(counter.heard, before + 1);
  // Position and rotation at once: one change, the same pose as one after the other.
  GameObject* twin = GameObject::create("twin", other->transform());
  const glm::vec3 p(4, 5, 6);
  const glm::quat q = glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0));
  leaf->transform()->setPositionAndRotation(p, q);
  twin->transform()->setPosition(p);
  twin->transform()->setRotation(q);
  EXPECT_EQ(counter.heard, before + 2);
  EXPECT_EQ(leaf->transform()->localPosition(), twin->transform()->localPosition());
  EXPECT_EQ(leaf->transform()->localRotation(), twin->transform()->localRotation());
  leaf->transform()->setWatcher(nullptr);
  root->transform()->setLocalPosition({1, 1, 1});
  EXPECT_EQ(counter.heard, before + 2);
}

}  // namespace
