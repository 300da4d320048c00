/*
 * Shared ground for the physics tests: a fixture that owns a running engine, makes simple
 * colliders in it and advances it in fixed steps. A component placed on an object writes the
 * trigger callbacks it receives into the fixture's journal, which tests then count by exact text.
 * Objects made here have a collider but no Rigidbody, so a test adds one where it wants a moving
 * body.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/core/CoreTestUtil.h"

namespace physicstest {

// Writes every contact it receives into a journal as "self:enter:other" and can run an action
// from inside the callback.
class ContactLog : public engine::Component {
 public:
  explicit ContactLog(std::vector<std::string>* journal) : journal_(journal) {}
  void onTriggerEnter(engine::Collider& c) override { note("enter", c, onEnter); }
  void onTriggerStay(engine::Collider& c) override { note("stay", c, onStay); }
  void onTriggerExit(engine::Collider& c) override { note("exit", c, onExit); }
  // Optional actions for the three callbacks; an empty one is skipped.
  std::function<void(engine::Collider&)> onEnter, onStay, onExit;
  // The other collider of the latest callback, not owned. It isn't cleared when that collider is
  // destroyed.
  engine::Collider* last = nullptr;

 private:
  // The entry is written before the action runs, so the journal keeps the order of events even
  // when the action changes the scene. The collider isn't used here after the action.
  void note(const char* what, engine::Collider& c, const std::function<void(engine::Collider&)>& fn) {
    last = &c;
    journal_->push_back(gameObject()->name() + ":" + what + ":" + c.gameObject()->name());
    if (fn) fn(c);
  }
  std::vector<std::string>* journal_;
};

class PhysicsTest : public ::testing::Test {
 public:
  // Members are built before this body runs, so the engine already exists when the layers are
  // reset. The destructor's reset likewise runs before the engine is torn down.
  PhysicsTest() { engine::PhysicsLayers::reset(); }
  ~PhysicsTest() override { engine::PhysicsLayers::reset(); }

  void steps(int n) {
    // Each step is 0.02 s, so 50 steps simulate one second. The time limits in the tests are
    // counted this way.
    for (int i = 0; i < n; ++i) e.step(0.02f);
  }
  engine::PhysicsWorld& world() { return e.system<engine::PhysicsWorld>(); }
  // Matches the whole entry, for example "hole:enter:prop".
  int count(const std::string& entry) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
  }

  // The position is the centre of the box, and the size goes to the collider while the transform
  // keeps its scale of 1. A unit box on the ground therefore rests at y = 0.5.
  engine::GameObject* box(const std::string& name, const glm::vec3& pos,
                          const glm::vec3& size = glm::vec3(1.0f), bool trigger = false) {
    engine::GameObject* g = engine::GameObject::create(name);
    g->transform()->setPosition(pos);
    auto* c = g->addComponent<engine::BoxCollider>();
    c->setSize(size);
    c->setTrigger(trigger);
    return g;
  }
  engine::GameObject* sphere(const std::string& name, const glm::vec3& pos, float radius = 0.5f,
                             bool trigger = false) {
    engine::GameObject* g = engine::GameObject::create(name);
    g->transform()->setPosition(pos);
    auto* c = g->addComponent<engine::SphereCollider>();
    c->setRadius(radius);
    c->setTrigger(trigger);
    return g;
  }
  // A 40 x 1 x 40 static slab whose top face is y = 0.
  engine::GameObject* ground(int layer = 0) {
    engine::GameObject* g = box("ground", glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(40.0f, 1.0f, 40.0f));
    g->setLayer(layer);
    return g;
  }
  // The component writes to this fixture's journal, so entries from several objects end up in one
  // list in the order they happened.
  ContactLog* log(engine::GameObject* g) { return g->addComponent<ContactLog>(&journal); }

  enginetest::QuietLog quiet;
  std::vector<std::string> journal;  // outlives the engine, whose teardown may still report exits
  engine::Engine e;
};

}  // namespace physicstest
