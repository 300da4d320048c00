/*
 * Turns a GameObject's colliders and rigidbody into Bullet objects and takes them down again. An
 * Entity is the record of one object; build destroys what it held and makes it anew from the
 * current colliders, scale and pose. Triggers, and solid colliders without a rigidbody, become
 * separate parts, while solid colliders under a rigidbody share one body centred on their
 * volume-weighted middle. Shapes and collision objects point back to a Proxy held by their part or
 * body, so they must leave the world before that owner is freed. An entity of triggers alone can
 * instead be resized in place.
 */
#include "engine/physics/WorldInternal.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

float maxAxis(const glm::vec3& v) {
  return std::max(v.x, std::max(v.y, v.z));
}

// A box scales along each axis, but a sphere stays round by taking the largest one: radius 0.5 at
// scale (1, 2, 3) becomes 1.5. Sizes are held at kMinHalfExtent or more, so a scale of zero yields
// that minimum.
ShapeInfo shapeInfoOf(const Collider& c, const glm::vec3& scale) {
  ShapeInfo s;
  s.kind = c.shape();
  s.offset = c.center() * scale;
  if (s.kind == Collider::Shape::Box) {
    const auto& box = static_cast<const BoxCollider&>(c);
    s.half = glm::max(box.size() * scale * 0.5f, glm::vec3(kMinHalfExtent));
  } else {
    const auto& sphere = static_cast<const SphereCollider&>(c);
    s.radius = std::max(sphere.radius() * maxAxis(scale), kMinHalfExtent);
  }
  return s;
}

// The margin lies inside a box's extents; thin boxes need a thinner one to keep their shape.
float boxMarginOf(const ShapeInfo& s) {
  float smallest = std::min(s.half.x, std::min(s.half.y, s.half.z));
  return std::min(kBoxMargin, smallest * 0.5f);
}

std::unique_ptr<btCollisionShape> makeShape(const ShapeInfo& s, Proxy* owner) {
  std::unique_ptr<btCollisionShape> shape;
  if (s.kind == Collider::Shape::Sphere) {
    shape = std::make_unique<btSphereShape>(s.radius);
  } else {
    auto box = std::make_unique<btBoxShape>(toBt(s.half));
    box->setMargin(boxMarginOf(s));
    shape = std::move(box);
  }
  shape->setUserPointer(owner);
  return shape;
}

// Gives a shape new extents in place: whatever holds it (a compound, a collision object, the
// pairs' algorithms) keeps pointing at it.
void resizeShape(btCollisionShape& shape, const ShapeInfo& s) {
  if (s.kind == Collider::Shape::Sphere) {
    static_cast<btSphereShape&>(shape).setUnscaledRadius(s.radius);
    return;
  }
  auto& box = static_cast<btBoxShape&>(shape);
  const float old = box.getMargin();
  // The old margin comes off here because setMargin adds it back before taking off the new one: a
  // half extent of 1.0 with old margin 0.04 is stored as 0.96, and a new margin of 0.02 turns that
  // into 0.98.
  box.setImplicitShapeDimensions(toBt(s.half) - btVector3(old, old, old));
  box.setMargin(boxMarginOf(s));  // keeps implicit dimensions plus margin at the half extents
}

// Serves only to weigh the colliders of one body against each other when makeBody finds their
// common centre.
float volumeOf(const ShapeInfo& s) {
  if (s.kind == Collider::Shape::Sphere) return 4.18879f * s.radius * s.radius * s.radius;
  return 8.0f * s.half.x * s.half.y * s.half.z;
}

// Drag as a per-step factor (velocity scaled by 1 - drag * dt each step) in Bullet's damping,
// which scales velocity by (1 - damping)^dt.
float dampingOf(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  // With drag 1 and dt 0.02, keep is 0.98 and the result is 1 - 0.98^50, about 0.636; Bullet's (1
  // - 0.636)^0.02 then gives back 0.98.
  float keep = 1.0f - drag * dt;
  // Drag that would use up the whole velocity within one step becomes full damping, which also
  // spares pow a negative base.
  if (keep <= 0.0f) return 1.0f;
  return 1.0f - std::pow(keep, 1.0f / dt);
}

btVector3 factorOf(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                   RigidbodyConstraints z) {
  return btVector3(any(c & x) ? 0.0f : 1.0f, any(c & y) ? 0.0f : 1.0f, any(c & z) ? 0.0f : 1.0f);
}

}  // namespace

Entity& PhysicsWorld::Impl::entityFor(GameObject* g) {
  auto& slot = byObject[g];
  // First use creates the record. Its index must stay equal to its place in watch, since
  // freeEntity finds the entry through it.
  if (!slot) {
    slot = std::make_unique<Entity>();
    slot->go = g;
    slot->tf = g->transform();
    slot->index = static_cast<int>(watch.size());
    watch.push_back(Watch{slot->tf, 0, slot.get()});
  }
  return *slot;
}

void PhysicsWorld::Impl::freeEntity(Entity* e) {
  destroyObjects(*e, true);
  if (e->dirty) std::erase(dirty, e);
  if (e->commanded) std::erase(commanded, e);
  // The last watch entry fills the hole and its entity learns the new index: freeing 1 of 0..4
  // moves entry 4 to place 1. Freeing the last entry just copies it onto itself.
  const auto at = static_cast<std::size_t>(e->index);
  watch[at] = watch.back();
  watch[at].entity->index = e->index;
  watch.pop_back();
  // Goes last, because erasing the slot destroys the entity and e dangles from here on.
  byObject.erase(e->go);
}

// May free the entity, so callers must not touch e afterwards.
void PhysicsWorld::Impl::releaseIfEmpty(Entity* e) {
  if (e->colliders.empty() && !e->rb) freeEntity(e);
}

void PhysicsWorld::Impl::rememberBounds(const btCollisionObject& o) {
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  // Each box takes two entries in a row, low corner then high corner.
  wakeBoxes.push_back(lo);
  wakeBoxes.push_back(hi);
}

void PhysicsWorld::Impl::removePart(Part& p, bool wakeNeighbours) {
  // A grouped trigger has no collision object of its own (makePart returns before creating one),
  // so nothing below may run for it.
  if (p.group) {
    leave(p);
    return;
  }
  visits.drop(p.proxy);
  // Taken while the object still has its shape and pose. Triggers push nothing, so nothing can be
  // resting on them.
  if (wakeNeighbours && !p.proxy.trigger) rememberBounds(*p.object);
  if (p.movingIndex >= 0) removeMoving(&p);
  if (p.proxy.motion == Motion::Moving)
    world.removeRigidBody(static_cast<btRigidBody*>(p.object.get()));
  else
    detachLoose(*p.object);
}

void PhysicsWorld::Impl::destroyObjects(Entity& e, bool wakeNeighbours) {
  for (auto& p : e.parts) removePart(*p, wakeNeighbours);
  e.parts.clear();
  if (e.body) {
    Body& b = *e.body;
    if (wakeNeighbours && !b.proxy.ghost) rememberBounds(*b.object);
    removeBody(b);
    visits.drop(b.proxy);
    // toWake holds plain pointers, so the body has to come out of it before reset frees it.
    std::erase(toWake, &b);
    e.body.reset();
  }
}

void PhysicsWorld::Impl::applyBodyProps(Body& b) {
  const Rigidbody& rb = *b.rb;
  btRigidBody& o = *b.object;
  b.mass = rb.mass();
  btVector3 inertia(0, 0, 0);
  o.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
  b.inertia = inertia;
  // Mass and inertia are remembered on the Body for any motion, but only a Dynamic one hands them
  // to Bullet; the others keep the zero mass they were constructed with.
  if (b.proxy.motion == Motion::Dynamic) {
    o.setMassProps(b.mass, b.inertia);
    o.updateInertiaTensor();
    // Without this flag, Bullet would give the body the world's gravity again when it is added to
    // the world.
    o.setFlags(rb.useGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
    o.setGravity(rb.useGravity() ? world.getGravity() : btVector3(0, 0, 0));
  }
  o.setDamping(dampingOf(rb.drag(), fixedDt), dampingOf(rb.angularDrag(), fixedDt));
  RigidbodyConstraints c = rb.constraints();
  o.setLinearFactor(factorOf(c, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                             RigidbodyConstraints::FreezePositionZ));
  o.setAngularFactor(factorOf(c, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                              RigidbodyConstraints::FreezeRotationZ));
  // The factors scale only what is applied from now on, so speed already present along a frozen
  // axis is removed here: (3, 0, 2) with X frozen becomes (0, 0, 2).
  o.setLinearVelocity(o.getLinearVelocity() * o.getLinearFactor());
  o.setAngularVelocity(o.getAngularVelocity() * o.getAngularFactor());
}

// The result is used as a bit position in 32-bit layer masks, so it has to stay within 0..31.
int PhysicsWorld::Impl::validLayer(const GameObject& g) {
  int layer = g.layer();
  if (PhysicsLayers::valid(layer)) return layer;
  Log::warning("physics: object " + g.name() + " has layer " + std::to_string(layer) +
               ", outside 0..31; it collides as layer 0");
  return 0;
}

std::unique_ptr<Part> PhysicsWorld::Impl::makePart(Entity& e, Collider* c, const btTransform& objectPose,
                                                   TriggerGroup* group) {
  auto p = std::make_unique<Part>();
  p->collider = c;
  p->rec = static_cast<ColliderRec*>(c->rec_);
  p->info = shapeInfoOf(*c, e.scale);
  p->shape = makeShape(p->info, &p->proxy);
  p->proxy.entity = &e;
  p->proxy.part = p.get();
  p->proxy.layer = e.layer;
  p->proxy.trigger = c->isTrigger();
  p->proxy.sphere = p->proxy.trigger && p->info.kind == Collider::Shape::Sphere;
  p->proxy.motion = Motion::Static;
  // A grouped trigger keeps its shape and info but gets no pose or collision object here; join
  // hands it to the group.
  if (group && p->proxy.trigger) {
    p->proxy.movedStep = step;
    join(*p, *group);
    return p;
  }
  visits.moved(p->proxy, step);
  btTransform t = objectPose * offset(p->info.offset);
  if (p->proxy.trigger) {
    p->object = std::make_unique<btCollisionObject>();
    p->object->setCollisionShape(p->shape.get());
    p->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
  } else {
    // A solid part is a rigid body of zero mass, not a plain collision object, because removePart
    // casts it to btRigidBody once its motion is Moving.
    btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, p->shape.get());
    p->object = std::make_unique<btRigidBody>(ci);
  }
  p->object->setWorldTransform(t);
  p->object->setInterpolationWorldTransform(t);
  // Must precede attaching: Broadphase::createProxy reads the Proxy through this pointer to choose
  // a trigger tree and to filter pairs.
  p->object->setUserPointer(&p->proxy);
  attachLoose(*p->object);
  return p;
}

void PhysicsWorld::Impl::makeBody(Entity& e, const std::vector<Collider*>& solids,
                                  const btTransform& objectPose, Motion motion, const btVector3& v,
                                  const btVector3& w) {
  auto b = std::make_unique<Body>();
  b->rb = e.rb;
  b->children = solids;
  b->proxy.entity = &e;
  b->proxy.body = b.get();
  b->proxy.layer = e.layer;
  b->proxy.ghost = solids.empty();
  b->proxy.motion = motion;
  visits.moved(b->proxy, step);
  float volume = 0.0f;
  glm::vec3 weighted(0.0f);
  for (Collider* c : solids) {
    b->recs.push_back(static_cast<ColliderRec*>(c->rec_));
    ShapeInfo s = shapeInfoOf(*c, e.scale);
    // The floor keeps the total above zero for tiny shapes, so the division below is defined.
    float vol = std::max(volumeOf(s), 1e-9f);
    volume += vol;
    weighted += s.offset * vol;
    b->infos.push_back(s);
  }
  // Volumes 1 at x = 0 and 3 at x = 4 put the centre at x = 3; as compound children they then sit
  // at -3 and +1.
  b->com = volume > 0.0f ? weighted / volume : glm::vec3(0.0f);
  btCollisionShape* shape = nullptr;
  // A rigidbody without solid colliders still needs some shape to exist in Bullet; the ghost flag
  // makes pairAllowed refuse all its pairs.
  if (solids.empty()) {
    b->shapes.push_back(std::make_unique<btSphereShape>(0.05f));
    b->shapes.back()->setUserPointer(&b->proxy);
    shape = b->shapes.back().get();
  } else if (solids.size() == 1) {
    // The body's origin is already this collider's centre, so no compound is needed.
    b->infos[0].local = btTransform::getIdentity();
    b->shapes.push_back(makeShape(b->infos[0], &b->proxy));
    shape = b->shapes.back().get();
  } else {
    b->compound = std::make_unique<btCompoundShape>(false, static_cast<int>(solids.size()));
    b->compound->setUserPointer(&b->proxy);
    for (ShapeInfo& s : b->infos) {
      s.local = offset(s.offset - b->com);
      b->shapes.push_back(makeShape(s, &b->proxy));
      b->compound->addChildShape(s.local, b->shapes.back().get());
    }
    shape = b->compound.get();
  }
  btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, shape);
  b->object = std::make_unique<btRigidBody>(ci);
  btTransform t = objectPose * offset(b->com);
  b->object->setWorldTransform(t);
  b->object->setInterpolationWorldTransform(t);
  b->object->setUserPointer(&b->proxy);
  Body& ref = *b;
  e.body = std::move(b);
  // Comes before addBody, as Bullet decides by mass whether an added body is static.
  applyBodyProps(ref);
  addBody(ref);
  if (motion == Motion::Dynamic) {
    ref.object->setLinearVelocity(v);
    ref.object->setAngularVelocity(w);
  }
}

void PhysicsWorld::Impl::build(Entity& e) {
  Motion motion = Motion::Dynamic;
  btVector3 v(0, 0, 0), w(0, 0, 0);
  bool hadBody = e.body != nullptr;
  if (hadBody) {
    motion = e.body->proxy.motion;
    // Velocities are read before destroyObjects frees the old body, and only a Dynamic one has any
    // to carry over.
    if (motion == Motion::Dynamic) {
      v = e.body->object->getLinearVelocity();
      w = e.body->object->getAngularVelocity();
    }
  }
  destroyObjects(e, e.wakeOnBuild);
  e.layer = validLayer(*e.go);
  e.scale = glm::abs(e.tf->lossyScale());
  synced(e);
  btTransform objectPose = pose(e.tf->position(), e.tf->rotation());
  std::vector<Collider*> solids;
  TriggerGroup* group = nullptr;
  // Keeps groupFor to one call per build, even when it returns null.
  bool groupLooked = false;
  for (Collider* c : e.colliders) {
    if (c->isTrigger() && !e.rb && !groupLooked) {
      group = groupFor(e);
      groupLooked = true;
    }
    if (c->isTrigger() || !e.rb)
      e.parts.push_back(makePart(e, c, objectPose, c->isTrigger() ? group : nullptr));
    else
      solids.push_back(c);
  }
  if (e.rb) {
    // Kinematic always wins. A new body parks if sleep was asked, otherwise it is Dynamic, as is
    // one that has just stopped being kinematic. A Parked body stays parked through a rebuild
    // unless wakeOnBuild is set.
    bool sleepAsked = e.rb->sleepCommand_ == Rigidbody::SleepCommand::Sleep;
    if (e.rb->isKinematic())
      motion = Motion::Moving;
    else if (!hadBody && sleepAsked)
      motion = Motion::Parked;  // props placed at rest never enter the simulation
    else if (!hadBody || motion == Motion::Moving)
      motion = Motion::Dynamic;
    else if (motion == Motion::Parked && e.wakeOnBuild)
      motion = Motion::Dynamic;
    makeBody(e, solids, objectPose, motion, v, w);
  }
  // True only if all parts are ungrouped sphere triggers with no offset; turning the object cannot
  // change what such parts cover.
  e.centredBalls = !e.rb && !e.parts.empty();
  for (const auto& p : e.parts)
    e.centredBalls = e.centredBalls && p->proxy.sphere && !p->group && p->info.offset == glm::vec3(0.0f);
  if (e.centredBalls)
    for (const auto& p : e.parts) {
      // Unturned from the start, as follow keeps them.
      p->object->getWorldTransform().setBasis(btMatrix3x3::getIdentity());
      p->object->setInterpolationWorldTransform(p->object->getWorldTransform());
    }
  e.dirty = false;
  // Cleared only now, since both the teardown and the choice of motion read it.
  e.wakeOnBuild = false;
}

// An object of triggers alone takes a new scale by resizing its shapes in place: its broadphase
// entries, pairs and manifolds stay (a trigger's shape kind never changes, so neither do the pairs'
// algorithms). Anything solid is rebuilt, which also wakes what rested on it.
bool PhysicsWorld::Impl::resizeTriggers(Entity& e) {
  if (e.rb || e.body) return false;
  for (const auto& p : e.parts)
    if (!p->proxy.trigger) return false;
  // Nothing has been changed before this point, so a false return leaves the entity as it was.
  e.scale = glm::abs(e.tf->lossyScale());
  for (auto& p : e.parts) {
    p->info = shapeInfoOf(*p->collider, e.scale);
    resizeShape(*p->shape, p->info);
    p->resized = true;
  }
  return true;
}

}  // namespace engine
