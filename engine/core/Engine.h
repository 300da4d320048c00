#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"

namespace engine {

// A part of the engine that takes a turn in the frame (physics, tweens, input, drawing, audio, HTTP).
// Systems are created on first use with Engine::system<T>() and live as long as the engine.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void onFrameStart() {}                  // before any fixed step: input, HTTP polling
  virtual void onFixedStep(float) {}              // after the fixed updates: the physics step and contacts
  virtual void onAfterRoutines() {}               // with the delayed calls: tweens
  virtual void onRender() {}                      // after the late updates
  virtual void onFrameEnd() {}                    // after deferred destruction
  virtual void onObjectDestroyed(GameObject&) {}  // an object is about to be freed
  virtual void onComponentDestroyed(Component&) {}
  virtual void onLayerChanged(GameObject&) {}  // takes effect from the next physics step
};

// The engine: one scene of objects, the clocks, the frame loop, routines, delayed calls, templates
// and the build list. One engine runs at a time; the newest constructed one is current.
//
// One frame (step):
//   clocks advance -> systems' onFrameStart -> pending starts -> fixed steps while fixedTime lags
//   game time (each: fixedUpdate on live components, then systems' onFixedStep) -> update ->
//   routines resume -> delayed calls, then systems' onAfterRoutines -> lateUpdate -> onRender ->
//   deferred destruction -> a requested scene load -> systems' onFrameEnd.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool exists();
  bool inFrame() const { return inFrame_; }

  void step(float realDeltaSeconds);
  Clock& clock() { return clock_; }
  SceneManager& scenes() { return scenes_; }
  Templates& templates() { return templates_; }

  template <class T>
  T& system() {
    const std::size_t slot = systemSlot<T>();
    if (slot < systemBySlot_.size() && systemBySlot_[slot]) return static_cast<T&>(*systemBySlot_[slot]);
    auto s = std::make_unique<T>();
    T& ref = *s;
    systemOrder_.push_back(s.get());
    if (systemBySlot_.size() <= slot) systemBySlot_.resize(slot + 1, nullptr);
    systemBySlot_[slot] = s.get();
    systems_.emplace(std::type_index(typeid(T)), std::move(s));
    return ref;
  }
  template <class T>
  T* findSystem() {
    const std::size_t slot = systemSlot<T>();
    return slot < systemBySlot_.size() ? static_cast<T*>(systemBySlot_[slot]) : nullptr;
  }

  // The live objects of a list that keeps the freed ones' places empty until it is compacted.
  class ObjectRange {
   public:
    using Slot = std::unique_ptr<GameObject>;
    class iterator {
     public:
      iterator(const Slot* p, const Slot* end) : p_(p), end_(end) { skip(); }
      const Slot& operator*() const { return *p_; }
      iterator& operator++() {
        ++p_;
        skip();
        return *this;
      }
      bool operator==(const iterator& o) const { return p_ == o.p_; }

     private:
      void skip() {
        while (p_ != end_ && !*p_) ++p_;
      }
      const Slot* p_;
      const Slot* end_;
    };
    explicit ObjectRange(const std::vector<Slot>& v) : v_(v) {}
    iterator begin() const { return {v_.data(), v_.data() + v_.size()}; }
    iterator end() const { return {v_.data() + v_.size(), v_.data() + v_.size()}; }

   private:
    const std::vector<Slot>& v_;
  };
  // Every object of the scene (roots and children), in creation order.
  ObjectRange objects() const { return ObjectRange(objects_); }
  std::size_t objectCount() const { return objects_.size() - freedSlots_; }
  // Components walked by a frame hook; for tests and reports.
  std::size_t walkedCount(FrameHook hook) const { return live_[static_cast<int>(hook)].size(); }

  // Requests destruction; the object (with its children) or component is freed at the end of the frame.
  void destroy(GameObject* obj);
  void destroy(Component* c);
  void destroy(GameObject* obj, float delaySeconds);
  // Frees at once; for scene unloading and tests.
  void destroyImmediate(GameObject* obj);
  // The root of obj survives later scene loads.
  void dontDestroyOnLoad(GameObject* obj);
  // Destroys every object that does not survive scene loads, at once.
  void clearScene();

  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (const auto& o : objects()) {
      if (o->destroyRequested_ || (!includeInactive && !o->activeInHierarchy())) continue;
      if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& o : objects()) {
      if (o->destroyRequested_ || (!includeInactive && !o->activeInHierarchy())) continue;
      for (T* t : o->getComponents<T>()) out.push_back(t);
    }
    return out;
  }

  // While a build scope is open, awake and onEnable of new components wait until it closes, so a
  // recipe can set fields before the component first runs. Scopes nest.
  class BuildScope {
   public:
    explicit BuildScope(Engine& e);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Engine& e_;
  };

  // Calls a method by name on the named object's components; false (and a log line) when not found.
  bool sendMessage(const std::string& objectName, const std::string& method, const std::string& arg = {});

  // Routine bookkeeping (used by Component and RoutineHandle).
  RoutineHandle startRoutine(Component* owner, Routine routine);
  void stopRoutine(std::uint64_t id);
  bool isRoutineRunning(std::uint64_t id) const;
  std::size_t routineCount() const;

  // Delayed calls (used by Component).
  void invoke(Component* owner, const std::string& name, float delay, float repeat, std::function<void()> fn);
  void cancelInvoke(Component* owner, const std::string* name);
  bool isInvoking(const Component* owner, const std::string& name) const;

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;
  struct RoutineSlot;
  // A number per system type, the same for every engine, so a look-up is an index, not a hash.
  static std::size_t nextSystemSlot();
  template <class T>
  static std::size_t systemSlot() {
    static const std::size_t slot = nextSystemSlot();
    return slot;
  }
  struct DelayedCall;

  GameObject* newObject(const std::string& name, Transform* parent);
  void attached(Component* c);
  void activate(Component* c);    // awake and onEnable as its state requires
  void deactivate(Component* c);  // onDisable when it had run onEnable
  void refreshSubtree(GameObject* obj);
  void addLive(Component* c);
  void removeLive(Component* c);
  void removeLive(Component* c, FrameHook hook);
  void runPendingStarts();
  void resumeRoutines();
  void runDelayedCalls();
  void destroyNow(GameObject* obj);
  void destroyComponentNow(Component* c);
  void flushDestroyed();
  void freeDestroyed();  // frees the objects destroyNow unlinked, in creation order
  void compactObjects();
  void cancelRoutinesOf(Component* c);
  template <class F>
  void forEachLive(FrameHook hook, F&& f);
  template <class F>
  void forEachSystem(F&& f);

  Clock clock_;
  SceneManager scenes_;
  Templates templates_;
  // In creation order; a freed object leaves an empty slot until compactObjects, so destruction
  // costs what is destroyed rather than a walk over the whole scene.
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::size_t freedSlots_ = 0;
  std::vector<GameObject*> unlinked_;  // destroyed by destroyNow, not yet freed
  // Per frame hook (fixed update, update, late update): the enabled components on active objects that
  // use it. Null holes left during a walk are compacted when the walk ends.
  std::vector<Component*> live_[kFrameHookCount];
  int walkDepth_ = 0;
  bool liveHoles_ = false;  // a component left a list during a walk: compact when the walk ends
  // Lowest hole index per list (the list's size when it has none): compaction starts there.
  std::size_t firstHole_[kFrameHookCount] = {};
  // Held by handle: a component destroyed while waiting simply drops out.
  std::vector<Handle<Component>> pendingStart_;
  std::vector<Handle<Component>> deferredActivation_;
  int buildDepth_ = 0;
  bool inFrame_ = false;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<std::unique_ptr<RoutineSlot>> routines_;
  std::unordered_map<std::uint64_t, RoutineSlot*> routineById_;
  std::uint64_t nextRoutineId_ = 1;
  std::vector<std::unique_ptr<DelayedCall>> delayed_;
  std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> systemOrder_;
  std::vector<EngineSystem*> systemBySlot_;  // by systemSlot<T>(); owned by systems_
  Engine* previous_ = nullptr;
};

}  // namespace engine
