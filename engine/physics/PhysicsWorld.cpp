#include "engine/physics/WorldInternal.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

namespace engine {

PhysicsWorld::Impl::Impl() {
  pairCache.setOverlapFilterCallback(&filter);
  pairCache.visits = &visits;
  dispatcher.visits = &visits;
  dispatcher.awake = &awake;
  world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
  // Only simulated objects get new bounds each step; the rest are updated when they move.
  world.setForceUpdateAllAabbs(false);
  // The solver stops once a whole pass changes no contact's relative speed by more than about a
  // millimetre a second, instead of always making its ten passes: resting contacts (cars on the
  // ground, props at rest), started from the last step's impulses, settle in two or three.
  world.getSolverInfo().m_leastSquaresResidualThreshold = 1e-6f;
  gCompoundChildShapePairCallback = &childPairAllowed;
  gCompoundCompoundChildShapePairCallback = &childPairAllowed;
}

PhysicsWorld::Impl::~Impl() {
  for (Watch& w : watch) {
    Entity* e = w.entity;
    for (Collider* c : e->colliders) c->world_ = nullptr;
    if (e->rb) {
      e->rb->world_ = nullptr;
      e->rb->body_ = nullptr;
    }
    destroyObjects(*e, false);
  }
  for (auto& r : recs)
    if (!r->destroyed && !r->garbage) r->collider->rec_ = nullptr;
  for (auto& [owner, g] : groups) detachLoose(*g->object);
  for (auto& g : retired) detachLoose(*g->object);
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() {
  Physics::forget(*this);
}

void PhysicsWorld::onFixedStep(float dt) {
  impl_->runStep(dt);
}

void PhysicsWorld::onLayerChanged(GameObject& g) {
  if (Entity* e = impl_->find(&g)) impl_->markDirty(*e, true);
}

void PhysicsWorld::onComponentDestroyed(Component& c) {
  auto* col = dynamic_cast<Collider*>(&c);
  if (!col || !col->rec_) return;
  impl_->colliderDestroyed(static_cast<ColliderRec*>(col->rec_));
  col->rec_ = nullptr;
}

void PhysicsWorld::onObjectDestroyed(GameObject& g) {
  // Every collider and body has left through onDisable already; this only guards the bookkeeping.
  if (Entity* e = impl_->find(&g)) {
    for (Collider* c : e->colliders) c->world_ = nullptr;
    if (e->rb) {
      e->rb->world_ = nullptr;
      e->rb->body_ = nullptr;
    }
    e->colliders.clear();
    e->rb = nullptr;
    impl_->freeEntity(e);
  }
}

glm::vec3 PhysicsWorld::gravity() const {
  return toGl(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
  impl_->world.setGravity(toBt(g));
  // Bullet only updates awake bodies; sleeping ones get the world's gravity when they wake.
}

void PhysicsWorld::addCollider(Collider* c) {
  Impl& m = *impl_;
  Entity& e = m.entityFor(c->gameObject());
  c->world_ = this;
  e.colliders.push_back(c);
  m.markDirty(e, true);
  auto* rec = static_cast<ColliderRec*>(c->rec_);
  if (!rec) {
    m.recs.push_back(std::make_unique<ColliderRec>());
    rec = m.recs.back().get();
    rec->slot = m.recs.size() - 1;
    rec->collider = c;
    rec->id = c->instanceId();
    c->rec_ = rec;
  }
  rec->registered = true;
}

void PhysicsWorld::removeCollider(Collider* c) {
  Impl& m = *impl_;
  c->world_ = nullptr;
  if (auto* rec = static_cast<ColliderRec*>(c->rec_)) {
    rec->registered = false;
    m.dropRecIfIdle(rec);
  }
  Entity* e = m.find(c->gameObject());
  if (!e) return;
  std::erase(e->colliders, c);
  // The collider's own object goes at once; a body is rebuilt at the next step.
  for (std::size_t i = 0; i < e->parts.size(); ++i) {
    if (e->parts[i]->collider != c) continue;
    m.removePart(*e->parts[i], true);
    e->parts.erase(e->parts.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  if (e->body && std::find(e->body->children.begin(), e->body->children.end(), c) != e->body->children.end())
    m.markDirty(*e, true);
  m.releaseIfEmpty(e);
}

void PhysicsWorld::colliderChanged(Collider* c) {
  if (Entity* e = impl_->find(c->gameObject())) impl_->markDirty(*e, true);
}

void PhysicsWorld::addRigidbody(Rigidbody* rb) {
  Impl& m = *impl_;
  Entity& e = m.entityFor(rb->gameObject());
  if (e.rb && e.rb != rb) {
    Log::warning("physics: " + rb->name() + " has a second Rigidbody; only the first one moves it");
    m.releaseIfEmpty(&e);
    return;
  }
  e.rb = rb;
  rb->world_ = this;
  rb->body_ = &e;
  m.markDirty(e, true);
  if (rb->hasCommands()) m.markCommanded(e);
}

void PhysicsWorld::removeRigidbody(Rigidbody* rb) {
  Impl& m = *impl_;
  auto* e = static_cast<Entity*>(rb->body_);
  rb->world_ = nullptr;
  rb->body_ = nullptr;
  if (!e || e->rb != rb) return;
  e->rb = nullptr;
  m.markDirty(*e, true);
  m.releaseIfEmpty(e);
}

void PhysicsWorld::rigidbodyChanged(Rigidbody* rb, bool structural) {
  auto* e = static_cast<Entity*>(rb->body_);
  if (!e) return;
  if (structural) {
    impl_->markDirty(*e, true);
  } else if (e->body && !e->dirty) {
    impl_->applyBodyProps(*e->body);
  }
}

void PhysicsWorld::rigidbodyCommanded(Rigidbody* rb) {
  if (auto* e = static_cast<Entity*>(rb->body_)) impl_->markCommanded(*e);
}

glm::vec3 PhysicsWorld::bodyVelocity(const Rigidbody& rb, bool angular) const {
  auto* e = static_cast<Entity*>(rb.body_);
  if (!e || !e->body || e->body->proxy.motion == Motion::Parked || e->body->proxy.motion == Motion::Static)
    return glm::vec3(0.0f);
  const btRigidBody& o = *e->body->object;
  return toGl(angular ? o.getAngularVelocity() : o.getLinearVelocity());
}

bool PhysicsWorld::bodySleeping(const Rigidbody& rb) const {
  auto* e = static_cast<Entity*>(rb.body_);
  if (!e || !e->body) return false;
  Motion m = e->body->proxy.motion;
  return m == Motion::Parked || (m == Motion::Dynamic && !e->body->object->isActive());
}

}  // namespace engine
