#include "engine/physics/WorldInternal.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

namespace engine {

bool PhysicsWorld::Impl::wakes(const Proxy& p) const {
  if (p.motion == Motion::Moving) return p.movedStep == step;
  return p.motion == Motion::Dynamic && speedOf(*p.body) > kWakeSpeed;
}

// Dead contacts leave the active list in scanContacts()' pass for exits.
void PhysicsWorld::Impl::compactContacts() {
  for (ColliderRec* r : garbage) {
    std::size_t at = r->slot;
    recs[at] = std::move(recs.back());
    recs[at]->slot = at;
    recs.pop_back();
  }
  garbage.clear();
}

void PhysicsWorld::Impl::dropRecIfIdle(ColliderRec* r) {
  if (r->garbage || !r->pairs.empty() || (r->registered && !r->destroyed)) return;
  r->garbage = true;
  garbage.push_back(r);
  if (!r->destroyed) r->collider->rec_ = nullptr;
}

void PhysicsWorld::Impl::kill(std::uint32_t slot) {
  Contact& c = contacts[slot];
  c.state = ContactState::Dead;
  std::erase(c.a->pairs, slot);
  std::erase(c.b->pairs, slot);
  dropRecIfIdle(c.a);
  dropRecIfIdle(c.b);
}

void PhysicsWorld::Impl::queueExit(std::uint32_t slot) {
  Contact& c = contacts[slot];
  contactIndex.erase(PairKey{c.a->id, c.b->id});
  if (c.entered) {
    c.state = ContactState::ExitQueued;
    events.push_back({EventKind::Exit, slot});
  } else {
    kill(slot);
  }
}

// Colliders that went away since the step are seen when the events are delivered. `hint` is kept
// on the manifold: one more than the slot its pair had last time, which spares the look-up while
// the pair lasts. It is only trusted if that slot still holds this pair, alive.
[[gnu::always_inline]] inline void PhysicsWorld::Impl::touch(ColliderRec* ra, ColliderRec* rb, int& hint) {
  if (ra->id > rb->id) std::swap(ra, rb);
  if (hint > 0 && static_cast<std::size_t>(hint) <= contacts.size()) {
    const auto known = static_cast<std::uint32_t>(hint - 1);
    Contact& c = contacts[known];
    if (c.state == ContactState::Live && c.a == ra && c.b == rb) {
      if (c.seen == step) return;
      c.seen = step;
      events.push_back({EventKind::Stay, known});
      return;
    }
  }
  touchUnhinted(ra, rb, hint);
}

// The rest of touch(), apart so that the lasting pair's way stays short: ra has the lower id.
[[gnu::noinline]] void PhysicsWorld::Impl::touchUnhinted(ColliderRec* ra, ColliderRec* rb, int& hint) {
  std::uint32_t slot =
      freeContacts.empty() ? static_cast<std::uint32_t>(contacts.size()) : freeContacts.back();
  std::uint32_t found = contactIndex.findOrInsert(PairKey{ra->id, rb->id}, slot);
  if (found != PairIndex::kNone) {
    hint = static_cast<int>(found) + 1;
    Contact& c = contacts[found];
    if (c.seen == step) return;
    c.seen = step;
    events.push_back({EventKind::Stay, found});
    return;
  }
  hint = static_cast<int>(slot) + 1;
  if (freeContacts.empty())
    contacts.emplace_back();
  else
    freeContacts.pop_back();
  contacts[slot] = Contact{ra, rb, step, ContactState::Live, false};
  ra->pairs.push_back(slot);
  rb->pairs.push_back(slot);
  active.push_back(slot);
  events.push_back({EventKind::Enter, slot});
}

void PhysicsWorld::Impl::scanContacts() {
  compactContacts();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const Proxy& a = *proxyOf(m->getBody0());
    const Proxy& b = *proxyOf(m->getBody1());
    const btManifoldPoint* touching = nullptr;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() <= 0.0f) {
        touching = &pt;
        break;
      }
    }
    if (!touching) continue;
    if (a.trigger || b.trigger) {
      ColliderRec* ra = recOf(a, touching->m_index0);
      ColliderRec* rb = recOf(b, touching->m_index1);
      if (ra && rb) touch(ra, rb, m->m_companionIdA);
      continue;
    }
    if (a.motion == Motion::Parked && wakes(b)) toWake.push_back(a.body);
    if (b.motion == Motion::Parked && wakes(a)) toWake.push_back(b.body);
  }
  // Exits go first: a trigger that slides from one collider of an object to another in one step
  // sees exit, then enter, and a flag kept by the callbacks ends up right.
  // The same pass drops the contacts that died since the last one; their slots serve from the
  // next step on.
  std::size_t touching = events.size();
  std::size_t kept = 0;
  for (std::uint32_t slot : active) {
    Contact& c = contacts[slot];
    if (c.state == ContactState::Dead) {
      c = Contact{};
      freeContacts.push_back(slot);
      continue;
    }
    active[kept++] = slot;
    if (c.state == ContactState::Live && c.seen != step) queueExit(slot);
  }
  active.resize(kept);
  if (events.size() == touching) return;
  // A block move of the few exits and the many others, cheaper than a rotation.
  const auto split = events.begin() + static_cast<std::ptrdiff_t>(touching);
  exitScratch.assign(split, events.end());
  events.erase(split, events.end());
  events.insert(events.begin(), exitScratch.begin(), exitScratch.end());
}

namespace {

template <EventKind kind>
constexpr ContactHook hookOf() {
  if constexpr (kind == EventKind::Enter)
    return ContactHook::TriggerEnter;
  else if constexpr (kind == EventKind::Stay)
    return ContactHook::TriggerStay;
  else
    return ContactHook::TriggerExit;
}

template <EventKind kind>
void hook(Component& c, Collider& other) {
  if constexpr (kind == EventKind::Enter)
    c.onTriggerEnter(other);
  else if constexpr (kind == EventKind::Stay)
    c.onTriggerStay(other);
  else
    c.onTriggerExit(other);
}

// Whether the hook would reach this component. One that is known not to override it is passed
// over first: most of the components touched by a lasting contact have no use for it, and a base
// version that did run could change nothing.
template <EventKind kind>
bool reaches(const Component& c) {
  return !c.ignores(hookOf<kind>()) && c.isActiveAndEnabled() && !c.isDestroyRequested();
}

// True when no component of the object overrides the hook, as last seen and still so.
template <EventKind kind>
bool quiet(const ColliderRec* r) {
  return (r->quiet & hookBit(hookOf<kind>())) != 0 && r->quietAt == Component::madeCount();
}

// Contact hooks found not overridden, by class: a hook is overridden or not for every instance of
// a class alike. A component that is switched off never has its hooks called, so it would never
// learn this of itself and would keep its object from ever counting as quiet; another instance of
// its class that was called can tell. A handful of classes ever touch a trigger.
struct ClassHooks {
  const std::type_info* type;
  unsigned unused;  // hookBit of each contact hook the class does not override
};
std::vector<ClassHooks>& classHooks() {
  static std::vector<ClassHooks> known;
  return known;
}

template <EventKind kind>
bool classIgnores(const Component& c) {
  const std::type_info& type = typeid(c);
  for (const ClassHooks& k : classHooks())
    if (*k.type == type) return (k.unused & hookBit(hookOf<kind>())) != 0;
  return false;
}

// The base version of the hook has just run on c.
template <EventKind kind>
void learnClass(const Component& c) {
  const std::type_info& type = typeid(c);
  for (ClassHooks& k : classHooks()) {
    if (*k.type != type) continue;
    k.unused |= hookBit(hookOf<kind>());
    return;
  }
  classHooks().push_back({&type, hookBit(hookOf<kind>())});
}

// Calls the hook on every live component of self's object, until a callback destroys either side.
// The caller has checked that neither side is destroyed.
// The caller has found self not quiet.
template <EventKind kind>
void sendTo(ColliderRec* self, ColliderRec* other) {
  GameObject* go = self->collider->gameObject();
  const auto& components = go->components();
  bool anyListens = false;
  // Index loop: a callback may add components to this object.
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (c->ignores(hookOf<kind>())) continue;
    if (!c->isActiveAndEnabled() || c->isDestroyRequested()) {
      if (!classIgnores<kind>(*c)) anyListens = true;
      continue;
    }
    anyListens = true;
    hook<kind>(*c, *other->collider);
    // Destroyed at once by the callback: this object or the other may be freed memory now.
    if (self->destroyed || other->destroyed || go->isDestroyRequested()) return;
    // Otherwise c is still there: a component goes only with its object, or between frames.
    if (c->ignores(hookOf<kind>())) learnClass<kind>(*c);
  }
  if (anyListens) return;
  // Nothing was called, so nothing was made since the loop began.
  const std::uint64_t made = Component::madeCount();
  if (self->quietAt != made) self->quiet = 0;
  self->quiet |= hookBit(hookOf<kind>());
  self->quietAt = made;
}

// Both sides' hooks, self's first; the second side only if the first side's callbacks left both.
// A contact between two objects that have no use for this kind of event costs nothing more.
template <EventKind kind>
void sendBoth(ColliderRec* a, ColliderRec* b) {
  if (quiet<kind>(a) && quiet<kind>(b)) return;
  if (a->destroyed || b->destroyed) return;
  // A quiet side is passed over here, without the call: most lasting contacts have one.
  if (!quiet<kind>(a) && !a->collider->gameObject()->isDestroyRequested()) sendTo<kind>(a, b);
  if (a->destroyed || b->destroyed || b->collider->gameObject()->isDestroyRequested()) return;
  if (!quiet<kind>(b)) sendTo<kind>(b, a);
}

}  // namespace

[[gnu::always_inline]] inline void PhysicsWorld::Impl::deliver(const Event& ev) {
  Contact& c = contacts[ev.slot];
  ColliderRec* a = c.a;
  ColliderRec* b = c.b;
  switch (ev.kind) {
    case EventKind::Exit:
      if (c.state != ContactState::ExitQueued) return;
      kill(ev.slot);
      sendBoth<EventKind::Exit>(a, b);
      return;
    case EventKind::Enter:
      if (c.state != ContactState::Live || gone(a) || gone(b)) return;
      c.entered = true;
      sendBoth<EventKind::Enter>(a, b);
      return;
    case EventKind::Stay:
      if (c.state != ContactState::Live || !c.entered || gone(a) || gone(b)) return;
      // sendBoth() without the checks that gone() has just made: the most frequent event.
      if (!quiet<EventKind::Stay>(a)) {
        sendTo<EventKind::Stay>(a, b);
        if (a->destroyed || b->destroyed || b->collider->gameObject()->isDestroyRequested()) return;
      }
      if (!quiet<EventKind::Stay>(b)) sendTo<EventKind::Stay>(b, a);
      return;
  }
}

void PhysicsWorld::Impl::dispatchEvents() {
  std::size_t from = 0;
  for (;;) {
    for (std::size_t i = from; i < events.size(); ++i) deliver(events[i]);
    from = events.size();
    // Colliders disabled or destroyed by the callbacks leave their contacts now, while they
    // still exist.
    for (std::uint32_t slot : active) {
      Contact& c = contacts[slot];
      if (c.state == ContactState::Live && (gone(c.a) || gone(c.b))) queueExit(slot);
    }
    if (events.size() == from) break;
  }
  events.clear();
}

// The collider's memory is about to go: its contacts end now, seen from the other side.
void PhysicsWorld::Impl::colliderDestroyed(ColliderRec* r) {
  Collider* self = r->collider;
  std::vector<std::uint32_t> pairs = r->pairs;
  r->destroyed = true;  // nothing reads r->collider from here on, except the exits below
  for (std::uint32_t slot : pairs) {
    Contact& c = contacts[slot];
    if (c.state != ContactState::Live && c.state != ContactState::ExitQueued) continue;
    if (c.state == ContactState::Live) contactIndex.erase(PairKey{c.a->id, c.b->id});
    bool entered = c.entered;
    ColliderRec* other = c.a == r ? c.b : c.a;
    kill(slot);
    if (!entered || other->destroyed) continue;
    GameObject* go = other->collider->gameObject();
    if (go->isDestroyRequested()) continue;
    for (std::size_t i = 0; i < go->components().size(); ++i) {
      Component* comp = go->components()[i].get();
      if (!reaches<EventKind::Exit>(*comp)) continue;
      comp->onTriggerExit(*self);
      if (other->destroyed || go->isDestroyRequested()) break;
    }
  }
  dropRecIfIdle(r);
}

}  // namespace engine
