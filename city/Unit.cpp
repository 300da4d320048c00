#include "city/Unit.h"

#include <algorithm>

#include "city/CityLayers.h"
#include "city/GameMenu.h"
#include "city/Hole.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "frontend/MatchMode.h"

namespace city {

std::vector<Unit*> Unit::list;
int Unit::counter = 0;

void Unit::MainReset() {
  for (Unit* u : list) u->registered_ = false;
  list.clear();
  counter = 0;
}

float Unit::value() const {
  const engine::Vec3 s = transform()->localScale();
  const float matchFactor = GameMenu::Instance ? GameMenu::Instance->eatFactor : GameMenu::kDefaultEatFactor;
  return s.x * s.y * s.z * eatFactor * matchFactor;
}

const engine::Vec3& Unit::worldPosition() const {
  const engine::Transform* t = transform();
  if (t->version() != positionVersion_) {
    positionVersion_ = t->version();
    position_ = t->position();
  }
  return position_;
}

bool Unit::heldThisStep() const {
  return engine::Engine::exists() && heldAt == engine::Engine::current().clock().fixedTime;
}

float Unit::colliderHeight() const {
  const engine::BoxCollider* box = boxCollider.get();
  return box ? box->size().y : 0.0f;
}

void Unit::awake() {
  uniqID = counter++;
}

void Unit::start() {
  gameObject()->setTag(kTagName);
  list.push_back(this);
  registered_ = true;
  if (!boxCollider) boxCollider = gameObject()->getComponent<engine::BoxCollider>();
  if (!meshRenderer) meshRenderer = gameObject()->getComponent<engine::MeshRenderer>();
  if (!rigidbody) rigidbody = gameObject()->getComponent<engine::Rigidbody>();
  // Dormant until a hole or a wake-up zone touches it: thousands of props cost no per-frame step.
  setEnabled(false);
}

void Unit::fall() {
  engine::Transform* t = transform();
  if (!freeFall_) {
    engine::Rigidbody* rb = rigidbody.get();
    if (!rb || !rb->enabled() || gameObject()->layer() != CityLayers::Falling ||
        !(t->position().y < kFreeFallBelow))
      return;
    fallVelocity_ = rb->velocity();
    fallGravity_ = engine::Physics::gravity();
    rb->setEnabled(false);
    for (engine::Collider* c : gameObject()->getComponents<engine::Collider>()) c->setEnabled(false);
    freeFall_ = true;
    fallVersion_ = t->version() - 1;  // not yet set by the fall
  }
  if (t->version() != fallVersion_) fallPosition_ = t->position();
  const float dt = engine::Time::deltaTime();
  fallVelocity_ += fallGravity_ * dt;
  fallPosition_ += fallVelocity_ * dt;
  if (const engine::Transform* p = t->parent()) {
    if (p->version() != parentVersion_) {
      parentVersion_ = p->version();
      toParent_ = p->worldToLocalMatrix();
    }
    t->setLocalPosition(engine::Vec3(toParent_ * glm::vec4(fallPosition_, 1.0f)));
  } else {
    t->setLocalPosition(fallPosition_);
  }
  fallVersion_ = t->version();
  // What the search and the depth checks read: where the fall put it.
  positionVersion_ = fallVersion_;
  position_ = fallPosition_;
}

void Unit::update() {
  fall();
  const GameMenu* menu = GameMenu::Instance;
  if (!menu || !menu->isStartGame) return;
  const float y = worldPosition().y;
  if (!isEat && !isRemove && y < kCreditDepth) {
    if (eatHoleUniqID != -1 || menu->gameType == frontend::MatchMode::Solo) {
      // Solo: the player's hole is the only hole, so whatever falls is the player's.
      if (menu->gameType == frontend::MatchMode::Solo) eatHoleUniqID = 0;
      isEat = true;
      const auto& holes = Hole::InstanceArray;
      if (eatHoleUniqID >= 0 && eatHoleUniqID < static_cast<int>(holes.size()))
        holes[static_cast<std::size_t>(eatHoleUniqID)]->eat(value());
      isRemove = true;
      return;
    }
  }
  if (y < kDestroyDepth - colliderHeight()) {
    if (registered_) std::erase(list, this);
    registered_ = false;
    engine::Engine::current().destroy(gameObject());
  }
}

void Unit::onDestroy() {
  if (registered_) std::erase(list, this);
  registered_ = false;
}

}  // namespace city
