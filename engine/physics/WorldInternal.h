#pragma once

// The physics world's own types, shared by its source files; nothing outside engine/physics
// includes this header.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PairIndex.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerGroup.h"

// How the world keeps its cost proportional to what moves:
// - Only awake dynamic bodies and kinematic bodies are in Bullet's list of collision objects,
//   which its per-step loops walk. Static colliders, triggers and sleeping ("parked") bodies live
//   in the broadphase alone and get new bounds only when their Transform moves them.
// - A trigger is filed in the broadphase with slack around its bounds and refiled only when its
//   bounds leave the filed box, so a moving trigger does not search the tree for partners every
//   step; the near phase drops the pairs whose real bounds are apart before any shape test.
// - Triggers have broadphase trees of their own, one per layer: a search walks only the trees of
//   the layers it meets, so the crowd of triggers around a hole costs its other triggers nothing.
// - A trigger-only object that changes scale has its shapes resized in place: it keeps its
//   broadphase entries and pairs.
// - A sleeping dynamic body is parked: it becomes a static object until something wakes it, so it
//   makes no pairs with the ground and is not simulated.
// - The pair filter only keeps pairs that can produce an event or a push; a trigger pair whose two
//   sides have not moved keeps its old contacts without a new test.
// - The pair cache knows every proxy's partners, so removing an object costs its own pairs only,
//   and the near phase visits only the pairs of proxies that moved or got a new pair.
// - A trigger's sphere against a box is one nearest-point test, not the general convex one.
// - An object whose colliders are all lone sphere triggers centred on it (a hole's rim markers)
//   follows its position alone: a ball's turn changes neither its bounds nor any test.
// - The triggers under a TriggerGroup share one compound entry: a snake's segments, which all
//   move every step, cost one broadphase update. The group's entry is what goes on the visit list.
//   A group's pair with a trigger of its own rig that it does not meet (a snake's own head) gets no
//   shape test, and a tree-less group's test against a ball is skipped while no member's ball can
//   reach it.

namespace engine {
namespace physics_detail {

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

inline btVector3 toBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 toGl(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGl(const btQuaternion& q) {
  return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform pose(const glm::vec3& p, const glm::quat& q) {
  return btTransform(toBt(q), toBt(p));
}
inline btTransform offset(const glm::vec3& v) {
  return btTransform(btQuaternion::getIdentity(), toBt(v));
}
// t * offset(v), without multiplying the basis by the identity.
inline btTransform shifted(const btTransform& t, const glm::vec3& v) {
  return btTransform(t.getBasis(), t(toBt(v)));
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
struct Group;

// A proxy's partner and where their pair sits in the pair cache's array.
struct Partner {
  btBroadphaseProxy* proxy;
  int pair;
};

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
  bool fresh = false;   // it has a pair the near phase has not seen yet
  bool listed = false;  // in the dispatcher's list of proxies to visit
  // A pair of it was turned away because both sides were of one hierarchy, which can change
  // without a new proxy: its searches look at its whole box, not only at what its old box missed.
  mutable bool nested = false;
  Entity* entity = nullptr;
  Part* part = nullptr;                          // a standalone collider
  Body* body = nullptr;                          // or a rigidbody
  Group* group = nullptr;                        // or a trigger group
  std::vector<Partner> partners;                 // kept by the pair cache
  btVector3 filedLo{0, 0, 0}, filedHi{0, 0, 0};  // a trigger's box in the broadphase
  // How far a trigger's bounds have travelled: the sum of its centre's moves and its growth.
  float travel = 0.0f;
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
  // hookBit of each contact hook that no component of the object overrides, as found when
  // Component::madeCount() was quietAt; only a component made since could listen.
  unsigned quiet = 0;
  std::uint64_t quietAt = 0;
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
// A trigger of a group has no object of its own: its shape is a child of the group's.
struct Part {
  Proxy proxy;
  Collider* collider = nullptr;
  ColliderRec* rec = nullptr;  // the collider's contact record, valid while the part exists
  ShapeInfo info;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody of mass 0 for solids
  Group* group = nullptr;
  int groupIndex = -1;   // its child index in the group's compound
  bool resized = false;  // a member's shape changed size since the group was last posed
  int stillSteps = 0;
  int movingIndex = -1;
};

// A trigger group's compound. A group whose members move against the root every step (a snake's
// segments) has no tree of children: refitting a leaf per member every step cost more than Bullet's
// compound test spends checking each child's bounds in turn. Other groups keep the tree and refit
// it exactly, as Bullet's own update does.
class GroupShape : public btCompoundShape {
 public:
  using btCompoundShape::btCompoundShape;
  // Also gives the child's new bounds, so the caller can gather the compound's bounds without a
  // second pass over every child.
  void moveChild(int index, const btTransform& t, btVector3& lo, btVector3& hi) {
    btCompoundShapeChild& c = m_children[index];
    c.m_transform = t;
    c.m_childShape->getAabb(t, lo, hi);
    if (!m_dynamicAabbTree || !c.m_node) return;
    btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
    m_dynamicAabbTree->update(c.m_node, bounds);
  }
  // Puts a ball child at `at` (its turn changes nothing of a ball) and gives its bounds; false if
  // it stands where it stood and has kept its size.
  bool placeBall(int index, const btVector3& at, bool resized, btVector3& lo, btVector3& hi) {
    btCompoundShapeChild& c = m_children[index];
    const float r = static_cast<const btSphereShape*>(c.m_childShape)->getRadius();
    const btVector3 extent(r, r, r);
    lo = at - extent;
    hi = at + extent;
    if (!resized && c.m_transform.getOrigin() == at) return false;
    c.m_transform.setOrigin(at);
    if (m_dynamicAabbTree && c.m_node) {
      btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
      m_dynamicAabbTree->update(c.m_node, bounds);
    }
    return true;
  }
  void childAabb(int index, btVector3& lo, btVector3& hi) const {
    const btCompoundShapeChild& c = m_children[index];
    c.m_childShape->getAabb(c.m_transform, lo, hi);
  }
  // The compound's bounds from its children's, gathered in child order with the same comparisons
  // as recalculateLocalAabb, so they come out bit for bit the same.
  void setLocalAabb(const btVector3& lo, const btVector3& hi) {
    m_localAabbMin = lo;
    m_localAabbMax = hi;
  }
};

// The triggers below one TriggerGroup: one collision object whose compound shape holds every
// member's shape, posed at the group's root. The broadphase sees the group once; the child pair
// filter (childPairAllowed) keeps each member to the layers its own layer meets.
struct Group {
  Proxy proxy;
  TriggerGroup* owner = nullptr;
  Transform* tf = nullptr;  // the root's
  std::uint32_t synced = 0;
  std::vector<Part*> members;  // in the compound's child order
  std::unique_ptr<GroupShape> compound;
  std::unique_ptr<btCollisionObject> object;
  std::uint32_t layers = 0;  // the members' layers
  std::uint32_t meets = 0;   // the layers any member meets
  bool moved = false;        // a member moved or was resized: pose the children again
  bool rebuild = false;      // members joined or left: a new compound and broadphase entry
  bool queued = false;
  bool membersMove = false;  // its TriggerGroup's setting
  // The root's lossy scale as read in step scaleStep (while its members are followed).
  glm::vec3 rootScale{1.0f};
  std::uint32_t scaleStep = 0;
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
  // Every collider is a lone sphere trigger centred on the object (a hole's rim markers): they
  // follow its position alone, as a ball's turn changes neither its bounds nor any test.
  bool centredBalls = false;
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

// The per-step version check reads only this flat list and the Transforms it points to.
struct Watch {
  const Transform* tf;
  std::uint32_t synced;
  Entity* entity;
};

inline Proxy* proxyOf(const btCollisionObject* o) {
  return static_cast<Proxy*>(o->getUserPointer());
}
// The child pair filter of compound shapes: a grouped trigger meets what its own layer meets,
// except colliders of its own object. Every shape of the world carries its proxy as user pointer.
bool childPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1);

// Bullet's solver with row steps that do their four dot products side by side, where the processor
// allows; they give the same results as Bullet's own. Bullet picks its row steps again at every
// solve's set-up, so they are put back after it.
class Solver : public btSequentialImpulseConstraintSolver {
 public:
  // The packed row step for friction rows (with an upper limit) or contact rows (a lower limit
  // alone), or null where the processor has none (Bullet's own are then kept).
  static btSingleConstraintRowSolver packedRow(bool upperLimit);

 protected:
  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                        btPersistentManifold** manifolds, int numManifolds,
                                        btTypedConstraint** constraints, int numConstraints,
                                        const btContactSolverInfo& info, btIDebugDraw* draw) override;
};
// Whether no member of the group may meet `other` (a trigger of the group's own object or below it,
// for a group that does not meet its own triggers).
bool groupKeptApart(const Group& g, const Proxy& other);

// The proxies whose pairs the next collision test must visit: those that moved (by movedStep) or
// got a new pair. A pair whose two sides did neither is left alone, which costs nothing at all.
struct VisitList {
  std::vector<Proxy*> proxies;
  void add(Proxy& p) {
    if (p.listed) return;
    p.listed = true;
    proxies.push_back(&p);
  }
  void moved(Proxy& p, std::uint32_t when) {
    p.movedStep = when;
    add(p);
  }
  void fresh(Proxy& p) {
    p.fresh = true;
    add(p);
  }
  // The proxy is going away.
  void drop(Proxy& p) {
    if (!p.listed) return;
    std::erase(proxies, &p);
    p.listed = false;
  }
};

inline Proxy* proxyOf(const btBroadphaseProxy* p) {
  return proxyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet's hashed pair cache, plus each proxy's partner list: removing a proxy then costs its own
// pairs instead of a walk over every pair of the world. A partner knows its pair's place in the
// array, so the near phase reaches the pair without a hash lookup; and each pair knows its two
// places in its sides' partner lists, so a pair that goes or moves is found there at once (a big
// trigger has hundreds of partners).
class PairCache : public btHashedOverlappingPairCache {
 public:
  VisitList* visits = nullptr;
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
  void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* d) override;
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* p, btDispatcher* d) override;
  void cleanProxyFromPairs(btBroadphaseProxy* p, btDispatcher* d) override;

  btBroadphasePair& at(const Partner& p) { return getOverlappingPairArray()[p.pair]; }

 private:
  void unlink(int pair, int side);
  // By pair index: where the pair sits in its first and its second side's partner list.
  std::vector<std::array<int, 2>> slots_;
};

// Picks the trigger sphere-box test for pairs with a trigger, the general one (`general`) else.
struct TriggerSphereBoxFunc : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithmCreateFunc* general = nullptr;
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b) override;
};

// A compound against a ball: Bullet's test, skipped where it would change nothing.
struct CompoundBallFunc : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b) override;
};

// The manifolds of solid pairs (neither side a trigger), in the order they have in the
// dispatcher's list, as the island search sees them. A trigger's manifold never joins an island
// nor wakes anything there (a trigger is a static object without contact response), and the
// world holds hundreds of them, which that search would walk every step.
class SolidManifolds : public btDispatcher {
 public:
  explicit SolidManifolds(btDispatcher& all) : all_(all) {}
  void added(btPersistentManifold* m) { list_.push_back(m); }
  void released(btPersistentManifold* m);
  // Puts the list in the dispatcher's order again: a manifold released there lets the last one
  // take its place.
  void sort();

  btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                      btPersistentManifold* shared, ebtDispatcherQueryType type) override {
    return all_.findAlgorithm(a, b, shared, type);
  }
  btPersistentManifold* getNewManifold(const btCollisionObject* a, const btCollisionObject* b) override {
    return all_.getNewManifold(a, b);
  }
  void releaseManifold(btPersistentManifold* m) override { all_.releaseManifold(m); }
  void clearManifold(btPersistentManifold* m) override { all_.clearManifold(m); }
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return all_.needsCollision(a, b);
  }
  bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
    return all_.needsResponse(a, b);
  }
  void dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info,
                                 btDispatcher* d) override {
    all_.dispatchAllCollisionPairs(cache, info, d);
  }
  int getNumManifolds() const override { return static_cast<int>(list_.size()); }
  btPersistentManifold* getManifoldByIndexInternal(int index) override {
    return list_[static_cast<std::size_t>(index)];
  }
  btPersistentManifold** getInternalManifoldPointer() override {
    return list_.empty() ? nullptr : list_.data();
  }
  btPoolAllocator* getInternalManifoldPool() override { return all_.getInternalManifoldPool(); }
  const btPoolAllocator* getInternalManifoldPool() const override {
    return static_cast<const btDispatcher&>(all_).getInternalManifoldPool();
  }
  void* allocateCollisionAlgorithm(int size) override { return all_.allocateCollisionAlgorithm(size); }
  void freeCollisionAlgorithm(void* p) override { all_.freeCollisionAlgorithm(p); }

 private:
  btDispatcher& all_;
  std::vector<btPersistentManifold*> list_;
  bool unsorted_ = false;
};

class Dispatcher : public btCollisionDispatcher {
 public:
  explicit Dispatcher(btCollisionConfiguration* c) : btCollisionDispatcher(c) {
    setNearCallback(&nearCallback);
    sphereBox_.general = c->getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
    boxSphere_.general = c->getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE);
    boxSphere_.m_swapped = true;
    registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox_);
    registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere_);
    ballCompound_.m_swapped = true;
    registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &compoundBall_);
    registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &ballCompound_);
  }
  std::uint32_t step = 0;
  VisitList* visits = nullptr;
  const std::vector<Body*>* awake = nullptr;  // dynamic bodies: they move every step
  float gap = -1.0f;  // how far the last trigger sphere-box test was from flipping, or -1
  SolidManifolds solids{*this};

  btPersistentManifold* getNewManifold(const btCollisionObject* a, const btCollisionObject* b) override;
  void releaseManifold(btPersistentManifold* m) override;

  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
  void dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;

 private:
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
  static void ballsNearCallback(btBroadphasePair& pair, const Proxy& a, const Proxy& b,
                                btCollisionDispatcher& d, const btDispatcherInfo& info);
  btManifoldArray& manifoldsOf(btBroadphasePair& pair);
  bool manifoldTouches(btBroadphasePair& pair);
  void visit(btOverlappingPairCache& cache, btBroadphaseProxy* bp, const btDispatcherInfo& info);
  btManifoldArray scratch;
  TriggerSphereBoxFunc sphereBox_, boxSphere_;
  CompoundBallFunc compoundBall_, ballCompound_;
};

// Bullet's dynamic tree broadphase with a leaner search for a moved proxy's new partners, testing
// one fixed box against each node instead of keeping a stack of node pairs. Moved triggers and
// bodies refile thousands of times a match, and that search is most of their cost.
// Triggers live in trees of their own, one per layer (and one for trigger groups), outside
// Bullet's two sets: a search visits only the trees of layers it meets, so a hole's triggers,
// which crowd each other, are not walked by its other triggers' searches. A refiled trigger offers
// the pair cache only the leaves its old box missed.
class Broadphase : public btDbvtBroadphase {
 public:
  using btDbvtBroadphase::btDbvtBroadphase;
  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin = btVector3(0, 0, 0),
               const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                btBroadphaseAabbCallback& callback) override;

  // A proxy's stage from here up names its trigger tree; Bullet's own stages are below.
  static constexpr int kTriggerStage = STAGECOUNT + 1;
  static constexpr int kGroupTree = 32;  // after the 32 layers' trees

 private:
  void search(const btDbvtNode* leaf, const btDbvtVolume* old);
  void pairWith(const btDbvt& tree, const btDbvtNode* leaf, const btDbvtVolume* old, std::uint32_t layers);
  void refileTrigger(btDbvtProxy* p, const btVector3& aabbMin, const btVector3& aabbMax);
  btDbvt& triggerTree(int index);
  std::unique_ptr<btDbvt> triggerTrees_[kGroupTree + 1];
  std::vector<int> usedTrees_;  // ascending
  std::vector<const btDbvtNode*> stack_;
  btAlignedObjectArray<const btDbvtNode*> rayStack_;
};

// Bullet's island search, fed only the pairs of simulated bodies: its own walks every pair of
// the world each step, and nearly all of them are trigger and resting pairs that never join an
// island. The pairs are united in the order of the pair array, as Bullet's walk does, so the
// islands and the solver's order come out the same.
class IslandManager : public btSimulationIslandManager {
 public:
  explicit IslandManager(PairCache& pairs) : pairs_(pairs) {}
  void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override;

 private:
  PairCache& pairs_;
  std::vector<int> order_;
};

// The dynamics world with the island manager above in place of its own.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
                btSimulationIslandManager* islands);

 protected:
  void createPredictiveContacts(btScalar timeStep) override;
  // The island search and the solver are given the solid pairs' manifolds alone.
  void solveConstraints(btContactSolverInfo& info) override;
};

}  // namespace physics_detail

// Only the physics sources see this header, so its types are used unqualified there.
using namespace physics_detail;

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config};
  PairCache pairCache;
  Broadphase broadphase{&pairCache};
  Solver solver;
  PairFilter filter;
  IslandManager islands{pairCache};
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config, &islands};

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
  std::vector<Event> exitScratch;  // scanContacts() moves the step's exits ahead of the others
  std::vector<std::unique_ptr<ColliderRec>> recs;  // owner of every record
  std::vector<ColliderRec*> garbage;               // idle records, freed between steps
  std::unordered_map<const TriggerGroup*, std::unique_ptr<Group>> groups;
  std::vector<std::unique_ptr<Group>> retired;  // of disabled TriggerGroups, until their members leave
  std::vector<Group*> queuedGroups;             // to pose or rebuild before the next test
  VisitList visits;

  Impl();
  ~Impl();

  // ---- entities ----

  Entity* find(const GameObject* g) {
    auto it = byObject.find(g);
    return it == byObject.end() ? nullptr : it->second.get();
  }

  Entity& entityFor(GameObject* g);

  void synced(Entity& e) { watch[static_cast<std::size_t>(e.index)].synced = e.tf->version(); }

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

  void freeEntity(Entity* e);
  void releaseIfEmpty(Entity* e);

  // ---- bullet objects ----

  void attachLoose(btCollisionObject& o);
  void fileTrigger(Proxy& p, btCollisionObject& o);
  void detachLoose(btCollisionObject& o);
  void rememberBounds(const btCollisionObject& o);
  void removePart(Part& p, bool wakeNeighbours);
  void destroyObjects(Entity& e, bool wakeNeighbours);
  void removeMoving(Part* p);
  void addBody(Body& b);
  void removeBody(Body& b);
  void setMotion(Body& b, Motion m);
  void park(Body& b);
  void unpark(Body& b, bool wakeNeighbours);
  void applyBodyProps(Body& b);
  int validLayer(const GameObject& g);
  std::unique_ptr<Part> makePart(Entity& e, Collider* c, const btTransform& objectPose, TriggerGroup* group);
  void makeBody(Entity& e, const std::vector<Collider*>& solids, const btTransform& objectPose, Motion motion,
                const btVector3& v, const btVector3& w);
  void build(Entity& e);

  // ---- trigger groups ----

  TriggerGroup* groupFor(const Entity& e) const;
  void join(Part& p, TriggerGroup& owner);
  void leave(Part& p);
  void queue(Group& g);
  void memberMoved(Part& p) {
    queue(*p.group);
    p.group->moved = true;
  }
  btTransform memberPose(const Part& p, const btTransform& groupPose, const glm::vec3& rootScale) const;
  void rebuildGroup(Group& g);
  void poseGroup(Group& g);
  void syncGroups(bool pose);
  void markSubtree(const Transform& t);

  // ---- the step ----

  void flushDirty();
  void placePart(Part& p, const btTransform& objectPose, std::uint32_t when);
  void placeBall(Part& p, const btVector3& at, std::uint32_t when);
  bool resizeTriggers(Entity& e);
  void follow(Entity& e);
  void demoteStill();
  void wakeSleepersNearChanges();
  void applyCommands(float dt);
  void writeBack();
  void parkSleepers();

  // ---- contacts ----

  static bool gone(const ColliderRec* r) {
    return !r->registered || r->destroyed || r->collider->isDestroyRequested() ||
           r->collider->gameObject()->isDestroyRequested();
  }

  static Collider* colliderOf(const Proxy& p, int index) {
    if (p.part) return p.part->collider;
    if (p.group)
      return index >= 0 && index < static_cast<int>(p.group->members.size())
                 ? p.group->members[static_cast<std::size_t>(index)]->collider
                 : nullptr;
    const Body& b = *p.body;
    if (b.children.empty()) return nullptr;
    if (!b.compound) return b.children[0];
    return index >= 0 && index < static_cast<int>(b.children.size())
               ? b.children[static_cast<std::size_t>(index)]
               : nullptr;
  }

  static ColliderRec* recOf(const Proxy& p, int index) {
    if (p.part) return p.part->rec;
    if (p.group)
      return index >= 0 && index < static_cast<int>(p.group->members.size())
                 ? p.group->members[static_cast<std::size_t>(index)]->rec
                 : nullptr;
    const Body& b = *p.body;
    if (b.recs.empty()) return nullptr;
    if (!b.compound) return b.recs[0];
    return index >= 0 && index < static_cast<int>(b.recs.size()) ? b.recs[static_cast<std::size_t>(index)]
                                                                 : nullptr;
  }

  static float speedOf(const Body& b) {
    const btRigidBody& o = *b.object;
    return std::max(o.getLinearVelocity().length(), o.getAngularVelocity().length());
  }

  bool wakes(const Proxy& p) const;
  void compactContacts();
  void dropRecIfIdle(ColliderRec* r);
  void kill(std::uint32_t slot);
  void queueExit(std::uint32_t slot);
  void touch(ColliderRec* ra, ColliderRec* rb, int& hint);
  void touchUnhinted(ColliderRec* ra, ColliderRec* rb, int& hint);
  void scanContacts();
  void deliver(const Event& ev);
  void dispatchEvents();
  void colliderDestroyed(ColliderRec* r);
  void runStep(float dt);
};

}  // namespace engine
