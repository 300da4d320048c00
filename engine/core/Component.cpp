/*
 * Passes a component's routines, delayed calls and enable switch to the engine of its owning
 * object, so these need owner_ to be set. Methods callable by name stay here in a table, which the
 * engine uses through callMethod when a delayed call carries no function.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::name() const {
  return owner_->name();
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // A destroyed component still records the flag, but no enable or disable hook may follow its
  // destruction.
  if (destroyed_) return;
  if (on)
    owner_->engine_->activate(this);
  else
    owner_->engine_->deactivate(this);
}

RoutineHandle Component::startRoutine(Routine routine) {
  return owner_->engine_->startRoutine(this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle& handle) {
  owner_->engine_->stopRoutine(handle.id());
  handle = RoutineHandle();
}

void Component::stopAllRoutines() {
  owner_->engine_->cancelRoutinesOf(this);
}

void Component::invoke(const std::string& name, float delay, std::function<void()> fn) {
  // The repeat of 0 marks a call that runs once.
  owner_->engine_->invoke(this, name, delay, 0.0f, std::move(fn));
}

void Component::invokeRepeating(const std::string& name, float delay, float repeat,
                                std::function<void()> fn) {
  owner_->engine_->invoke(this, name, delay, repeat, std::move(fn));
}

void Component::cancelInvoke(const std::string& name) {
  owner_->engine_->cancelInvoke(this, &name);
}
void Component::cancelInvoke() {
  owner_->engine_->cancelInvoke(this, nullptr);
}
bool Component::isInvoking(const std::string& name) const {
  return owner_->engine_->isInvoking(this, name);
}

void Component::registerMethod(const std::string& name, Method fn) {
  methods_[name] = std::move(fn);
}

void Component::registerMethod(const std::string& name, std::function<void()> fn) {
  // The argument is dropped here, so callMethod can treat both kinds of method alike. Registering
  // a name again replaces its earlier method.
  methods_[name] = [fn = std::move(fn)](const std::string&) { fn(); };
}

bool Component::callMethod(const std::string& name, const std::string& arg) {
  auto it = methods_.find(name);
  if (it == methods_.end()) return false;
  auto fn = it->second;  // the method may register or remove methods
  fn(arg);
  return true;
}

}  // namespace engine
