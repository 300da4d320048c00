/*
 * Runs the frame loop and owns the game objects, routines and delayed calls. A step advances the
 * clock, starts waiting components, runs the fixed steps that have come due, then update,
 * routines, delayed calls, lateUpdate and rendering, and finally carries out the queued
 * destructions. Hooks may add or remove things while a list is being walked, so walks take their
 * length beforehand or swap the list out, removals only mark or null an entry, and the sweep comes
 * when the walk is over. destroyImmediate and clearScene do not wait for the end of the frame.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
// Slack in seconds for rounding in summed times: a call due at 0.3 still runs when the clock has
// added up to 0.2999999.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// The owner handles below are read with peek(): a component's token is cleared only as the
// component is freed, so peek answers as get() does without touching the reference count (these are
// read for every routine and delayed call in every frame).
struct Engine::RoutineSlot {
  std::uint64_t id = 0;
  Routine::HandleType h;
  Component* owner = nullptr;
  Handle<Component> ownerHandle;
  // True while the body executes. A coroutine may be destroyed only while suspended, so a stop
  // from inside its own body just sets dead and leaves the destruction to the code that resumed
  // it.
  bool running = false;
  bool dead = false;
};

struct Engine::DelayedCall {
  // Kept after the component is gone, when ownerHandle reads null. Together they tell a call whose
  // owner died from one made without an owner.
  Component* owner = nullptr;
  Handle<Component> ownerHandle;
  std::string name;
  double due = 0.0;
  float repeat = 0.0f;
  std::function<void()> fn;
  bool dead = false;
};

Engine::Engine() : scenes_(*this) {
  // Engines nest: the newest is current and its destructor puts the previous one back, so they
  // must be destroyed in reverse order of creation.
  previous_ = g_current;
  g_current = this;
}

Engine::~Engine() {
  // Objects first: their onDestroy may still talk to systems, which are members destroyed after.
  for (const auto& o : objects()) o->persistent_ = false;
  // clearScene passes over persistent roots, hence the flags are dropped first.
  clearScene();
  for (auto& r : routines_)
    if (!r->dead && r->h) r->h.destroy();
  routines_.clear();
  routineById_.clear();
  delayed_.clear();
  systemOrder_.clear();
  systemBySlot_.clear();
  systems_.clear();
  g_current = previous_;
}

std::size_t Engine::nextSystemSlot() {
  static std::size_t next = 0;
  return next++;
}

Engine& Engine::current() {
  assert(g_current && "no engine is running");
  return *g_current;
}

bool Engine::exists() {
  return g_current != nullptr;
}

// ---- objects and lifecycle ----

GameObject* Engine::newObject(const std::string& name, Transform* parent) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(this, name)));
  GameObject* g = objects_.back().get();
  // The index in objects_, by which freeDestroyed releases the object without a search.
  // compactObjects rewrites it.
  g->slot_ = objects_.size() - 1;
  if (parent) g->transform()->setParent(parent, false);
  return g;
}

void Engine::attached(Component* c) {
  if (c->owner_->activeInHierarchy()) activate(c);
}

// Runs the hooks that are due: awake once, even on a disabled component, then onEnable if it is
// enabled; start is left to runPendingStarts. Each flag is set before its hook, so a hook that
// leads back here does not run twice.
void Engine::activate(Component* c) {
  if (c->destroyed_) return;
  GameObject* g = c->owner_;
  if (!g->activeInHierarchy()) return;
  if (buildDepth_ > 0) {
    if (!c->queuedActivation_) {
      c->queuedActivation_ = true;
      deferredActivation_.emplace_back(c);
    }
    return;
  }
  c->queuedActivation_ = false;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->awake();
    // awake may have destroyed the component or switched its object off, and then onEnable must
    // not follow.
    if (c->destroyed_ || !g->activeInHierarchy()) return;
  }
  if (c->enabled_ && !c->liveEnabled_) {
    c->liveEnabled_ = true;
    addLive(c);
    c->onEnable();
    // If onEnable disabled the component again, this entry does no harm: runPendingStarts passes
    // over components that are not live.
    if (!c->started_) pendingStart_.emplace_back(c);
  }
}

// liveEnabled_ is cleared first, so a repeated call returns at once and startRoutine refuses a
// routine requested from onDisable. Delayed calls are not cancelled by disabling.
void Engine::deactivate(Component* c) {
  if (!c->liveEnabled_) return;
  c->liveEnabled_ = false;
  removeLive(c);
  cancelRoutinesOf(c);
  c->onDisable();
}

void Engine::refreshSubtree(GameObject* obj) {
  bool active = obj->activeInHierarchy();
  // Index loop: hooks may add components to this object.
  for (std::size_t i = 0; i < obj->components_.size(); ++i) {
    Component* c = obj->components_[i].get();
    if (active && c->enabled_)
      activate(c);
    else if (active && !c->awoken_)
      activate(c);
    else
      deactivate(c);
  }
  // Copied because the hooks run below may reparent objects and so change the child list.
  std::vector<Transform*> children = obj->transform()->children();
  for (Transform* t : children) refreshSubtree(t->gameObject());
}

// Hooks known to be unused are left out. A component added during a walk lands beyond the length
// that walk took, so its turn comes with the next walk.
void Engine::addLive(Component* c) {
  for (int h = 0; h < kFrameHookCount; ++h) {
    if (c->unusedHooks_ & hookBit(static_cast<FrameHook>(h))) continue;
    c->activeSlot_[h] = static_cast<int>(live_[h].size());
    live_[h].push_back(c);
  }
}

void Engine::removeLive(Component* c, FrameHook hook) {
  const int h = static_cast<int>(hook);
  int slot = c->activeSlot_[h];
  if (slot < 0) return;
  c->activeSlot_[h] = -1;
  std::vector<Component*>& list = live_[h];
  const auto at = static_cast<std::size_t>(slot);
  if (walkDepth_ > 0) {
    // The first hole sets each list's mark to its size, meaning no gap so far; removals then lower
    // the mark to the earliest gap, where compaction begins.
    if (!liveHoles_)
      for (int k = 0; k < kFrameHookCount; ++k) firstHole_[k] = live_[k].size();
    list[at] = nullptr;  // compacted when the walk ends, keeping the order
    firstHole_[h] = std::min(firstHole_[h], at);
    liveHoles_ = true;
    return;
  }
  Component* last = list.back();
  list[at] = last;
  if (last) last->activeSlot_[h] = slot;
  list.pop_back();
}

void Engine::removeLive(Component* c) {
  for (int h = 0; h < kFrameHookCount; ++h) removeLive(c, static_cast<FrameHook>(h));
}

// Visits the components that were live when the walk began. Walks may nest, and only the outermost
// closes the gaps, since an inner one would shift entries under the outer index.
template <class F>
void Engine::forEachLive(FrameHook hook, F&& f) {
  ++walkDepth_;
  std::vector<Component*>& list = live_[static_cast<int>(hook)];
  const unsigned bit = hookBit(hook);
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->walks_) continue;
    f(c);
    // The call may have removed or even freed c, which nulls its slot, so the comparison must come
    // before reading through c.
    if (c == list[i] && (c->unusedHooks_ & bit)) removeLive(c, hook);
  }
  if (--walkDepth_ == 0 && liveHoles_) {
    liveHoles_ = false;
    for (int h = 0; h < kFrameHookCount; ++h) {
      std::vector<Component*>& l = live_[h];
      // Entries slide down in order. With A, null, C, null, E and a mark of 1, C moves to slot 1,
      // E to slot 2, and the size becomes 3.
      std::size_t w = firstHole_[h];
      if (w >= l.size()) continue;
      for (std::size_t i = w; i < l.size(); ++i) {
        if (!l[i]) continue;
        l[i]->activeSlot_[h] = static_cast<int>(w);
        l[w++] = l[i];
      }
      l.resize(w);
    }
  }
}

void Engine::runPendingStarts() {
  // A start may bring further components to life; they queue up again and get their start in this
  // same call.
  while (!pendingStart_.empty()) {
    std::vector<Handle<Component>> batch;
    batch.swap(pendingStart_);
    for (const Handle<Component>& h : batch) {
      Component* c = h.get();
      if (!c) continue;
      // Disabled or destroyed before its turn: it starts, if ever, when enabled again.
      if (c->started_ || !c->liveEnabled_) continue;
      c->started_ = true;
      // A component whose destruction was requested before its turn still gets its start, but must
      // stay out of the walks, which destroy had already closed to it.
      c->walks_ = !c->destroyRequested_ && !c->owner_->destroyRequested_;
      c->start();
    }
  }
}

Engine::BuildScope::BuildScope(Engine& e) : e_(e) {
  ++e_.buildDepth_;
}

Engine::BuildScope::~BuildScope() {
  // Only the outermost scope activates, in queue order. By then the depth is 0, so activate runs
  // the hooks instead of queueing again.
  if (--e_.buildDepth_ > 0) return;
  while (!e_.deferredActivation_.empty()) {
    std::vector<Handle<Component>> batch;
    batch.swap(e_.deferredActivation_);
    for (const Handle<Component>& h : batch)
      if (Component* c = h.get()) e_.activate(c);
  }
}

// Marks the whole subtree but queues only its root. The frame hooks stop at once, even in a walk
// under way, while routines and delayed calls go on until flushDestroyed.
void Engine::destroy(GameObject* obj) {
  if (!obj || obj->destroyRequested_) return;
  std::vector<GameObject*> stack{obj};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->destroyRequested_ = true;
    for (auto& c : g->components_) c->walks_ = false;
    for (Transform* t : g->transform()->children()) stack.push_back(t->gameObject());
  }
  destroyQueue_.push_back(obj);
}

void Engine::destroy(GameObject* obj, float delaySeconds) {
  if (!obj) return;
  if (delaySeconds <= 0.0f) return destroy(obj);
  Handle<GameObject> h(obj);
  // Kept in the delayed-call list without an owner component.
  auto call = std::make_unique<DelayedCall>();
  call->name = "destroy";
  call->due = clock_.time + delaySeconds;
  // The handle reads null if the object has gone in the meantime, and the call then does nothing.
  // With no owner component, nothing that happens to the caller cancels it.
  call->fn = [this, h] {
    if (GameObject* g = h.get()) destroy(g);
  };
  delayed_.push_back(std::move(call));
}

void Engine::destroy(Component* c) {
  if (!c || c->destroyRequested_) return;
  c->destroyRequested_ = true;
  c->walks_ = false;
  componentDestroyQueue_.push_back(c);
}

void Engine::destroyComponentNow(Component* c) {
  deactivate(c);
  c->destroyed_ = true;
  if (c->shapesSubtree()) --c->owner_->subtreeShapers_;
  cancelRoutinesOf(c);
  // Comes after onDisable, so delayed calls made by that hook are dropped too.
  cancelInvoke(c, nullptr);
  // A component that was not awoken gets no onDestroy.
  if (c->awoken_) c->onDestroy();
  forEachSystem([&](EngineSystem* s) { s->onComponentDestroyed(*c); });
}

// Takes a subtree apart but leaves its memory to freeDestroyed. The passes are separate so that
// the onDisable hooks of the whole tree run before onDestroy, and systems hear of each object
// while its handles still work.
void Engine::destroyNow(GameObject* obj) {
  // Collect the subtree, parents before children.
  std::vector<GameObject*> tree{obj};
  for (std::size_t i = 0; i < tree.size(); ++i)
    for (Transform* t : tree[i]->transform()->children()) tree.push_back(t->gameObject());
  for (GameObject* g : tree) {
    g->destroyRequested_ = true;
    for (auto& c : g->components_) c->walks_ = false;
  }
  for (GameObject* g : tree)
    for (std::size_t i = 0; i < g->components_.size(); ++i) deactivate(g->components_[i].get());
  for (GameObject* g : tree)
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (!c->destroyed_) destroyComponentNow(c);
    }
  for (GameObject* g : tree) forEachSystem([&](EngineSystem* s) { s->onObjectDestroyed(*g); });
  obj->transform()->detachFromParent();
  for (GameObject* g : tree) {
    *g->token_ = nullptr;  // handles read null from here on
    g->persistent_ = false;
  }
  unlinked_.insert(unlinked_.end(), tree.begin(), tree.end());
}

void Engine::freeDestroyed() {
  if (unlinked_.empty()) return;
  std::vector<GameObject*> batch;
  batch.swap(unlinked_);
  // Freed in creation order, as a walk over the whole list would free them.
  std::sort(batch.begin(), batch.end(),
            [](const GameObject* a, const GameObject* b) { return a->slot_ < b->slot_; });
  // A repeated entry would read slot_ from an object already freed.
  batch.erase(std::unique(batch.begin(), batch.end()), batch.end());
  for (GameObject* g : batch) {
    objects_[g->slot_].reset();
    ++freedSlots_;
  }
  // Compacting once half the list is empty keeps the cost per freed object constant.
  if (freedSlots_ >= 64 && freedSlots_ * 2 >= objects_.size()) compactObjects();
}

void Engine::compactObjects() {
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
  freedSlots_ = 0;
}

void Engine::flushDestroyed() {
  // onDisable and onDestroy may queue further requests, so rounds go on until both queues are
  // empty.
  while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
    std::vector<Component*> comps;
    comps.swap(componentDestroyQueue_);
    for (Component* c : comps) {
      if (c->destroyed_) continue;
      destroyComponentNow(c);
      auto& list = c->owner_->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
    }
    std::vector<GameObject*> objs;
    objs.swap(destroyQueue_);
    for (GameObject* g : objs) {
      if (!*g->token_) continue;  // freed as part of an earlier subtree
      destroyNow(g);
    }
  }
  // Comes after the loop because the token check above reads objects that went with an earlier
  // subtree, whose memory must still exist.
  freeDestroyed();
}

void Engine::destroyImmediate(GameObject* obj) {
  if (!obj || !*obj->token_) return;
  destroyNow(obj);
  freeDestroyed();
}

// Marks the whole tree from its root, not just the given object. clearScene tests roots only, so
// an object added to the tree later survives with it.
void Engine::dontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  Transform* root = obj->transform()->root();
  std::vector<Transform*> stack{root};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->gameObject()->persistent_ = true;
    for (Transform* c : t->children()) stack.push_back(c);
  }
}

void Engine::clearScene() {
  // Gathered beforehand because destroyNow runs hooks that may create objects. A new root made
  // that way is not in this list and stays.
  std::vector<GameObject*> roots;
  for (const auto& o : objects())
    if (!o->transform()->parent() && !o->persistent_ && *o->token_) roots.push_back(o.get());
  for (GameObject* g : roots)
    if (*g->token_) destroyNow(g);
  freeDestroyed();
  compactObjects();
  // Requests for freed objects are dropped, while those for surviving objects stay. Only addresses
  // are compared, as the pointers may no longer be read.
  destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                     [this](GameObject* g) {
                                       for (auto& o : objects_)
                                         if (o.get() == g) return false;
                                       return true;
                                     }),
                      destroyQueue_.end());
}

bool Engine::sendMessage(const std::string& objectName, const std::string& method, const std::string& arg) {
  GameObject* g = GameObject::find(objectName);
  if (!g) {
    Log::warning("sendMessage: no active object named \"" + objectName + "\" for " + method);
    return false;
  }
  if (!g->sendMessage(method, arg)) {
    Log::warning("sendMessage: \"" + objectName + "\" has no method " + method);
    return false;
  }
  return true;
}

// ---- routines ----

RoutineHandle Engine::startRoutine(Component* owner, Routine routine) {
  // The coroutine belongs to this function from here on, so the refusal below has to destroy it.
  Routine::HandleType h = routine.release();
  if (!h) return {};
  if (!owner || !owner->liveEnabled_) {
    Log::warning("a routine cannot start on an inactive or disabled component");
    h.destroy();
    return {};
  }
  auto slot = std::make_unique<RoutineSlot>();
  slot->id = nextRoutineId_++;
  slot->h = h;
  slot->owner = owner;
  slot->ownerHandle = Handle<Component>(owner);
  RoutineSlot* s = slot.get();
  routines_.push_back(std::move(slot));
  // Registered before the first step, so the body can already be stopped by its id or through its
  // owner.
  routineById_[s->id] = s;
  ++owner->ownedRoutines_;
  std::uint64_t id = s->id;
  s->running = true;
  h.resume();
  s->running = false;
  // The routine finished or was stopped within its first step. Its dead slot stays in routines_
  // until resumeRoutines sweeps, and the id returned counts as not running.
  if (h.done() || s->dead) {
    if (!s->dead) {
      s->dead = true;
      --owner->ownedRoutines_;
    }
    h.destroy();
    s->h = {};
    routineById_.erase(id);
  }
  return RoutineHandle(id);
}

void Engine::stopRoutine(std::uint64_t id) {
  // Ids are not reused, so a handle to a finished routine finds nothing here and the call has no
  // effect.
  auto it = routineById_.find(id);
  if (it == routineById_.end()) return;
  RoutineSlot* s = it->second;
  if (s->dead) return;
  s->dead = true;
  if (Component* o = s->ownerHandle.peek()) --o->ownedRoutines_;
  routineById_.erase(it);
  if (!s->running) {
    s->h.destroy();
    s->h = {};
  }
}

bool Engine::isRoutineRunning(std::uint64_t id) const {
  return routineById_.count(id) != 0;
}

std::size_t Engine::routineCount() const {
  return routineById_.size();
}

void Engine::cancelRoutinesOf(Component* c) {
  // The count spares a scan of the routines of all components when this one has none.
  if (c->ownedRoutines_ == 0) return;
  for (auto& s : routines_)
    if (!s->dead && s->owner == c) stopRoutine(s->id);
  c->ownedRoutines_ = 0;
}

void Engine::resumeRoutines() {
  // Routines started during this pass have had their first step and wait for the next frame's
  // pass.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineSlot* s = routines_[i].get();
    if (s->dead) continue;
    Component* owner = s->ownerHandle.peek();
    if (!owner || !owner->liveEnabled_) {
      stopRoutine(s->id);
      continue;
    }
    const RoutineWait& w = s->h.promise().wait;
    // A wait whose frame is 10 is passed over in frame 10 and tested from frame 11, so a routine
    // does not resume twice in one frame.
    if (clock_.frameCount <= w.frame) continue;
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::Kind::NextFrame:
        ready = true;
        break;
      case RoutineWait::Kind::GameSeconds:
        ready = clock_.time + kTimeEpsilon >= w.until;
        break;
      case RoutineWait::Kind::RealSeconds:
        ready = clock_.unscaledTime + kTimeEpsilon >= w.until;
        break;
      case RoutineWait::Kind::Until:
        ready = !w.predicate || w.predicate();
        break;
    }
    // The predicate is outside code and may have stopped this very routine.
    if (!ready || s->dead) continue;
    s->running = true;
    s->h.resume();
    s->running = false;
    if (s->h.done() || s->dead) {
      if (!s->dead) stopRoutine(s->id);
      // Still set only if the routine was stopped while running; stopRoutine has otherwise
      // destroyed it and cleared the handle.
      if (s->h) {
        s->h.destroy();
        s->h = {};
      }
    }
  }
  std::erase_if(routines_, [](const std::unique_ptr<RoutineSlot>& s) { return s->dead; });
}

// ---- delayed calls ----

void Engine::invoke(Component* owner, const std::string& name, float delay, float repeat,
                    std::function<void()> fn) {
  auto call = std::make_unique<DelayedCall>();
  call->owner = owner;
  call->ownerHandle = Handle<Component>(owner);
  call->name = name;
  // A negative delay counts as zero. The clock is game time, so the time scale stretches or
  // shortens the wait.
  call->due = clock_.time + std::max(0.0f, delay);
  call->repeat = repeat;
  call->fn = std::move(fn);
  delayed_.push_back(std::move(call));
}

// Only marks the calls, because this may run from inside one of them; runDelayedCalls sweeps the
// list. A null name matches all calls of the owner.
void Engine::cancelInvoke(Component* owner, const std::string* name) {
  for (auto& d : delayed_)
    if (d->owner == owner && (!name || d->name == *name)) d->dead = true;
}

bool Engine::isInvoking(const Component* owner, const std::string& name) const {
  for (auto& d : delayed_)
    if (!d->dead && d->owner == owner && d->name == name) return true;
  return false;
}

void Engine::runDelayedCalls() {
  const std::size_t n = delayed_.size();
  for (std::size_t i = 0; i < n; ++i) {
    DelayedCall* d = delayed_[i].get();
    if (d->dead) continue;
    Component* owner = d->ownerHandle.peek();
    if (d->owner && !owner) {
      d->dead = true;
      continue;
    }
    if (clock_.time + kTimeEpsilon < d->due) continue;
    // Set before the call, so a one-shot call may queue itself anew under its name. Adding to due
    // instead of to the current time keeps the rhythm: due at 1.0 with repeat 0.5, run at 1.2, it
    // is next due at 1.5.
    if (d->repeat > 0.0f)
      d->due += d->repeat;
    else
      d->dead = true;
    if (d->fn) {
      auto fn = d->fn;  // the call may cancel itself
      fn();
    } else if (owner && !owner->callMethod(d->name)) {
      Log::warning("delayed call: " + owner->name() + " has no method named " + d->name);
      // Ends a repeating call too, so a missing method is reported once and not at each repeat.
      d->dead = true;
    }
  }
  std::erase_if(delayed_, [](const std::unique_ptr<DelayedCall>& d) { return d->dead; });
}

// ---- the frame ----

template <class F>
void Engine::forEachSystem(F&& f) {
  // Index loop: a system may be created from inside another system's turn.
  for (std::size_t i = 0; i < systemOrder_.size(); ++i) f(systemOrder_[i]);
}

void Engine::step(float realDt) {
  inFrame_ = true;
  clock_.frameCount++;
  clock_.unscaledDeltaTime = realDt;
  clock_.unscaledTime += realDt;
  // The cap limits how many fixed steps a long frame can cause, and scaling comes after it. With a
  // cap of 0.1 and a scale of 0.5, a frame of 0.3 s moves time by 0.05 but unscaledTime by 0.3.
  float dt = std::min(realDt, clock_.maximumDeltaTime) * clock_.timeScale;
  clock_.deltaTime = dt;
  clock_.time += dt;

  forEachSystem([&](EngineSystem* s) { s->onFrameStart(); });
  runPendingStarts();

  // Time left over is carried to later frames: with steps of 0.02 and time at 0.05, steps end at
  // 0.02 and 0.04 and 0.01 remains. A short frame may run no step.
  while (clock_.fixedTime + clock_.fixedDeltaTime <= clock_.time + kTimeEpsilon) {
    clock_.fixedTime += clock_.fixedDeltaTime;
    clock_.inFixedStep = true;
    // Code run within the step reads the step length as deltaTime; the frame's own value is put
    // back afterwards.
    clock_.deltaTime = clock_.fixedDeltaTime;
    forEachLive(FrameHook::FixedUpdate, [](Component* c) { c->fixedUpdate(); });
    forEachSystem([&](EngineSystem* s) { s->onFixedStep(clock_.fixedDeltaTime); });
    clock_.inFixedStep = false;
    clock_.deltaTime = dt;
    // Components brought to life by this step start before the next one, so they can take part in
    // it.
    runPendingStarts();
  }
  runPendingStarts();

  forEachLive(FrameHook::Update, [](Component* c) { c->update(); });
  resumeRoutines();
  runDelayedCalls();
  forEachSystem([&](EngineSystem* s) { s->onAfterRoutines(); });
  // Components enabled for the first time since the last runPendingStarts have not started, so
  // walks_ keeps them out until the next frame.
  forEachLive(FrameHook::LateUpdate, [](Component* c) { c->lateUpdate(); });
  forEachSystem([&](EngineSystem* s) { s->onRender(); });
  // After rendering, so objects queued for destruction during the frame still exist while systems
  // draw.
  flushDestroyed();
  scenes_.frameEnd();
  forEachSystem([&](EngineSystem* s) { s->onFrameEnd(); });
  inFrame_ = false;
}

}  // namespace engine
