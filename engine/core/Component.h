#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

// The frame hooks the engine walks its live components for, in frame order. Each has its own walk
// (Engine::walkedCount) and its own bit in a component's set of hooks it does not override.
enum class FrameHook { FixedUpdate, Update, LateUpdate };
inline constexpr int kFrameHookCount = 3;
constexpr unsigned hookBit(FrameHook hook) {
  return 1u << static_cast<unsigned>(hook);
}

// The contact hooks. Their bits follow the frame hooks' in the same set, so contact delivery can
// pass over the components that would only run the empty base version.
enum class ContactHook { TriggerEnter, TriggerStay, TriggerExit };
constexpr unsigned hookBit(ContactHook hook) {
  return 1u << (static_cast<unsigned>(kFrameHookCount) + static_cast<unsigned>(hook));
}

// A behaviour attached to a GameObject. The engine calls the hooks in one fixed order (Engine.h):
//   awake       once, when the component first exists on an active object
//   onEnable    each time it becomes enabled and active in the hierarchy
//   start       once, before its first fixedUpdate or update
//   fixedUpdate every physics step (0.02 s of game time)
//   update      every frame
//   lateUpdate  every frame, after routines, tweens and delayed calls
//   onDisable   each time it stops being enabled and active
//   onDestroy   once, when it is destroyed (only if it was awoken)
// Contact hooks run after the physics step, from a buffer, for triggers against any collider.
class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const { return transform_; }
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return liveEnabled_; }
  // True once the base version of a contact hook has run here: this component does not override it.
  bool ignores(ContactHook hook) const { return (unusedHooks_ & hookBit(hook)) != 0; }

  // Timed routines: the first step runs at once; the routine stops without its remaining steps when
  // this component is disabled or destroyed.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle& handle);
  void stopAllRoutines();

  // Delayed calls by name. Without a function, the method registered under that name is called.
  void invoke(const std::string& name, float delaySeconds, std::function<void()> fn = {});
  void invokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds,
                       std::function<void()> fn = {});
  void cancelInvoke(const std::string& name);
  void cancelInvoke();
  bool isInvoking(const std::string& name) const;

  // Operations callable by name (buttons, host callbacks, delayed calls). The argument may be empty.
  using Method = std::function<void(const std::string&)>;
  void registerMethod(const std::string& name, Method fn);
  void registerMethod(const std::string& name, std::function<void()> fn);
  bool hasMethod(const std::string& name) const { return methods_.count(name) != 0; }
  bool callMethod(const std::string& name, const std::string& arg = {});

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  // A component that does not override a frame or contact hook is dropped from that hook's walk or
  // delivery the first time the base version runs, so thousands of passive components cost nothing
  // per frame or per contact. An override must therefore not call these base versions.
  virtual void fixedUpdate() { unusedHooks_ |= hookBit(FrameHook::FixedUpdate); }
  virtual void update() { unusedHooks_ |= hookBit(FrameHook::Update); }
  virtual void lateUpdate() { unusedHooks_ |= hookBit(FrameHook::LateUpdate); }
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider&) { unusedHooks_ |= hookBit(ContactHook::TriggerEnter); }
  virtual void onTriggerStay(Collider&) { unusedHooks_ |= hookBit(ContactHook::TriggerStay); }
  virtual void onTriggerExit(Collider&) { unusedHooks_ |= hookBit(ContactHook::TriggerExit); }

  // True for components that change how everything below their object behaves (canvas groups):
  // the object counts them, so walks up the hierarchy skip objects that hold none.
  virtual bool shapesSubtree() const { return false; }

  // How many components have been made so far. A component's set of hooks it does not override
  // only grows, so what is known of an object's components holds until this count moves.
  static std::uint64_t madeCount() { return made_; }

 protected:
  Component() { ++made_; }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  // The owner's transform, kept here so the most asked-for part of a component is one load.
  Transform* transform_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool liveEnabled_ = false;  // onEnable ran without a matching onDisable
  bool walks_ = false;        // started, and neither it nor its owner is to be destroyed
  bool destroyed_ = false;
  bool queuedActivation_ = false;                   // waiting for its build scope to close
  int activeSlot_[kFrameHookCount] = {-1, -1, -1};  // index in the engine's walk of each frame hook
  unsigned unusedHooks_ = 0;  // hookBit of each frame and contact hook the component does not override
  int ownedRoutines_ = 0;
  std::unordered_map<std::string, Method> methods_;
  static inline std::uint64_t made_ = 0;
};

}  // namespace engine
