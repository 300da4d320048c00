#include "engine/physics/WorldInternal.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

// Whether the group keeps its triggers from meeting `other`, which stands on the group's object or
// below it: then none of its members meets `other`.
bool physics_detail::groupKeptApart(const Group& g, const Proxy& other) {
  if (!g.owner || g.owner->meetsOwnTriggers() || !other.entity) return false;
  if (other.part && other.part->group == &g) return false;
  for (const Transform* t = other.entity->tf; t; t = t->parent())
    if (t == g.tf) return true;
  return false;
}

namespace {
bool keptApart(const physics_detail::Proxy& member, const physics_detail::Proxy& other) {
  const physics_detail::Group* g = member.part ? member.part->group : nullptr;
  return g && physics_detail::groupKeptApart(*g, other);
}
}  // namespace

bool physics_detail::childPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  const auto* a = static_cast<const Proxy*>(s0->getUserPointer());
  const auto* b = static_cast<const Proxy*>(s1->getUserPointer());
  if (!a || !b) return true;
  const bool grouped = (a->part && a->part->group) || (b->part && b->part->group);
  if (!grouped) return true;  // a body's children: the pair filter has decided for all of them
  return a->entity != b->entity && PhysicsLayers::collides(a->layer, b->layer) && !keptApart(*a, *b) &&
         !keptApart(*b, *a);
}

// The nearest enabled TriggerGroup on the object or above it that takes the object's layer.
TriggerGroup* PhysicsWorld::Impl::groupFor(const Entity& e) const {
  for (const Transform* t = e.tf; t; t = t->parent()) {
    auto* g = t->gameObject()->getComponent<TriggerGroup>();
    if (g && g->isActiveAndEnabled() && g->takes(e.layer)) return g;
  }
  return nullptr;
}

void PhysicsWorld::Impl::join(Part& p, TriggerGroup& owner) {
  std::unique_ptr<Group>& slot = groups[&owner];
  if (!slot) {
    slot = std::make_unique<Group>();
    Group& g = *slot;
    g.owner = &owner;
    g.tf = owner.gameObject()->transform();
    g.proxy.group = &g;
    g.proxy.trigger = true;
    g.proxy.motion = Motion::Static;
    g.membersMove = owner.membersMove();
    g.object = std::make_unique<btCollisionObject>();
    g.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
    g.object->setUserPointer(&g.proxy);
  }
  Group& g = *slot;
  p.group = &g;
  p.groupIndex = -1;  // placed in the compound by the rebuild
  g.members.push_back(&p);
  g.rebuild = true;
  queue(g);
}

// The member leaves the compound at once (the compound never holds a freed shape); the broadphase
// entry is renewed before the next test, so no manifold keeps the old child numbering.
void PhysicsWorld::Impl::leave(Part& p) {
  Group& g = *p.group;
  if (p.groupIndex >= 0 && g.compound) {
    // Members placed in the compound come first, in its order; later joiners follow.
    const int last = g.compound->getNumChildShapes() - 1;
    g.compound->removeChildShapeByIndex(p.groupIndex);  // moves the last child into its place
    g.members[static_cast<std::size_t>(p.groupIndex)] = g.members[static_cast<std::size_t>(last)];
    g.members[static_cast<std::size_t>(p.groupIndex)]->groupIndex = p.groupIndex;
    g.members.erase(g.members.begin() + last);
  } else {
    std::erase(g.members, &p);
  }
  p.group = nullptr;
  p.groupIndex = -1;
  g.rebuild = true;
  queue(g);
}

void PhysicsWorld::Impl::queue(Group& g) {
  if (g.queued) return;
  g.queued = true;
  queuedGroups.push_back(&g);
}

namespace {
// A centred ball on a direct child of the root: its place in the compound is its scaled local
// position, and its rotation is left out (a ball's turn changes neither its bounds nor a test).
bool centredBall(const Part& p, const Transform* root) {
  return p.proxy.sphere && p.proxy.entity->tf->parent() == root && p.info.offset == glm::vec3(0.0f);
}
}  // namespace

// A member's pose in the frame of the group's collision object. For the root's own colliders and
// its direct children it is built from local values alone, so it stays bit for bit the same while
// the root moves and the child poses need no update.
btTransform PhysicsWorld::Impl::memberPose(const Part& p, const btTransform& groupPose,
                                           const glm::vec3& rootScale) const {
  const Entity& e = *p.proxy.entity;
  const Transform* root = p.group->tf;
  if (e.tf == root) return offset(p.info.offset);
  if (centredBall(p, root))
    return btTransform(btMatrix3x3::getIdentity(), toBt(rootScale * e.tf->localPosition()));
  if (e.tf->parent() == root)
    return shifted(pose(rootScale * e.tf->localPosition(), e.tf->localRotation()), p.info.offset);
  return groupPose.inverseTimes(pose(e.tf->position(), e.tf->rotation()) * offset(p.info.offset));
}

void PhysicsWorld::Impl::rebuildGroup(Group& g) {
  detachLoose(*g.object);
  g.compound = std::make_unique<GroupShape>(!g.membersMove, static_cast<int>(g.members.size()));
  g.compound->setUserPointer(&g.proxy);
  const btTransform groupPose = pose(g.tf->position(), g.tf->rotation());
  const glm::vec3 rootScale = g.tf->lossyScale();
  g.layers = 0;
  g.meets = 0;
  for (std::size_t i = 0; i < g.members.size(); ++i) {
    Part& p = *g.members[i];
    p.groupIndex = static_cast<int>(i);
    g.compound->addChildShape(memberPose(p, groupPose, rootScale), p.shape.get());
    g.layers |= PhysicsLayers::maskOf(p.proxy.layer);
    g.meets |= PhysicsLayers::collisionMask(p.proxy.layer);
  }
  g.object->setCollisionShape(g.compound.get());
  g.object->setWorldTransform(groupPose);
  g.object->setInterpolationWorldTransform(groupPose);
  g.synced = g.tf->version();
  visits.moved(g.proxy, step);
  g.proxy.boundsLo = g.proxy.boundsHi = btVector3(0, 0, 0);
  attachLoose(*g.object);
}

// The root or a member moved: the object follows the root, and members that moved against the
// root (or changed size) get new child poses.
void PhysicsWorld::Impl::poseGroup(Group& g) {
  const btTransform groupPose = pose(g.tf->position(), g.tf->rotation());
  if (g.moved) {
    bool changed = false;
    btVector3 boundsLo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 boundsHi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    const glm::vec3 rootScale = g.tf->lossyScale();
    for (Part* p : g.members) {
      btVector3 lo, hi;
      if (centredBall(*p, g.tf)) {
        const btVector3 at = toBt(rootScale * p->proxy.entity->tf->localPosition());
        changed = g.compound->placeBall(p->groupIndex, at, p->resized, lo, hi) || changed;
        p->resized = false;
      } else {
        const btTransform local = memberPose(*p, groupPose, rootScale);
        const btTransform& now = g.compound->getChildTransform(p->groupIndex);
        // Resized members need their bounds in the compound's tree renewed as well.
        if (p->resized || !(local.getOrigin() == now.getOrigin()) || !(local.getBasis() == now.getBasis())) {
          g.compound->moveChild(p->groupIndex, local, lo, hi);
          p->resized = false;
          changed = true;
        } else {
          g.compound->childAabb(p->groupIndex, lo, hi);
        }
      }
      // The comparisons of recalculateLocalAabb, axis by axis.
      boundsLo.setMin(lo);
      boundsHi.setMax(hi);
    }
    if (changed) g.compound->setLocalAabb(boundsLo, boundsHi);
  }
  g.object->setWorldTransform(groupPose);
  g.synced = g.tf->version();
  visits.moved(g.proxy, step);
  fileTrigger(g.proxy, *g.object);
}

// Rebuilds groups whose members changed; with `pose`, also puts moved groups in place (the step
// does that once every Transform has been followed).
void PhysicsWorld::Impl::syncGroups(bool pose) {
  // Groups whose root moved without any member (a root without colliders of its own).
  if (pose)
    for (auto& [owner, g] : groups)
      if (g->tf->version() != g->synced) queue(*g);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < queuedGroups.size(); ++i) {
    Group& g = *queuedGroups[i];
    if (!pose && !g.rebuild && !g.members.empty()) {
      queuedGroups[kept++] = &g;
      continue;
    }
    g.queued = false;
    if (g.members.empty()) {
      visits.drop(g.proxy);
      detachLoose(*g.object);
      if (g.owner)
        groups.erase(g.owner);  // frees g
      else
        std::erase_if(retired, [&g](const std::unique_ptr<Group>& r) { return r.get() == &g; });
      continue;
    }
    if (g.rebuild)
      rebuildGroup(g);
    else
      poseGroup(g);
    g.rebuild = false;
    g.moved = false;
  }
  queuedGroups.resize(kept);
}

void PhysicsWorld::Impl::markSubtree(const Transform& t) {
  if (Entity* e = find(t.gameObject())) markDirty(*e, false);
  for (const Transform* c : t.children()) markSubtree(*c);
}

void PhysicsWorld::triggerGroupChanged(TriggerGroup& group, bool enabled) {
  Impl& m = *impl_;
  if (!enabled) {
    // Its members rebuild on their own; the group lives on, ownerless, until the last one leaves.
    auto it = m.groups.find(&group);
    if (it != m.groups.end()) {
      it->second->owner = nullptr;
      m.queue(*it->second);
      m.retired.push_back(std::move(it->second));
      m.groups.erase(it);
    }
  }
  m.markSubtree(*group.gameObject()->transform());
}

}  // namespace engine
