#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// How the world keeps its cost proportional to what moves:
// - Only awake dynamic bodies and kinematic bodies are in Bullet's list of collision objects,
//   which its per-step loops walk. Static colliders, triggers and sleeping ("parked") bodies live
//   in the broadphase alone and get new bounds only when their Transform moves them.
// - A trigger is filed in the broadphase with slack around its bounds and refiled only when its
//   bounds leave the filed box, so a moving trigger does not search the tree for partners every
//   step; the near phase drops the pairs whose real bounds are apart before any shape test.
// - A trigger-only object that changes scale has its shapes resized in place: it keeps its
//   broadphase entries and pairs.
// - A sleeping dynamic body is parked: it becomes a static object until something wakes it, so it
//   makes no pairs with the ground and is not simulated.
// - The pair filter only keeps pairs that can produce an event or a push; a trigger pair whose two
//   sides have not moved keeps its old contacts without a new test.
// - The pair cache knows every proxy's partners, so removing an object costs its own pairs only.

namespace engine {
namespace {

// A dynamic body slower than this does not wake the sleeping bodies it touches (resting stacks
// stay asleep); Bullet's own sleeping thresholds are far higher, so a pushing body always counts.
constexpr float kWakeSpeed = 0.05f;
// A static collider that game code moves becomes a kinematic body (it pushes and carries bodies);
// after this many steps without a move it is static again.
constexpr int kStillStepsBeforeStatic = 50;
// Sleeping bodies this close to something that moved away or vanished are woken (they may have
// rested on it).
constexpr float kWakeMargin = 0.05f;
constexpr float kMinHalfExtent = 5e-4f;
constexpr float kBoxMargin = 0.04f;
// Slack of a trigger's broadphase box: this share of its largest half extent, or room for this
// many steps of its last move (up to that half extent), at least kSlackMin. More slack means fewer
// tree searches as it moves and more pairs to reject by bounds.
constexpr float kSlackShare = 0.25f;
constexpr float kSlackSteps = 4.0f;
constexpr float kSlackMin = 0.1f;
// How far inside a sphere trigger the bounds of a collider must lie to count as held whole.
constexpr float kEngulfMargin = 0.01f;

btVector3 toBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
glm::vec3 toGl(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
btQuaternion toBt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
glm::quat toGl(const btQuaternion& q) {
  return glm::quat(q.w(), q.x(), q.y(), q.z());
}
btTransform pose(const glm::vec3& p, const glm::quat& q) {
  return btTransform(toBt(q), toBt(p));
}
btTransform offset(const glm::vec3& v) {
  return btTransform(btQuaternion::getIdentity(), toBt(v));
}

enum class Motion : std::uint8_t {
  Static,   // never moves by itself; updated by hand when its Transform changes
  Moving,   // kinematic: follows its Transform, pushes dynamic bodies
  Dynamic,  // simulated
  Parked,   // a dynamic body at rest, held as a static object until woken
};

struct Entity;
struct Part;
struct Body;

// The user pointer of every collision object of the world: what the pair filter, the near-phase
// shortcut and the contact scan need to know without touching game objects.
// What the near phase reads of every pair comes first, in one cache line.
struct Proxy {
  btVector3 boundsLo{0, 0, 0}, boundsHi{0, 0, 0};  // a trigger's real bounds (its broadphase box has slack)
  std::uint32_t movedStep = 0;  // the step whose collision test first sees the current pose
  int layer = 0;
  Motion motion = Motion::Static;
  bool trigger = false;
  bool sphere = false;  // a sphere trigger: its bounds are its ball's
  bool ghost = false;   // a body without solid colliders: it collides with nothing
  Entity* entity = nullptr;
  Part* part = nullptr;                      // a standalone collider
  Body* body = nullptr;                      // or a rigidbody
  std::vector<btBroadphaseProxy*> partners;  // kept by the pair cache
};

// A collider as the contact bookkeeping knows it. It outlives the collider's registration while
// contacts still need their exit, and is only freed between steps.
struct ColliderRec {
  Collider* collider = nullptr;
  std::uint64_t id = 0;
  bool registered = false;
  bool destroyed = false;  // the collider's memory is going away: never touch it again
  bool garbage = false;
  std::size_t slot = 0;  // in the world's list of records
  std::vector<std::uint32_t> pairs;
};

// One collider's shape in the frame of its collision object.
struct ShapeInfo {
  Collider::Shape kind = Collider::Shape::Box;
  glm::vec3 offset{0.0f};  // scaled center, in the object's rotated frame
  glm::vec3 half{0.5f};
  float radius = 0.5f;
  btTransform local = btTransform::getIdentity();  // relative to the collision object
};

// A collider with its own collision object: every trigger, and solid colliders without a body.
struct Part {
  Proxy proxy;
  Collider* collider = nullptr;
  ColliderRec* rec = nullptr;  // the collider's contact record, valid while the part exists
  ShapeInfo info;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;     // a btRigidBody of mass 0 for solids
  btVector3 filedLo{0, 0, 0}, filedHi{0, 0, 0};  // a trigger's box in the broadphase
  int stillSteps = 0;
  int movingIndex = -1;
};

// A Rigidbody with the object's solid colliders as its shape.
struct Body {
  Proxy proxy;
  Rigidbody* rb = nullptr;
  std::vector<Collider*> children;
  std::vector<ColliderRec*> recs;  // the children's contact records
  std::vector<ShapeInfo> infos;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> object;
  glm::vec3 com{0.0f};  // centre of mass in the object's (scaled, unrotated) frame
  float mass = 1.0f;
  btVector3 inertia{1, 1, 1};
  int awakeIndex = -1;
};

// Everything physical on one GameObject.
struct Entity {
  GameObject* go = nullptr;
  Transform* tf = nullptr;
  std::vector<Collider*> colliders;
  Rigidbody* rb = nullptr;
  std::vector<std::unique_ptr<Part>> parts;
  std::unique_ptr<Body> body;
  glm::vec3 scale{1.0f};
  int layer = 0;
  int index = -1;            // in the watch list
  bool dirty = false;        // rebuild before the next step
  bool wakeOnBuild = false;  // the rebuild is a real change (not just a new layer matrix)
  bool commanded = false;    // forces, velocities or sleep commands wait
};

enum class ContactState : std::uint8_t { Free, Live, ExitQueued, Dead };

struct Contact {
  ColliderRec* a = nullptr;
  ColliderRec* b = nullptr;
  std::uint32_t seen = 0;
  ContactState state = ContactState::Free;
  bool entered = false;
};

enum class EventKind : std::uint8_t { Enter, Stay, Exit };

struct Event {
  EventKind kind;
  std::uint32_t slot;
};

struct PairKey {
  std::uint64_t a, b;
  bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};

// Contact slots by collider pair: open addressing with linear probing, so a lookup is one probe
// into one flat array (this runs for every touching pair every step).
class PairIndex {
 public:
  static constexpr std::uint32_t kNone = 0xffffffffu;

  // The slot of the pair, or kNone after inserting `fresh` for it.
  std::uint32_t findOrInsert(const PairKey& k, std::uint32_t fresh) {
    if ((count_ + 1) * 2 > cells_.size()) grow();
    std::size_t i = home(k);
    while (cells_[i].value != kNone) {
      if (cells_[i].key == k) return cells_[i].value;
      i = (i + 1) & mask_;
    }
    cells_[i] = Cell{k, fresh};
    ++count_;
    return kNone;
  }
  void erase(const PairKey& k) {
    if (cells_.empty()) return;
    std::size_t i = home(k);
    while (cells_[i].value != kNone && !(cells_[i].key == k)) i = (i + 1) & mask_;
    if (cells_[i].value == kNone) return;
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    std::size_t hole = i;
    for (std::size_t j = (i + 1) & mask_; cells_[j].value != kNone; j = (j + 1) & mask_) {
      std::size_t h = home(cells_[j].key);
      bool movable = hole <= j ? (h <= hole || h > j) : (h <= hole && h > j);
      if (movable) {
        cells_[hole] = cells_[j];
        hole = j;
      }
    }
    cells_[hole].value = kNone;
    --count_;
  }

 private:
  struct Cell {
    PairKey key{0, 0};
    std::uint32_t value = kNone;
  };
  std::size_t home(const PairKey& k) const {
    std::uint64_t h = (k.a * 0x9E3779B97F4A7C15ull) ^ (k.b * 0xC2B2AE3D27D4EB4Full);
    return static_cast<std::size_t>(h ^ (h >> 31)) & mask_;
  }
  void grow() {
    std::vector<Cell> old = std::move(cells_);
    cells_.assign(std::max<std::size_t>(64, old.size() * 2), Cell{});
    mask_ = cells_.size() - 1;
    count_ = 0;
    for (const Cell& c : old)
      if (c.value != kNone) findOrInsert(c.key, c.value);
  }
  std::vector<Cell> cells_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

// The per-step version check reads only this flat list and the Transforms it points to.
struct Watch {
  const Transform* tf;
  std::uint32_t synced;
  Entity* entity;
};

Proxy* proxyOf(const btCollisionObject* o) {
  return static_cast<Proxy*>(o->getUserPointer());
}
Proxy* proxyOf(const btBroadphaseProxy* p) {
  return proxyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

bool related(const GameObject* a, const GameObject* b) {
  for (const Transform* t = a->transform()->parent(); t; t = t->parent())
    if (t->gameObject() == b) return true;
  for (const Transform* t = b->transform()->parent(); t; t = t->parent())
    if (t->gameObject() == a) return true;
  return false;
}

// Which pairs the broadphase keeps. Only pairs that can produce a contact event or a push exist,
// so thousands of resting bodies on a static ground make no pairs at all.
bool pairAllowed(const Proxy& a, const Proxy& b) {
  if (a.entity == b.entity || a.ghost || b.ghost) return false;
  if (!PhysicsLayers::collides(a.layer, b.layer)) return false;
  if (a.trigger || b.trigger) return true;
  bool useful = a.motion == Motion::Dynamic || b.motion == Motion::Dynamic ||
                (a.motion == Motion::Moving && b.motion == Motion::Parked) ||
                (a.motion == Motion::Parked && b.motion == Motion::Moving);
  // Solid colliders of one hierarchy do not push each other (a car's parts, a platform's rider).
  return useful && !related(a.entity->go, b.entity->go);
}

struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return pairAllowed(*proxyOf(p0), *proxyOf(p1));
  }
};

// Bullet's hashed pair cache, plus each proxy's partner list: removing a proxy then costs its own
// pairs instead of a walk over every pair of the world.
class PairCache : public btHashedOverlappingPairCache {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
    int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
    if (pair && getNumOverlappingPairs() != before) {
      proxyOf(a)->partners.push_back(b);
      proxyOf(b)->partners.push_back(a);
    }
    return pair;
  }
  void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* d) override {
    if (!findPair(a, b)) return nullptr;
    unlink(a, b);
    unlink(b, a);
    return btHashedOverlappingPairCache::removeOverlappingPair(a, b, d);
  }
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* p, btDispatcher* d) override {
    std::vector<btBroadphaseProxy*>& list = proxyOf(p)->partners;
    while (!list.empty()) removeOverlappingPair(p, list.back(), d);
  }
  void cleanProxyFromPairs(btBroadphaseProxy* p, btDispatcher* d) override {
    for (btBroadphaseProxy* other : proxyOf(p)->partners)
      if (btBroadphasePair* pair = findPair(p, other)) cleanOverlappingPair(*pair, d);
  }

 private:
  static void unlink(btBroadphaseProxy* from, btBroadphaseProxy* partner) {
    std::vector<btBroadphaseProxy*>& list = proxyOf(from)->partners;
    auto it = std::find(list.begin(), list.end(), partner);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
  }
};

class Dispatcher : public btCollisionDispatcher {
 public:
  explicit Dispatcher(btCollisionConfiguration* c) : btCollisionDispatcher(c) {
    setNearCallback(&nearCallback);
  }
  std::uint32_t step = 0;

  // Trigger pairs are tested whatever Bullet thinks of the bodies' activity: a trigger must see a
  // sleeping body.
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (proxyOf(a)->trigger || proxyOf(b)->trigger) return true;
    return btCollisionDispatcher::needsCollision(a, b);
  }

 private:
  static bool moved(const Proxy& p, std::uint32_t step) {
    return p.motion == Motion::Dynamic || p.movedStep == step;
  }
  // Bounds that hold the shape now: a trigger's own, anything else's broadphase box (filed tight,
  // and refreshed every step for simulated bodies).
  static void boundsOf(const btBroadphaseProxy* bp, const Proxy& p, const btVector3*& lo,
                       const btVector3*& hi) {
    if (p.trigger) {
      lo = &p.boundsLo;
      hi = &p.boundsHi;
    } else {
      lo = &bp->m_aabbMin;
      hi = &bp->m_aabbMax;
    }
  }
  // False only if the shapes cannot touch: their bounds are apart, or a sphere trigger's ball
  // misses the other's bounds.
  static bool mayTouch(const btBroadphasePair& pair, const Proxy& a, const Proxy& b) {
    const btVector3 *lo0, *hi0, *lo1, *hi1;
    boundsOf(pair.m_pProxy0, a, lo0, hi0);
    boundsOf(pair.m_pProxy1, b, lo1, hi1);
    if (!TestAabbAgainstAabb2(*lo0, *hi0, *lo1, *hi1)) return false;
    for (int side = 0; side < 2; ++side) {
      const Proxy& t = side == 0 ? a : b;
      if (!t.sphere) continue;
      const btVector3& lo = side == 0 ? *lo1 : *lo0;
      const btVector3& hi = side == 0 ? *hi1 : *hi0;
      const btVector3 c = (t.boundsLo + t.boundsHi) * 0.5f;
      btVector3 nearest(std::clamp(c.x(), lo.x(), hi.x()), std::clamp(c.y(), lo.y(), hi.y()),
                        std::clamp(c.z(), lo.z(), hi.z()));
      const float r = (t.boundsHi.x() - t.boundsLo.x()) * 0.5f;  // radius and contact threshold
      if ((nearest - c).length2() > r * r) return false;
    }
    return true;
  }
  // True if a sphere trigger's ball holds the other side's bounds whole, well inside.
  static bool engulfs(const btBroadphasePair& pair, const Proxy& a, const Proxy& b) {
    for (int side = 0; side < 2; ++side) {
      const Proxy& t = side == 0 ? a : b;
      if (!t.sphere) continue;
      const btVector3 *lo, *hi;
      boundsOf(side == 0 ? pair.m_pProxy1 : pair.m_pProxy0, side == 0 ? b : a, lo, hi);
      const btVector3 c = (t.boundsLo + t.boundsHi) * 0.5f;
      btVector3 far = (*lo - c).absolute();
      far.setMax((*hi - c).absolute());
      const float r = (t.boundsHi.x() - t.boundsLo.x()) * 0.5f - gContactBreakingThreshold - kEngulfMargin;
      if (r > 0.0f && far.length2() < r * r) return true;
    }
    return false;
  }
  btManifoldArray& manifoldsOf(btBroadphasePair& pair) {
    scratch.resize(0);
    pair.m_algorithm->getAllContactManifolds(scratch);
    return scratch;
  }
  bool manifoldTouches(btBroadphasePair& pair) {
    manifoldsOf(pair);
    for (int i = 0; i < scratch.size(); ++i)
      for (int j = 0; j < scratch[i]->getNumContacts(); ++j)
        if (scratch[i]->getContactPoint(j).getDistance() <= 0.0f) return true;
    return false;
  }
  // A trigger pair whose two sides have not moved since it was last tested keeps its contacts:
  // triggers resting among resting bodies cost nothing. A trigger pair whose bounds are apart
  // touches nothing, whatever its manifold held. One that a sphere trigger holds whole touches for
  // sure: once its manifold says so, the shape test is skipped and the touching point kept.
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    auto& self = static_cast<Dispatcher&>(d);
    const Proxy* a = proxyOf(pair.m_pProxy0);
    const Proxy* b = proxyOf(pair.m_pProxy1);
    if (a->trigger || b->trigger) {
      if (pair.m_algorithm && !moved(*a, self.step) && !moved(*b, self.step)) return;
      if (!mayTouch(pair, *a, *b)) {
        if (pair.m_algorithm) {
          btManifoldArray& manifolds = self.manifoldsOf(pair);
          for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
      }
      if (pair.m_algorithm && engulfs(pair, *a, *b) && self.manifoldTouches(pair)) return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
  }
  btManifoldArray scratch;
};

float maxAxis(const glm::vec3& v) {
  return std::max(v.x, std::max(v.y, v.z));
}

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

std::unique_ptr<btCollisionShape> makeShape(const ShapeInfo& s) {
  if (s.kind == Collider::Shape::Sphere) return std::make_unique<btSphereShape>(s.radius);
  auto box = std::make_unique<btBoxShape>(toBt(s.half));
  // The margin lies inside a box's extents; thin boxes need a thinner one to keep their shape.
  float smallest = std::min(s.half.x, std::min(s.half.y, s.half.z));
  box->setMargin(std::min(kBoxMargin, smallest * 0.5f));
  return box;
}

float volumeOf(const ShapeInfo& s) {
  if (s.kind == Collider::Shape::Sphere) return 4.18879f * s.radius * s.radius * s.radius;
  return 8.0f * s.half.x * s.half.y * s.half.z;
}

// Drag as a per-step factor (velocity scaled by 1 - drag * dt each step) in Bullet's damping,
// which scales velocity by (1 - damping)^dt.
float dampingOf(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  float keep = 1.0f - drag * dt;
  if (keep <= 0.0f) return 1.0f;
  return 1.0f - std::pow(keep, 1.0f / dt);
}

btVector3 factorOf(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                   RigidbodyConstraints z) {
  return btVector3(any(c & x) ? 0.0f : 1.0f, any(c & y) ? 0.0f : 1.0f, any(c & z) ? 0.0f : 1.0f);
}

bool sphereMeets(const ShapeInfo& s, const btTransform& world, const btVector3& center, float radius) {
  if (s.kind == Collider::Shape::Sphere) {
    float r = radius + s.radius;
    return (world.getOrigin() - center).length2() <= r * r;
  }
  btVector3 local = world.invXform(center);
  btVector3 nearest(std::clamp(local.x(), -s.half.x, s.half.x), std::clamp(local.y(), -s.half.y, s.half.y),
                    std::clamp(local.z(), -s.half.z, s.half.z));
  return (local - nearest).length2() <= radius * radius;
}

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config};
  PairCache pairCache;
  btDbvtBroadphase broadphase{&pairCache};
  btSequentialImpulseConstraintSolver solver;
  PairFilter filter;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::unordered_map<const GameObject*, std::unique_ptr<Entity>> byObject;
  std::vector<Watch> watch;  // one per entity
  std::vector<Entity*> dirty;
  std::vector<Entity*> commanded;
  std::vector<Body*> awake;
  std::vector<Part*> moving;
  std::vector<btVector3> wakeBoxes;  // pairs of min/max corners around which sleepers wake
  std::vector<Body*> toWake;
  std::uint32_t step = 1;
  std::uint64_t layerGeneration = PhysicsLayers::generation();
  float fixedDt = 0.02f;

  std::vector<Contact> contacts;
  std::vector<std::uint32_t> freeContacts;
  std::vector<std::uint32_t> active;
  PairIndex contactIndex;
  std::vector<Event> events;
  std::vector<std::unique_ptr<ColliderRec>> recs;  // owner of every record
  std::vector<ColliderRec*> garbage;               // idle records, freed between steps

  Impl() {
    pairCache.setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Only simulated objects get new bounds each step; the rest are updated when they move.
    world.setForceUpdateAllAabbs(false);
  }

  ~Impl() {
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
  }

  // ---- entities ----

  Entity* find(const GameObject* g) {
    auto it = byObject.find(g);
    return it == byObject.end() ? nullptr : it->second.get();
  }

  Entity& entityFor(GameObject* g) {
    auto& slot = byObject[g];
    if (!slot) {
      slot = std::make_unique<Entity>();
      slot->go = g;
      slot->tf = g->transform();
      slot->index = static_cast<int>(watch.size());
      watch.push_back(Watch{slot->tf, 0, slot.get()});
    }
    return *slot;
  }

  void synced(Entity& e) { watch[e.index].synced = e.tf->version(); }

  void markDirty(Entity& e, bool wake) {
    e.wakeOnBuild = e.wakeOnBuild || wake;
    if (e.dirty) return;
    e.dirty = true;
    dirty.push_back(&e);
  }

  void markCommanded(Entity& e) {
    if (e.commanded) return;
    e.commanded = true;
    commanded.push_back(&e);
  }

  void freeEntity(Entity* e) {
    destroyObjects(*e, true);
    if (e->dirty) std::erase(dirty, e);
    if (e->commanded) std::erase(commanded, e);
    watch[e->index] = watch.back();
    watch[e->index].entity->index = e->index;
    watch.pop_back();
    byObject.erase(e->go);
  }

  void releaseIfEmpty(Entity* e) {
    if (e->colliders.empty() && !e->rb) freeEntity(e);
  }

  // ---- bullet objects ----

  // Static, trigger and parked objects: in the broadphase, outside the simulated object list.
  void attachLoose(btCollisionObject& o) {
    o.setIslandTag(-1);
    o.setCompanionId(-1);
    o.forceActivationState(ISLAND_SLEEPING);
    if (proxyOf(&o)->trigger && proxyOf(&o)->part) {
      fileTrigger(*proxyOf(&o)->part);
      return;
    }
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    o.setBroadphaseHandle(
        broadphase.createProxy(lo, hi, o.getCollisionShape()->getShapeType(), &o, 1, -1, &dispatcher));
    world.updateSingleAabb(&o);  // adds the contact threshold, as for simulated objects
  }

  // Bounds as the world would file them (with the contact threshold), plus slack; the broadphase
  // hears of a trigger only when these bounds leave its filed box.
  void fileTrigger(Part& p) {
    btCollisionObject& o = *p.object;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    btVector3 step = (lo - p.proxy.boundsLo).absolute();
    btVector3 grow = (hi - p.proxy.boundsHi).absolute();
    p.proxy.boundsLo = lo;
    p.proxy.boundsHi = hi;
    btBroadphaseProxy* bp = o.getBroadphaseHandle();
    if (bp && lo.x() >= p.filedLo.x() && lo.y() >= p.filedLo.y() && lo.z() >= p.filedLo.z() &&
        hi.x() <= p.filedHi.x() && hi.y() <= p.filedHi.y() && hi.z() <= p.filedHi.z())
      return;
    btVector3 half = (hi - lo) * 0.5f;
    const float size = half[half.maxAxis()];
    float s = std::max(kSlackMin, kSlackShare * size);
    if (bp)
      s = std::max(s, std::min(kSlackSteps * std::max(step[step.maxAxis()], grow[grow.maxAxis()]), size));
    btVector3 slack(s, s, s);
    p.filedLo = lo - slack;
    p.filedHi = hi + slack;
    if (bp)
      broadphase.setAabb(bp, p.filedLo, p.filedHi, &dispatcher);
    else
      o.setBroadphaseHandle(broadphase.createProxy(
          p.filedLo, p.filedHi, o.getCollisionShape()->getShapeType(), &o, 1, -1, &dispatcher));
  }

  void detachLoose(btCollisionObject& o) {
    btBroadphaseProxy* bp = o.getBroadphaseHandle();
    if (!bp) return;
    pairCache.cleanProxyFromPairs(bp, &dispatcher);
    broadphase.destroyProxy(bp, &dispatcher);
    o.setBroadphaseHandle(nullptr);
  }

  void rememberBounds(const btCollisionObject& o) {
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    wakeBoxes.push_back(lo);
    wakeBoxes.push_back(hi);
  }

  void removePart(Part& p, bool wakeNeighbours) {
    if (wakeNeighbours && !p.proxy.trigger) rememberBounds(*p.object);
    if (p.movingIndex >= 0) removeMoving(&p);
    if (p.proxy.motion == Motion::Moving)
      world.removeRigidBody(static_cast<btRigidBody*>(p.object.get()));
    else
      detachLoose(*p.object);
  }

  void destroyObjects(Entity& e, bool wakeNeighbours) {
    for (auto& p : e.parts) removePart(*p, wakeNeighbours);
    e.parts.clear();
    if (e.body) {
      Body& b = *e.body;
      if (wakeNeighbours && !b.proxy.ghost) rememberBounds(*b.object);
      removeBody(b);
      std::erase(toWake, &b);
      e.body.reset();
    }
  }

  void removeMoving(Part* p) {
    Part* last = moving.back();
    moving[p->movingIndex] = last;
    last->movingIndex = p->movingIndex;
    moving.pop_back();
    p->movingIndex = -1;
  }

  void addBody(Body& b) {
    btRigidBody& o = *b.object;
    const Rigidbody& rb = *b.rb;
    int flags = o.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.proxy.ghost) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    switch (b.proxy.motion) {
      case Motion::Dynamic:
        o.setMassProps(b.mass, b.inertia);
        o.setCollisionFlags(flags);
        o.setFlags(rb.useGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
        o.updateInertiaTensor();
        world.addRigidBody(&o, 1, -1);
        if (!rb.useGravity()) o.setGravity(btVector3(0, 0, 0));
        o.activate(true);
        b.awakeIndex = static_cast<int>(awake.size());
        awake.push_back(&b);
        break;
      case Motion::Moving:
        o.setMassProps(0.0f, btVector3(0, 0, 0));
        o.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        world.addRigidBody(&o, 1, -1);
        o.forceActivationState(DISABLE_DEACTIVATION);
        break;
      case Motion::Parked:
      case Motion::Static:
        o.setMassProps(0.0f, btVector3(0, 0, 0));
        o.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        o.setLinearVelocity(btVector3(0, 0, 0));
        o.setAngularVelocity(btVector3(0, 0, 0));
        attachLoose(o);
        break;
    }
  }

  void removeBody(Body& b) {
    if (b.proxy.motion == Motion::Parked || b.proxy.motion == Motion::Static)
      detachLoose(*b.object);
    else
      world.removeRigidBody(b.object.get());
    if (b.awakeIndex >= 0) {
      Body* last = awake.back();
      awake[b.awakeIndex] = last;
      last->awakeIndex = b.awakeIndex;
      awake.pop_back();
      b.awakeIndex = -1;
    }
  }

  void setMotion(Body& b, Motion m) {
    if (b.proxy.motion == m) return;
    btVector3 v = b.object->getLinearVelocity(), w = b.object->getAngularVelocity();
    removeBody(b);
    b.proxy.motion = m;
    b.proxy.movedStep = step;
    addBody(b);
    if (m == Motion::Dynamic) {
      b.object->setLinearVelocity(v);
      b.object->setAngularVelocity(w);
    }
  }

  void park(Body& b) {
    if (b.proxy.motion != Motion::Dynamic) return;
    b.object->setLinearVelocity(btVector3(0, 0, 0));
    b.object->setAngularVelocity(btVector3(0, 0, 0));
    setMotion(b, Motion::Parked);
  }

  void unpark(Body& b, bool wakeNeighbours) {
    if (b.proxy.motion != Motion::Parked) return;
    if (wakeNeighbours) rememberBounds(*b.object);
    setMotion(b, Motion::Dynamic);
  }

  void applyBodyProps(Body& b) {
    const Rigidbody& rb = *b.rb;
    btRigidBody& o = *b.object;
    b.mass = rb.mass();
    btVector3 inertia(0, 0, 0);
    o.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
    b.inertia = inertia;
    if (b.proxy.motion == Motion::Dynamic) {
      o.setMassProps(b.mass, b.inertia);
      o.updateInertiaTensor();
      o.setFlags(rb.useGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
      o.setGravity(rb.useGravity() ? world.getGravity() : btVector3(0, 0, 0));
    }
    o.setDamping(dampingOf(rb.drag(), fixedDt), dampingOf(rb.angularDrag(), fixedDt));
    RigidbodyConstraints c = rb.constraints();
    o.setLinearFactor(factorOf(c, RigidbodyConstraints::FreezePositionX,
                               RigidbodyConstraints::FreezePositionY, RigidbodyConstraints::FreezePositionZ));
    o.setAngularFactor(factorOf(c, RigidbodyConstraints::FreezeRotationX,
                                RigidbodyConstraints::FreezeRotationY,
                                RigidbodyConstraints::FreezeRotationZ));
    o.setLinearVelocity(o.getLinearVelocity() * o.getLinearFactor());
    o.setAngularVelocity(o.getAngularVelocity() * o.getAngularFactor());
  }

  int validLayer(const GameObject& g) {
    int layer = g.layer();
    if (PhysicsLayers::valid(layer)) return layer;
    Log::warning("physics: object " + g.name() + " has layer " + std::to_string(layer) +
                 ", outside 0..31; it collides as layer 0");
    return 0;
  }

  std::unique_ptr<Part> makePart(Entity& e, Collider* c, const btTransform& objectPose) {
    auto p = std::make_unique<Part>();
    p->collider = c;
    p->rec = static_cast<ColliderRec*>(c->rec_);
    p->info = shapeInfoOf(*c, e.scale);
    p->shape = makeShape(p->info);
    p->proxy.entity = &e;
    p->proxy.part = p.get();
    p->proxy.layer = e.layer;
    p->proxy.trigger = c->isTrigger();
    p->proxy.sphere = p->proxy.trigger && p->info.kind == Collider::Shape::Sphere;
    p->proxy.motion = Motion::Static;
    p->proxy.movedStep = step;
    btTransform t = objectPose * offset(p->info.offset);
    if (p->proxy.trigger) {
      p->object = std::make_unique<btCollisionObject>();
      p->object->setCollisionShape(p->shape.get());
      p->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                   btCollisionObject::CF_NO_CONTACT_RESPONSE);
    } else {
      btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, p->shape.get());
      p->object = std::make_unique<btRigidBody>(ci);
    }
    p->object->setWorldTransform(t);
    p->object->setInterpolationWorldTransform(t);
    p->object->setUserPointer(&p->proxy);
    attachLoose(*p->object);
    return p;
  }

  void makeBody(Entity& e, const std::vector<Collider*>& solids, const btTransform& objectPose, Motion motion,
                const btVector3& v, const btVector3& w) {
    auto b = std::make_unique<Body>();
    b->rb = e.rb;
    b->children = solids;
    b->proxy.entity = &e;
    b->proxy.body = b.get();
    b->proxy.layer = e.layer;
    b->proxy.ghost = solids.empty();
    b->proxy.motion = motion;
    b->proxy.movedStep = step;
    float volume = 0.0f;
    glm::vec3 weighted(0.0f);
    for (Collider* c : solids) {
      b->recs.push_back(static_cast<ColliderRec*>(c->rec_));
      ShapeInfo s = shapeInfoOf(*c, e.scale);
      float vol = std::max(volumeOf(s), 1e-9f);
      volume += vol;
      weighted += s.offset * vol;
      b->infos.push_back(s);
    }
    b->com = volume > 0.0f ? weighted / volume : glm::vec3(0.0f);
    btCollisionShape* shape = nullptr;
    if (solids.empty()) {
      b->shapes.push_back(std::make_unique<btSphereShape>(0.05f));
      shape = b->shapes.back().get();
    } else if (solids.size() == 1) {
      b->infos[0].local = btTransform::getIdentity();
      b->shapes.push_back(makeShape(b->infos[0]));
      shape = b->shapes.back().get();
    } else {
      b->compound = std::make_unique<btCompoundShape>(false, static_cast<int>(solids.size()));
      for (ShapeInfo& s : b->infos) {
        s.local = offset(s.offset - b->com);
        b->shapes.push_back(makeShape(s));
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
    applyBodyProps(ref);
    addBody(ref);
    if (motion == Motion::Dynamic) {
      ref.object->setLinearVelocity(v);
      ref.object->setAngularVelocity(w);
    }
  }

  void build(Entity& e) {
    Motion motion = Motion::Dynamic;
    btVector3 v(0, 0, 0), w(0, 0, 0);
    bool hadBody = e.body != nullptr;
    if (hadBody) {
      motion = e.body->proxy.motion;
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
    for (Collider* c : e.colliders) {
      if (c->isTrigger() || !e.rb)
        e.parts.push_back(makePart(e, c, objectPose));
      else
        solids.push_back(c);
    }
    if (e.rb) {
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
    e.dirty = false;
    e.wakeOnBuild = false;
  }

  // ---- the step ----

  void flushDirty() {
    if (PhysicsLayers::generation() != layerGeneration) {
      layerGeneration = PhysicsLayers::generation();
      for (Watch& w : watch) markDirty(*w.entity, false);
    }
    for (std::size_t i = 0; i < dirty.size(); ++i) build(*dirty[i]);
    dirty.clear();
  }

  // Puts a standalone collider where its object now is; `when` is the step whose collision test
  // first sees the new pose.
  void placePart(Part& p, const btTransform& objectPose, std::uint32_t when) {
    btTransform t = objectPose * offset(p.info.offset);
    p.proxy.movedStep = when;
    if (p.proxy.trigger) {
      p.object->setWorldTransform(t);
      fileTrigger(p);
      return;
    }
    auto* o = static_cast<btRigidBody*>(p.object.get());
    rememberBounds(*o);
    p.stillSteps = 0;
    if (p.proxy.motion == Motion::Static) {
      // First move: become kinematic, so the move carries a velocity the solver can use.
      detachLoose(*o);
      p.proxy.motion = Motion::Moving;
      o->setCollisionFlags((o->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
      o->setInterpolationWorldTransform(o->getWorldTransform());
      world.addRigidBody(o, 1, -1);
      o->forceActivationState(DISABLE_DEACTIVATION);
      p.movingIndex = static_cast<int>(moving.size());
      moving.push_back(&p);
    }
    o->setWorldTransform(t);
  }

  // An object of triggers alone takes a new scale by swapping its shapes: its broadphase entries,
  // pairs and manifolds stay (a trigger's shape kind never changes, so neither do the pairs'
  // algorithms). Anything solid is rebuilt, which also wakes what rested on it.
  bool resizeTriggers(Entity& e) {
    if (e.rb || e.body) return false;
    for (const auto& p : e.parts)
      if (!p->proxy.trigger) return false;
    e.scale = glm::abs(e.tf->lossyScale());
    for (auto& p : e.parts) {
      p->info = shapeInfoOf(*p->collider, e.scale);
      std::unique_ptr<btCollisionShape> old = std::move(p->shape);
      p->shape = makeShape(p->info);
      p->object->setCollisionShape(p->shape.get());
    }
    return true;
  }

  // Game code moved the object (or one of its parents).
  void follow(Entity& e) {
    if (glm::abs(e.tf->lossyScale()) != e.scale && !resizeTriggers(e)) {
      e.wakeOnBuild = true;
      build(e);
      return;
    }
    synced(e);
    btTransform objectPose = pose(e.tf->position(), e.tf->rotation());
    for (auto& p : e.parts) placePart(*p, objectPose, step);
    if (!e.body) return;
    Body& b = *e.body;
    btTransform t = objectPose * offset(b.com);
    btRigidBody& o = *b.object;
    b.proxy.movedStep = step;
    switch (b.proxy.motion) {
      case Motion::Moving:
        if (!b.proxy.ghost) rememberBounds(o);
        o.setWorldTransform(t);
        break;
      case Motion::Parked:
        unpark(b, true);
        [[fallthrough]];
      case Motion::Dynamic:
      case Motion::Static:
        o.setWorldTransform(t);
        o.setInterpolationWorldTransform(t);
        o.activate(true);
        break;
    }
  }

  void demoteStill() {
    for (std::size_t i = 0; i < moving.size();) {
      Part& p = *moving[i];
      if (p.proxy.movedStep == step || ++p.stillSteps < kStillStepsBeforeStatic) {
        ++i;
        continue;
      }
      auto* o = static_cast<btRigidBody*>(p.object.get());
      world.removeRigidBody(o);
      p.proxy.motion = Motion::Static;
      o->setCollisionFlags((o->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT) |
                           btCollisionObject::CF_STATIC_OBJECT);
      o->setLinearVelocity(btVector3(0, 0, 0));
      o->setAngularVelocity(btVector3(0, 0, 0));
      attachLoose(*o);
      removeMoving(&p);  // swaps the last one into slot i
    }
  }

  struct SleeperSearch : btBroadphaseAabbCallback {
    std::vector<Body*>* out = nullptr;
    bool process(const btBroadphaseProxy* p) override {
      const Proxy* x = proxyOf(p);
      if (x->body && x->motion == Motion::Parked) out->push_back(x->body);
      return true;
    }
  };

  void wakeSleepersNearChanges() {
    if (wakeBoxes.empty()) return;
    std::vector<Body*> found;
    SleeperSearch search;
    search.out = &found;
    btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
    for (std::size_t i = 0; i + 1 < wakeBoxes.size(); i += 2)
      broadphase.aabbTest(wakeBoxes[i] - margin, wakeBoxes[i + 1] + margin, search);
    wakeBoxes.clear();
    for (Body* b : found) unpark(*b, false);
  }

  void applyCommands(float dt) {
    for (Entity* e : commanded) {
      e->commanded = false;
      Rigidbody* rb = e->rb;
      if (!rb || !e->body) continue;
      Body& b = *e->body;
      using S = Rigidbody::SleepCommand;
      const glm::vec3 zero(0.0f);
      bool pushes = (rb->hasVelocity_ && rb->setVelocity_ != zero) ||
                    (rb->hasAngularVelocity_ && rb->setAngularVelocity_ != zero) || rb->force_ != zero ||
                    rb->impulse_ != zero || rb->accel_ != zero || rb->deltaV_ != zero ||
                    rb->torque_ != zero || rb->angularImpulse_ != zero || rb->angularAccel_ != zero ||
                    rb->angularDeltaV_ != zero;
      if (!rb->isKinematic()) {
        if (rb->sleepCommand_ == S::Sleep && !pushes)
          park(b);
        else if (rb->sleepCommand_ == S::Wake || pushes)
          unpark(b, true);
      }
      if (b.proxy.motion == Motion::Dynamic) {
        btRigidBody& o = *b.object;
        // Frozen axes hold against set velocities too, not only against forces.
        btVector3 lf = o.getLinearFactor(), af = o.getAngularFactor();
        if (rb->hasVelocity_) o.setLinearVelocity(lf * toBt(rb->setVelocity_));
        if (rb->hasAngularVelocity_) o.setAngularVelocity(af * toBt(rb->setAngularVelocity_));
        o.setLinearVelocity(o.getLinearVelocity() + lf * toBt(rb->accel_ * dt + rb->deltaV_));
        o.setAngularVelocity(o.getAngularVelocity() + af * toBt(rb->angularAccel_ * dt + rb->angularDeltaV_));
        if (rb->force_ != zero) o.applyCentralForce(toBt(rb->force_));
        if (rb->impulse_ != zero) o.applyCentralImpulse(toBt(rb->impulse_));
        if (rb->torque_ != zero) o.applyTorque(toBt(rb->torque_));
        if (rb->angularImpulse_ != zero) o.applyTorqueImpulse(toBt(rb->angularImpulse_));
        if (pushes) o.activate(true);
      }
      rb->clearCommands();
    }
    commanded.clear();
  }

  // Dynamic bodies' poses go to their Transforms; the object's own triggers follow at once, ready
  // for the next step's test.
  void writeBack() {
    for (Body* b : awake) {
      const btTransform& t = b->object->getWorldTransform();
      glm::vec3 p = toGl(t.getOrigin() - t.getBasis() * toBt(b->com));
      glm::quat q = toGl(t.getRotation());
      Entity& e = *b->proxy.entity;
      e.tf->setPositionAndRotation(p, q);
      synced(e);
      if (e.parts.empty()) continue;
      btTransform objectPose = pose(p, q);
      for (auto& part : e.parts) placePart(*part, objectPose, step + 1);
    }
  }

  void parkSleepers() {
    for (std::size_t i = 0; i < awake.size();) {
      Body* b = awake[i];
      if (b->object->getActivationState() == ISLAND_SLEEPING)
        park(*b);  // removes it from `awake`, moving the last one here
      else
        ++i;
    }
  }

  // ---- contacts ----

  static bool gone(const ColliderRec* r) {
    return !r->registered || r->destroyed || r->collider->isDestroyRequested() ||
           r->collider->gameObject()->isDestroyRequested();
  }

  static Collider* colliderOf(const Proxy& p, int index) {
    if (p.part) return p.part->collider;
    const Body& b = *p.body;
    if (b.children.empty()) return nullptr;
    if (!b.compound) return b.children[0];
    return index >= 0 && index < static_cast<int>(b.children.size()) ? b.children[index] : nullptr;
  }

  static ColliderRec* recOf(const Proxy& p, int index) {
    if (p.part) return p.part->rec;
    const Body& b = *p.body;
    if (b.recs.empty()) return nullptr;
    if (!b.compound) return b.recs[0];
    return index >= 0 && index < static_cast<int>(b.recs.size()) ? b.recs[index] : nullptr;
  }

  static float speedOf(const Body& b) {
    const btRigidBody& o = *b.object;
    return std::max(o.getLinearVelocity().length(), o.getAngularVelocity().length());
  }

  bool wakes(const Proxy& p) const {
    if (p.motion == Motion::Moving) return p.movedStep == step;
    return p.motion == Motion::Dynamic && speedOf(*p.body) > kWakeSpeed;
  }

  void compactContacts() {
    std::size_t w = 0;
    for (std::uint32_t slot : active) {
      Contact& c = contacts[slot];
      if (c.state == ContactState::Dead) {
        c = Contact{};
        freeContacts.push_back(slot);
      } else {
        active[w++] = slot;
      }
    }
    active.resize(w);
    for (ColliderRec* r : garbage) {
      std::size_t at = r->slot;
      recs[at] = std::move(recs.back());
      recs[at]->slot = at;
      recs.pop_back();
    }
    garbage.clear();
  }

  void dropRecIfIdle(ColliderRec* r) {
    if (r->garbage || !r->pairs.empty() || (r->registered && !r->destroyed)) return;
    r->garbage = true;
    garbage.push_back(r);
    if (!r->destroyed) r->collider->rec_ = nullptr;
  }

  void kill(std::uint32_t slot) {
    Contact& c = contacts[slot];
    c.state = ContactState::Dead;
    std::erase(c.a->pairs, slot);
    std::erase(c.b->pairs, slot);
    dropRecIfIdle(c.a);
    dropRecIfIdle(c.b);
  }

  void queueExit(std::uint32_t slot) {
    Contact& c = contacts[slot];
    contactIndex.erase(PairKey{c.a->id, c.b->id});
    if (c.entered) {
      c.state = ContactState::ExitQueued;
      events.push_back({EventKind::Exit, slot});
    } else {
      kill(slot);
    }
  }

  // Colliders that went away since the step are seen when the events are delivered.
  void touch(ColliderRec* ra, ColliderRec* rb) {
    if (ra->id > rb->id) std::swap(ra, rb);
    std::uint32_t slot =
        freeContacts.empty() ? static_cast<std::uint32_t>(contacts.size()) : freeContacts.back();
    std::uint32_t found = contactIndex.findOrInsert(PairKey{ra->id, rb->id}, slot);
    if (found != PairIndex::kNone) {
      Contact& c = contacts[found];
      if (c.seen == step) return;
      c.seen = step;
      events.push_back({EventKind::Stay, found});
      return;
    }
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

  void scanContacts() {
    compactContacts();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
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
        if (ra && rb) touch(ra, rb);
        continue;
      }
      if (a.motion == Motion::Parked && wakes(b)) toWake.push_back(a.body);
      if (b.motion == Motion::Parked && wakes(a)) toWake.push_back(b.body);
    }
    // Exits go first: a trigger that slides from one collider of an object to another in one step
    // sees exit, then enter, and a flag kept by the callbacks ends up right.
    std::size_t touching = events.size();
    for (std::uint32_t slot : active) {
      Contact& c = contacts[slot];
      if (c.state == ContactState::Live && c.seen != step) queueExit(slot);
    }
    std::rotate(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(touching), events.end());
  }

  void send(EventKind kind, ColliderRec* self, ColliderRec* other) {
    if (self->destroyed || other->destroyed) return;
    GameObject* go = self->collider->gameObject();
    if (go->isDestroyRequested()) return;
    Collider& arg = *other->collider;
    // Index loop: a callback may add components to this object.
    for (std::size_t i = 0; i < go->components().size(); ++i) {
      Component* c = go->components()[i].get();
      if (!c->isActiveAndEnabled() || c->isDestroyRequested()) continue;
      switch (kind) {
        case EventKind::Enter:
          c->onTriggerEnter(arg);
          break;
        case EventKind::Stay:
          c->onTriggerStay(arg);
          break;
        case EventKind::Exit:
          c->onTriggerExit(arg);
          break;
      }
      // Destroyed at once by the callback: this object or the other may be freed memory now.
      if (self->destroyed || other->destroyed || go->isDestroyRequested()) return;
    }
  }

  void deliver(const Event& ev) {
    Contact& c = contacts[ev.slot];
    ColliderRec* a = c.a;
    ColliderRec* b = c.b;
    if (ev.kind == EventKind::Exit) {
      if (c.state != ContactState::ExitQueued) return;
      kill(ev.slot);
    } else {
      if (c.state != ContactState::Live || gone(a) || gone(b)) return;
      if (ev.kind == EventKind::Enter) c.entered = true;
      if (!c.entered) return;
    }
    send(ev.kind, a, b);
    send(ev.kind, b, a);
  }

  void dispatchEvents() {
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
  void colliderDestroyed(ColliderRec* r) {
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
        if (!comp->isActiveAndEnabled() || comp->isDestroyRequested()) continue;
        comp->onTriggerExit(*self);
        if (other->destroyed || go->isDestroyRequested()) break;
      }
    }
    dropRecIfIdle(r);
  }

  void runStep(float dt) {
    fixedDt = dt;
    ++step;
    dispatcher.step = step;
    flushDirty();
    // Index loop: follow() may rebuild an entity but never adds or removes one.
    for (std::size_t i = 0; i < watch.size(); ++i)
      if (watch[i].tf->version() != watch[i].synced) follow(*watch[i].entity);
    wakeSleepersNearChanges();
    // After the wake-ups: a prop put to sleep as it was created stays asleep even where the
    // objects of an unloaded scene have just vanished.
    applyCommands(dt);
    demoteStill();
    world.stepSimulation(dt, 0);
    writeBack();
    scanContacts();
    parkSleepers();
    for (Body* b : toWake) unpark(*b, true);
    toWake.clear();
    dispatchEvents();
  }
};

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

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

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius,
                                                   std::uint32_t layerMask, bool includeTriggers) {
  std::vector<Collider*> out;
  if (!std::isfinite(radius) || !std::isfinite(center.x) || !std::isfinite(center.y) ||
      !std::isfinite(center.z)) {
    Log::warning("overlapSphere: ignoring a query with a center or radius that is not finite");
    return out;
  }
  radius = std::fabs(radius);
  Impl& m = *impl_;
  m.flushDirty();
  struct Candidates : btBroadphaseAabbCallback {
    std::vector<const Proxy*> found;
    bool process(const btBroadphaseProxy* p) override {
      found.push_back(proxyOf(p));
      return true;
    }
  } candidates;
  btVector3 c = toBt(center), r(radius, radius, radius);
  m.broadphase.aabbTest(c - r, c + r, candidates);
  for (const Proxy* p : candidates.found) {
    if (p->ghost || !(layerMask >> p->layer & 1u) || (p->trigger && !includeTriggers)) continue;
    if (p->part) {
      if (sphereMeets(p->part->info, p->part->object->getWorldTransform(), c, radius))
        out.push_back(p->part->collider);
      continue;
    }
    const Body& b = *p->body;
    const btTransform& t = b.object->getWorldTransform();
    for (std::size_t i = 0; i < b.children.size(); ++i)
      if (sphereMeets(b.infos[i], t * b.infos[i].local, c, radius)) out.push_back(b.children[i]);
  }
  std::sort(out.begin(), out.end(),
            [](Collider* x, Collider* y) { return x->instanceId() < y->instanceId(); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit* hit, std::uint32_t layerMask, bool includeTriggers) {
  float len = glm::length(direction);
  if (!std::isfinite(len) || len <= 0.0f || !(maxDistance > 0.0f)) return false;
  if (!std::isfinite(maxDistance)) maxDistance = 1e6f;
  Impl& m = *impl_;
  m.flushDirty();
  btVector3 from = toBt(origin), to = toBt(origin + direction / len * maxDistance);
  struct Closest : btCollisionWorld::ClosestRayResultCallback {
    Closest(const btVector3& f, const btVector3& t) : ClosestRayResultCallback(f, t) {}
    std::uint32_t mask = 0;
    bool triggers = true;
    int child = -1;
    bool needsCollision(btBroadphaseProxy* p) const override {
      const Proxy* x = proxyOf(p);
      return !x->ghost && (mask >> x->layer & 1u) && (triggers || !x->trigger);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
  } cb(from, to);
  cb.mask = layerMask;
  cb.triggers = includeTriggers;
  m.world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  Collider* col = Impl::colliderOf(*proxyOf(cb.m_collisionObject), cb.child);
  if (!col) return false;
  if (hit) {
    hit->collider = col;
    hit->point = toGl(cb.m_hitPointWorld);
    hit->normal = toGl(cb.m_hitNormalWorld.normalized());
    hit->distance = cb.m_closestHitFraction * maxDistance;
  }
  return true;
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
  Stats s;
  for (const Watch& w : impl_->watch) {
    const Entity* e = w.entity;
    for (const auto& p : e->parts) {
      if (p->proxy.trigger)
        ++s.triggers;
      else if (p->proxy.motion == Motion::Moving)
        ++s.kinematicBodies;
      else
        ++s.staticColliders;
    }
    if (!e->body) continue;
    switch (e->body->proxy.motion) {
      case Motion::Dynamic:
        ++(e->body->object->isActive() ? s.awakeBodies : s.sleepingBodies);
        break;
      case Motion::Parked:
        ++s.sleepingBodies;
        break;
      case Motion::Moving:
        ++s.kinematicBodies;
        break;
      case Motion::Static:
        break;
    }
  }
  for (std::uint32_t slot : impl_->active)
    if (impl_->contacts[slot].state == ContactState::Live) ++s.touchingPairs;
  return s;
}

}  // namespace engine
